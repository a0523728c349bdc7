// Keys: a press the platform reports is down for exactly the next frame.
#include "engine/app/EngineRunner.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"

#include <gtest/gtest.h>

namespace tf {
namespace {

TEST(KeyInput, APressIsDownForOneFrame) {
    EngineRunner runner;
    runner.loop().platform().keyPressed.Invoke(static_cast<int>(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space)) << "read from the next poll on";
    runner.Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Return));
    runner.Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    Input::PressKey(KeyCode::Return);  // scripted presses take the same way
    runner.Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
}

}  // namespace
}  // namespace tf
