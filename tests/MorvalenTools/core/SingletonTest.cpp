// Singleton<T>: the four policies and the registration procedure, driven frame by frame.
#include "MorvalenTools/core/Singleton.h"

#include "engine/app/EngineRunner.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

namespace SingletonTests {

using namespace MorvalenTools::Core::DesignPatterns;

// Counts the hooks per class, so tests can tell which instance was registered and released.
template <class T>
struct Counted : Singleton<T> {
    // Counted<T> is a separate class for each T, so each manager has its own counters. They are
    // static and outlive an engine run, so SetUp has to reset them.
    static inline int instantiated = 0;
    static inline int uninstantiated = 0;
    // Set while the instance is being released, so tests may compare the address but must not
    // dereference it.
    static inline T* lastUninstantiated = nullptr;
    static void ResetCounts() {
        instantiated = uninstantiated = 0;
        lastUninstantiated = nullptr;
    }

protected:
    void OnInstantiate() override { ++instantiated; }
    void OnUninstantiate() override {
        ++uninstantiated;
        // The cast is valid because each T derives from its own Counted<T>.
        lastUninstantiated = static_cast<T*>(this);
    }
};

// No declared policies: Enable, Ignore, Enable, Component.
class DefaultManager : public Counted<DefaultManager> {};

// Like the splash screen and the loader: optional, the duplicate's whole object goes.
class OptionalManager : public Counted<OptionalManager> {
public:
    static constexpr SingletonAttribute Policies{DontDestroyOnLoadMode::Enable, MultipleInstanceMode::Ignore,
                                                 AutoCreateMode::Disable, DestroyMode::GameObject};
};

// Like the combat manager: lives in the level scene.
class LevelManager : public Counted<LevelManager> {
public:
    static constexpr SingletonAttribute Policies{DontDestroyOnLoadMode::Disable, MultipleInstanceMode::Ignore,
                                                 AutoCreateMode::Enable, DestroyMode::Component};
};

// Like the menu manager: a newcomer replaces the registered instance.
class ReplacingManager : public Counted<ReplacingManager> {
public:
    static constexpr SingletonAttribute Policies{DontDestroyOnLoadMode::Enable, MultipleInstanceMode::Replace,
                                                 AutoCreateMode::Disable, DestroyMode::GameObject};
};

// Also replaces, but removes only the component and stays in its scene. Next to ReplacingManager
// it shows that the destroy mode changes the moment at which the newcomer takes over.
class ReplacingComponent : public Counted<ReplacingComponent> {
public:
    static constexpr SingletonAttribute Policies{DontDestroyOnLoadMode::Disable, MultipleInstanceMode::Replace,
                                                 AutoCreateMode::Disable, DestroyMode::Component};
};

// Pins the number behind each mode, so reordering an enum fails to compile here.
static_assert(static_cast<int>(DontDestroyOnLoadMode::Enable) == 0 && static_cast<int>(DontDestroyOnLoadMode::Disable) == 1);
static_assert(static_cast<int>(MultipleInstanceMode::Replace) == 0 && static_cast<int>(MultipleInstanceMode::Ignore) == 1);
static_assert(static_cast<int>(AutoCreateMode::Enable) == 0 && static_cast<int>(AutoCreateMode::Disable) == 1);
static_assert(static_cast<int>(DestroyMode::Component) == 0 && static_cast<int>(DestroyMode::GameObject) == 1);
// The policies are known at compile time. DefaultManager declares none, so these four lines fix
// the defaults.
static_assert(DefaultManager::SingletonPolicies().DontDestroyOnLoad() == DontDestroyOnLoadMode::Enable);
static_assert(DefaultManager::SingletonPolicies().MultipleInstance() == MultipleInstanceMode::Ignore);
static_assert(DefaultManager::SingletonPolicies().AutoCreate() == AutoCreateMode::Enable);
static_assert(DefaultManager::SingletonPolicies().Destroy() == DestroyMode::Component);
// A declared policy wins over the default, which for AutoCreate is Enable.
static_assert(OptionalManager::SingletonPolicies().AutoCreate() == AutoCreateMode::Disable);

// Counts by searching for objects rather than through Instance(), which could itself create the
// object being counted.
template <class T>
int LiveCount() {
    return static_cast<int>(tf::FindObjectsOfType<T>(true).size());
}

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        DefaultManager::ResetCounts();
        OptionalManager::ResetCounts();
        LevelManager::ResetCounts();
        ReplacingManager::ResetCounts();
        ReplacingComponent::ResetCounts();
        level = tf::SceneManager::CreateScene("Level");
        tf::SceneManager::SetActiveScene(level);
    }

    // Declared first, so the engine run exists before the log capture and before SetUp creates a
    // scene.
    tf::EngineRunner runner;
    tf::LogCapture log;
    // The active scene of each test. Tests that unload it make no further use of this pointer.
    tf::Scene* level = nullptr;
};

