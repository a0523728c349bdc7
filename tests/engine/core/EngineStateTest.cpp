// The engine state: modules made at start in their order and torn down in reverse after the scenes'
// objects; nothing made by a query; the static facades read the running engine and nothing else.
#include "engine/app/EngineRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tf {
namespace {

// Each EngineRunner in this file appends to this list through the registered modules, the second
// test's too, so a test that compares it has to clear it first.
std::vector<std::string> g_events;

struct Later final : EngineService {
    Later() { g_events.push_back("make later"); }
    ~Later() override { g_events.push_back("end later"); }
};
struct Earlier final : EngineService {
    Earlier() { g_events.push_back("make earlier"); }
    ~Earlier() override { g_events.push_back("end earlier"); }
};
// Not registered, so a runner starts without it and it exists only after a test calls Add.
struct Explicit final : EngineService {};

// Registered in the opposite order of their ranks: the rank decides.
TF_ENGINE_MODULE(Later, ModuleOrder::Camera);
TF_ENGINE_MODULE(Earlier, ModuleOrder::Input);

struct Witness : Behaviour {
    void OnDestroy() override {
        // The lookup runs while the object is being destroyed, so the text records whether the
        // modules were still up at that moment.
        g_events.push_back(std::string("object ends, later module ") + (Engine::Find<Later>() ? "alive" : "gone"));
    }
};

TEST(EngineState, ModulesAreMadeInOrderAndEndInReverseAfterTheObjects) {
    g_events.clear();
    {
        // The inner scope ends the runner before the last comparison, which puts the whole
        // teardown into g_events.
        EngineRunner runner;
        EXPECT_EQ(g_events, (std::vector<std::string>{"make earlier", "make later"}));
        GameObject::Create("w")->AddComponent<Witness>();
        EXPECT_EQ(Engine::Find<Explicit>(), nullptr) << "a query never makes a module";
        EXPECT_EQ(Engine::Find<Explicit>(), nullptr);
        Explicit& made = runner.loop().Add<Explicit>();
        EXPECT_EQ(Engine::Find<Explicit>(), &made);
        LogCapture log;
        // The capture is opened just before this call, so the single error it counts comes from
        // the refused second Add.
        EXPECT_EQ(&runner.loop().Add<Explicit>(), &made) << "a second Add keeps the first";
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
    }
    // Explicit writes no events, so adding it leaves the list at five entries.
    EXPECT_EQ(g_events, (std::vector<std::string>{"make earlier", "make later", "object ends, later module alive",
                                                  "end later", "end earlier"}));
    EXPECT_EQ(Engine::Find<Later>(), nullptr);
}

TEST(EngineState, EachRunStartsFromAFreshState) {
    {
        EngineRunner runner;
        Time::SetTimeScale(0.5f);
        runner.RunFrames(30);
        // Left for the runner to clean up: the count of 0 in the second run shows that no root
        // survives from the first.
        GameObject::Create("left over");
        EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), 1);
    }
    EXPECT_EQ(Time::frameCount(), 0) << "between runs the facades read as idle";
    EXPECT_EQ(SceneManager::GetActiveScene(), nullptr);
    EngineRunner runner;
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), 0);
}

}  // namespace
}  // namespace tf
