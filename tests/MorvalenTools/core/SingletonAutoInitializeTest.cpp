// SingletonAutoInitialize<T>: every listed class is created once, before the first scene, on a
// persistent object; StateMachineUpdater relays the frame's calls.
#include "MorvalenTools/core/SingletonAutoInitialize.h"
#include "MorvalenTools/core/StateMachineUpdater.h"

#include "engine/app/EngineRunner.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace AutoInitializeTests {

using namespace MorvalenTools::Core::DesignPatterns;

// A function static is constructed on the first call, so the list does not depend on the order in
// which globals are initialised.
std::vector<std::string>& Woken() {
    static std::vector<std::string> woken;
    return woken;
}

class LateService : public SingletonAutoInitialize<LateService> {
public:
    void Awake() override {
        // The base Awake runs first; the name is added after it, so Woken lists the classes in the
        // order they woke.
        SingletonAutoInitialize::Awake();
        Woken().push_back("LateService");
    }
};
MORVALEN_AUTO_INITIALIZE(LateService);

// Listed after LateService, but its execution order makes it first.
class EarlyService : public SingletonAutoInitialize<EarlyService> {
public:
    // A lower order is created earlier. LateService declares none and comes after this value.
    static constexpr int ExecutionOrder = -1100;
    void Awake() override {
        SingletonAutoInitialize::Awake();
        Woken().push_back("EarlyService");
    }
};
MORVALEN_AUTO_INITIALIZE(EarlyService);

// Returns the position of the first match, or -1 when the class never woke.
int Index(const std::string& name) {
    const auto& w = Woken();
    for (std::size_t i = 0; i < w.size(); ++i)
        if (w[i] == name) return static_cast<int>(i);
    return -1;
}

TEST(SingletonAutoInitialize, CreatesEachListedClassOnceOnAPersistentObject) {
    // The list is static and outlives an engine run, and other tests wake the same classes, so it
    // has to be emptied for the size check below.
    Woken().clear();
    tf::EngineRunner runner;
    EXPECT_EQ(EarlyService::Instance(), nullptr) << "no on-demand creation";

    SingletonAutoInitializeBase::InitializeAll();
    ASSERT_NE(EarlyService::Instance(), nullptr);
    ASSERT_NE(LateService::Instance(), nullptr);
    ASSERT_NE(StateMachineUpdater::Instance(), nullptr);
    // The asserts above have to come first: a class that never woke would give -1, which also
    // counts as less.
    EXPECT_LT(Index("EarlyService"), Index("LateService"));

    tf::GameObject* go = StateMachineUpdater::Instance()->gameObject();
    EXPECT_EQ(go->name(), "MorvalenTools.Core.DesignPatterns.StateMachineUpdater");
    EXPECT_EQ(EarlyService::Instance()->gameObject()->name(), "AutoInitializeTests.EarlyService");
    EXPECT_EQ(go->scene(), tf::SceneManager::dontDestroyOnLoadScene());

    SingletonAutoInitializeBase::InitializeAll();
    // StateMachineUpdater is created too but adds nothing to Woken, so two names are expected. A
    // second creation would have raised the number.
    EXPECT_EQ(Woken().size(), 2u);
    EXPECT_EQ(tf::FindObjectsOfType<EarlyService>().size(), 1u);

    // A scene change leaves them in place.
    tf::Scene* first = tf::SceneManager::GetActiveScene();
    tf::SceneManager::SetActiveScene(tf::SceneManager::CreateScene("Level"));
    tf::SceneManager::UnloadSceneImmediate(first);
    runner.Frame();
    EXPECT_NE(EarlyService::Instance(), nullptr);
}

TEST(SingletonAutoInitialize, ANewEngineRunStartsEmpty) {
    {
        // The inner scope ends the first run, and its registrations go with it. The second runner
        // must start with null until InitializeAll is called again.
        tf::EngineRunner runner;
        SingletonAutoInitializeBase::InitializeAll();
        ASSERT_NE(LateService::Instance(), nullptr);
    }
    tf::EngineRunner runner;
    EXPECT_EQ(LateService::Instance(), nullptr);
    SingletonAutoInitializeBase::InitializeAll();
    EXPECT_NE(LateService::Instance(), nullptr);
}

TEST(StateMachineUpdater, RelaysUpdateFixedUpdateAndLateUpdateToSubscribers) {
    tf::EngineRunner runner;  // 1/60 s frames, 0.02 s fixed steps
    SingletonAutoInitializeBase::InitializeAll();
    StateMachineUpdater* updater = StateMachineUpdater::Instance();
    ASSERT_NE(updater, nullptr);

    std::vector<char> calls;
    updater->OnUpdate.Add([&] { calls.push_back('U'); });
    updater->OnFixedUpdate.Add([&] { calls.push_back('F'); });
    updater->OnLateUpdate.Add([&] { calls.push_back('L'); });
    runner.RunFrames(6);  // 0.1 s: five fixed steps

    int updates = 0, fixed = 0, late = 0;
    // The nested conditional yields one of the three counters itself, not a copy, so the increment
    // lands on the chosen one.
    for (char c : calls) (c == 'U' ? updates : c == 'F' ? fixed : late)++;
    EXPECT_EQ(updates, 6);
    EXPECT_EQ(late, 6);
    EXPECT_EQ(fixed, 5);
    // Written as i + 1 < size, the bound keeps calls[i + 1] in range and also holds for an empty
    // list, where size - 1 would wrap round. A fixed step between Update and LateUpdate would fail
    // the check.
    for (std::size_t i = 0; i + 1 < calls.size(); ++i) {
        if (calls[i] == 'U') {
            EXPECT_EQ(calls[i + 1], 'L') << "LateUpdate follows Update in a frame";
        }
    }
}

}  // namespace AutoInitializeTests