TEST_F(SingletonTest, InstanceWithNoneLoadedCreatesAPersistentObjectNamedAfterTheClass) {
    DefaultManager* first = DefaultManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "SingletonTests.DefaultManager");
    EXPECT_EQ(first->gameObject()->scene(), tf::SceneManager::dontDestroyOnLoadScene());
    EXPECT_EQ(DefaultManager::instantiated, 1);

    runner.Frame();
    // The active scene goes, but the instance sits in the persistent one. The same pointer and a
    // count of one show that it was neither lost nor created anew.
    tf::SceneManager::UnloadSceneImmediate(level);
    runner.Frame();
    EXPECT_EQ(DefaultManager::Instance(), first);
    EXPECT_EQ(LiveCount<DefaultManager>(), 1);
    EXPECT_EQ(DefaultManager::instantiated, 1);
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(SingletonTest, AnOptionalClassIsFoundWhenLoadedAndNeverCreated) {
    // With AutoCreate disabled, a lookup that finds nothing returns null and leaves no object
    // behind.
    EXPECT_EQ(OptionalManager::Instance(), nullptr);
    EXPECT_EQ(LiveCount<OptionalManager>(), 0);

    auto* go = tf::GameObject::Create("Splash", level);
    // The object is active, so its Awake runs inside AddComponent, registers the component and
    // moves the object to the persistent scene.
    auto* splash = go->AddComponent<OptionalManager>();
    EXPECT_EQ(OptionalManager::Instance(), splash);
    EXPECT_EQ(go->scene(), tf::SceneManager::dontDestroyOnLoadScene());

    tf::Destroy(go);
    // Destroy only marks the object; the release hook has run and the registration is empty after
    // the frame.
    runner.Frame();
    EXPECT_EQ(OptionalManager::uninstantiated, 1);
    EXPECT_EQ(OptionalManager::Instance(), nullptr);
    EXPECT_EQ(LiveCount<OptionalManager>(), 0);
}

TEST_F(SingletonTest, IgnoreDestroysTheNewcomerAndKeepsTheFirst) {
    // GameObject mode: the duplicate's whole object goes.
    auto* first = tf::GameObject::Create("Loader", level)->AddComponent<OptionalManager>();
    tf::Ref<tf::GameObject> second = tf::GameObject::Create("Loader (2)", level);
    second->AddComponent<OptionalManager>();
    // The request is made while AddComponent runs, but the object exists until the end of the
    // frame, so it can still be asked.
    EXPECT_TRUE(second->IsDestroyRequested());
    runner.Frame();
    EXPECT_FALSE(second);
    EXPECT_EQ(OptionalManager::Instance(), first);
    // The duplicate was never registered, so its destruction does not count as a release.
    EXPECT_EQ(OptionalManager::uninstantiated, 0);

    // Component mode: only the duplicate component goes, its object stays.
    auto* registered = DefaultManager::Instance();
    tf::Ref<tf::GameObject> holder = tf::GameObject::Create("Holder", level);
    // Two Refs are kept, one to the component and one to its object, to tell which of them was
    // destroyed.
    tf::Ref<DefaultManager> duplicate = holder->AddComponent<DefaultManager>();
    runner.Frame();
    EXPECT_FALSE(duplicate);
    EXPECT_TRUE(holder);
    EXPECT_EQ(DefaultManager::Instance(), registered);
}

