// Keys: a press is down for exactly the next frame.
#include "engine/app/EngineRunner.h"
#include "engine/input/Input.h"

#include <gtest/gtest.h>

namespace tf {
namespace {

TEST(KeyInput, APressIsDownForOneFrame) {
    EngineRunner runner;
    Input::PressKey(KeyCode::Space);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space)) << "read from the next poll on";
    runner.Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Return));
    runner.Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
}

}  // namespace
}  // namespace tf