TEST_F(SingletonTest, ASceneBoundSingletonGoesWithItsSceneAndIsLookedUpAgain) {
    auto* inLevel = tf::GameObject::Create("Combat", level)->AddComponent<LevelManager>();
    EXPECT_EQ(LevelManager::Instance(), inLevel);
    EXPECT_EQ(inLevel->gameObject()->scene(), level);

    tf::SceneManager::UnloadSceneImmediate(level);
    // An immediate unload releases the instance on the spot; no frame is needed.
    EXPECT_EQ(LevelManager::uninstantiated, 1);

    tf::Scene* next = tf::SceneManager::CreateScene("Level 2");
    tf::SceneManager::SetActiveScene(next);
    // The registration is empty by now, so this component is taken. Had the old one still been
    // registered, Ignore would have destroyed the newcomer.
    auto* inNext = tf::GameObject::Create("Combat", next)->AddComponent<LevelManager>();
    EXPECT_EQ(LevelManager::Instance(), inNext);
    EXPECT_EQ(inNext->gameObject()->scene(), next);
}

TEST_F(SingletonTest, ReplaceOnAComponentKeepsTheOldInstanceUntilTheEndOfTheFrame) {
    auto* old = tf::GameObject::Create("Old", level)->AddComponent<ReplacingComponent>();
    ASSERT_EQ(ReplacingComponent::Instance(), old);

    auto* newcomer = tf::GameObject::Create("New", level)->AddComponent<ReplacingComponent>();
    // The old component is only marked for destruction, so the lookup finds it again.
    EXPECT_TRUE(old->IsDestroyRequested());
    EXPECT_EQ(ReplacingComponent::Instance(), old);

    // The old component is really destroyed at the end of this frame. That releases it, and the
    // next lookup finds the newcomer.
    runner.Frame();
    EXPECT_EQ(ReplacingComponent::uninstantiated, 1);
    // Compares addresses only: old has been destroyed by now.
    EXPECT_EQ(ReplacingComponent::lastUninstantiated, old);
    EXPECT_EQ(ReplacingComponent::Instance(), newcomer);
    EXPECT_EQ(ReplacingComponent::instantiated, 2);
}

TEST_F(SingletonTest, ReplaceOnAGameObjectRegistersTheNewcomerAtOnce) {
    tf::Ref<tf::GameObject> oldObject = tf::GameObject::Create("Menus", level);
    oldObject->AddComponent<ReplacingManager>();
    auto* newcomer = tf::GameObject::Create("Menus (new)", level)->AddComponent<ReplacingManager>();
    // The lookup skips objects being destroyed, so the newcomer wins without waiting for the frame end.
    EXPECT_EQ(ReplacingManager::Instance(), newcomer);
    EXPECT_EQ(newcomer->gameObject()->scene(), tf::SceneManager::dontDestroyOnLoadScene());

    runner.Frame();
    EXPECT_FALSE(oldObject);
    EXPECT_EQ(ReplacingManager::Instance(), newcomer);
    // The old instance is destroyed, yet no release is counted: the newcomer already held the
    // registration.
    EXPECT_EQ(ReplacingManager::uninstantiated, 0);
}

TEST_F(SingletonTest, InstantiateForcesCreationOnTheGivenObject) {
    auto* target = tf::GameObject::Create("Target", level);
    // An explicit Instantiate creates the component even though AutoCreate is disabled, and puts
    // it on the object it is given.
    OptionalManager::Instantiate(nullptr, target);
    OptionalManager* made = OptionalManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject(), target);
    EXPECT_EQ(target->scene(), tf::SceneManager::dontDestroyOnLoadScene());

    // With one registered, Ignore destroys the candidate that Instantiate is given.
    tf::Ref<tf::GameObject> candidateObject = tf::GameObject::Create("Candidate", level);
    candidateObject->SetActive(false);  // inactive: no Awake, so only Instantiate sees it
    auto* candidate = candidateObject->AddComponent<OptionalManager>();
    // The destroy mode is GameObject, so the candidate's whole object goes and not just the
    // component.
    OptionalManager::Instantiate(candidate, nullptr);
    runner.Frame();
    EXPECT_FALSE(candidateObject);
    EXPECT_EQ(OptionalManager::Instance(), made);
}

TEST_F(SingletonTest, InstantiateOnAnInactiveObjectRegistersWithoutAwake) {
    auto* target = tf::GameObject::Create("Sleeping", level);
    target->SetActive(false);
    // An inactive object gets no Awake, so Instantiate itself has to register the new component.
    DefaultManager::Instantiate(nullptr, target);
    DefaultManager* made = DefaultManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->awoken());
    target->SetActive(true);  // its Awake finds itself registered and changes nothing
    EXPECT_EQ(DefaultManager::Instance(), made);
    // Still 1: the late Awake does not register the instance a second time.
    EXPECT_EQ(DefaultManager::instantiated, 1);
}

TEST_F(SingletonTest, UninstantiateDestroysTheObjectOrOnlyTheComponent) {
    // OptionalManager's own policy destroys the whole object, yet passing false spares it: the
    // argument decides here, not the policy.
    struct Case {
        bool destroyGameObject;
        bool objectSurvives;
    };
    for (Case c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.destroyGameObject);
        // Each case expects exactly one release, so the count starts at zero every time.
        OptionalManager::ResetCounts();
        tf::Ref<tf::GameObject> go = tf::GameObject::Create("Screen", level);
        tf::Ref<OptionalManager> screen = go->AddComponent<OptionalManager>();
        OptionalManager::Uninstantiate(c.destroyGameObject);
        EXPECT_EQ(OptionalManager::Instance(), screen.get()) << "registered until the end of the frame";
        runner.Frame();
        EXPECT_FALSE(screen);
        EXPECT_EQ(static_cast<bool>(go), c.objectSurvives);
        EXPECT_EQ(OptionalManager::uninstantiated, 1);
        EXPECT_EQ(OptionalManager::Instance(), nullptr);
        // Only the second case leaves its object alive; the Ref is false when the object has
        // already gone.
        if (go) tf::Destroy(go);
        runner.Frame();
    }
}

TEST_F(SingletonTest, AfterQuitNothingIsCreatedButTheRegisteredInstanceStays) {
    // Has to be created before the quit, since afterwards nothing is created on demand.
    LevelManager* registered = LevelManager::Instance();
    runner.InjectQuit();
    EXPECT_EQ(LevelManager::Instance(), registered);
    // AutoCreate is enabled for this class, so null here comes from the quit and not from its
    // policy.
    EXPECT_EQ(DefaultManager::Instance(), nullptr);
    EXPECT_EQ(LiveCount<DefaultManager>(), 0);

    // Nor does a newcomer register.
    tf::GameObject::Create("Late", level)->AddComponent<DefaultManager>();
    EXPECT_EQ(DefaultManager::instantiated, 0);
}

// A plain TEST without the fixture, because it needs two engine runs one after the other.
TEST(SingletonEngineRuns, EachEngineRunStartsWithNoRegistrationAndNoQuitFlag) {
    {
        tf::EngineRunner first;
        ASSERT_NE(DefaultManager::Instance(), nullptr);
        // Sets the quit flag in the first run. If it carried over, Instance() in the second run
        // would return null.
        first.InjectQuit();
    }
    tf::EngineRunner second;
    DefaultManager* fresh = DefaultManager::Instance();
    ASSERT_NE(fresh, nullptr);
    // One live object: the instance of the first run has gone and the new one stands alone.
    EXPECT_EQ(LiveCount<DefaultManager>(), 1);
    EXPECT_EQ(fresh->gameObject()->scene(), tf::SceneManager::dontDestroyOnLoadScene());
}

}  // namespace SingletonTests
