// The object model as a player of the engine sees it: which hooks run when, and what destruction does.
#include "engine/app/EngineRunner.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tf {
namespace {

// One log for all probes, in call order, so a test can compare the hooks of several objects at
// once.
std::vector<std::string> g_calls;

// Logs each hook as "id.Hook". A test can set the id only after AddComponent has returned, so
// Awake and OnEnable on an active object appear under the default "p".
class Probe : public Behaviour {
public:
    std::string id = "p";
    void Awake() override { g_calls.push_back(id + ".Awake"); }
    void OnEnable() override { g_calls.push_back(id + ".OnEnable"); }
    void Start() override { g_calls.push_back(id + ".Start"); }
    void Update() override { g_calls.push_back(id + ".Update"); }
    void OnDisable() override { g_calls.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(id + ".OnDestroy"); }
};

class Early : public Probe {
public:
    // Lower values run first; Probe declares no order of its own and comes after this one.
    static constexpr int ExecutionOrder = -1100;
};

using Calls = std::vector<std::string>;

class LifecycleTest : public ::testing::Test {
protected:
    // The runner is a member and already built when SetUp runs, so every test begins with a
    // running engine and an empty log.
    void SetUp() override { g_calls.clear(); }
    EngineRunner runner;
};

TEST_F(LifecycleTest, AddingToAnActiveObjectWakesAndEnablesAtOnceAndStartsBeforeFirstUpdate) {
    auto* go = GameObject::Create("a");
    // A new object is active, so Awake and OnEnable run inside this call, while Start waits for
    // the next frame.
    go->AddComponent<Probe>();
    EXPECT_EQ(g_calls, (Calls{"p.Awake", "p.OnEnable"}));
    runner.Frame();
    EXPECT_EQ(g_calls, (Calls{"p.Awake", "p.OnEnable", "p.Start", "p.Update"}));
}

// One row: the state the object and its behaviour are put in, the change made to them, and the
// hooks that this change alone must run.
struct Transition {
    const char* name;
    bool startActive;
    bool startEnabled;
    std::function<void(GameObject*, Probe*)> change;
    Calls expected;  // hooks the change runs (after the component was added and a frame ran)
};

TEST_F(LifecycleTest, TransitionsOfActiveAndEnabledRunTheRightHooks) {
    const std::vector<Transition> table = {
        {"deactivate object", true, true, [](GameObject* g, Probe*) { g->SetActive(false); }, {"p.OnDisable"}},
        {"disable behaviour", true, true, [](GameObject*, Probe* p) { p->SetEnabled(false); }, {"p.OnDisable"}},
        {"activate first time", false, true, [](GameObject* g, Probe*) { g->SetActive(true); },
         {"p.Awake", "p.OnEnable"}},
        {"activate disabled behaviour's object", false, false, [](GameObject* g, Probe*) { g->SetActive(true); },
         {"p.Awake"}},
        {"enable on inactive object", false, false, [](GameObject*, Probe* p) { p->SetEnabled(true); }, {}},
        {"re-enable", true, false, [](GameObject*, Probe* p) { p->SetEnabled(true); }, {"p.OnEnable"}},
        {"set active twice", true, true, [](GameObject* g, Probe*) { g->SetActive(true); }, {}},
        {"destroy immediate", true, true, [](GameObject* g, Probe*) { DestroyImmediate(g); },
         {"p.OnDisable", "p.OnDestroy"}},
        {"destroy never-woken", false, true, [](GameObject* g, Probe*) { DestroyImmediate(g); }, {}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        auto* go = GameObject::Create("obj");
        // Tells after the change whether the object still exists; the raw pointer can't be asked
        // once a row has destroyed it.
        Ref<GameObject> alive(go);
        // Set before the component is added, so that in the inactive rows Awake has not run yet
        // when the change comes.
        go->SetActive(row.startActive);
        auto* p = go->AddComponent<Probe>();
        // Comes after AddComponent, so on an active object the behaviour is enabled first and then
        // disabled. Those hooks are cleared from the log below.
        p->SetEnabled(row.startEnabled);
        runner.Frame();
        // Drops the hooks of the setup and of the first frame, Start and Update among them, which
        // leaves only what the change causes.
        g_calls.clear();
        row.change(go, p);
        EXPECT_EQ(g_calls, row.expected);
        // Removes what the row left behind, so its probe does not run in the next row's frame. The
        // hooks logged here are cleared before the next change.
        if (alive) DestroyImmediate(go);
    }
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesChildrenAndReactivatingDoesNotWakeAgain) {
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child");
    child->transform()->SetParent(parent->transform());
    child->AddComponent<Probe>()->id = "c";
    g_calls.clear();
    parent->SetActive(false);
    // The child's own flag stays set; only the state derived from its parents turns false.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    // Awake ran when the component was added, before the log was cleared, and must not run a
    // second time. Start is absent because no frame has run.
    EXPECT_EQ(g_calls, (Calls{"c.OnDisable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrameAndTakesChildrenAlong) {
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child");
    child->transform()->SetParent(parent->transform());
    // A Ref turns false once its object is destroyed, so these can still be tested after the
    // frame, when the raw pointers no longer may.
    Ref<GameObject> p(parent), c(child);
    Ref<Probe> probe(child->AddComponent<Probe>());
    // Only the parent is named; the child and the child's component have to go with it.
    Destroy(parent);
    EXPECT_TRUE(p);  // still there for the rest of the frame
    EXPECT_TRUE(probe);
    runner.Frame();
    EXPECT_FALSE(p);
    EXPECT_FALSE(c);
    EXPECT_FALSE(probe);
    EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), 0);
}

TEST_F(LifecycleTest, DestroyedComponentLeavesItsObject) {
    auto* go = GameObject::Create("a");
    auto* p = go->AddComponent<Probe>();
    // Destroys the component alone: the object and its transform remain after the frame.
    Destroy(p);
    runner.Frame();
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    EXPECT_NE(go->transform(), nullptr);
}

TEST_F(LifecycleTest, DestroyWithDelayWaitsGameTime) {
    Ref<GameObject> go(GameObject::Create("a"));
    Destroy(go.get(), 0.5f);
    // The delay is 0.5 s: the object is alive after 0.4 s and gone by 0.6 s in total.
    runner.RunFor(0.4f);
    EXPECT_TRUE(go);
    runner.RunFor(0.2f);
    EXPECT_FALSE(go);
}

TEST_F(LifecycleTest, ExecutionOrderRunsEarlierClassesFirst) {
    // Created first on purpose: in creation order "late" would lead, so the expected list can come
    // only from the execution order.
    GameObject::Create("late")->AddComponent<Probe>()->id = "late";
    GameObject::Create("early")->AddComponent<Early>()->id = "early";
    g_calls.clear();
    runner.Frame();
    // Both Starts come before the first Update, so the order applies within each phase and not
    // object by object.
    EXPECT_EQ(g_calls, (Calls{"early.Start", "late.Start", "early.Update", "late.Update"}));
}

TEST_F(LifecycleTest, BehaviourAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Behaviour {
        bool done = false;
        void Update() override {
            // Keeps the spawner to a single probe; without it the second frame would add another
            // and log its Awake and OnEnable.
            if (done) return;
            done = true;
            gameObject()->AddComponent<Probe>()->id = "n";
        }
    };
    GameObject::Create("s")->AddComponent<Spawner>();
    // The probe is added in the middle of this frame's updates: it wakes at once, but gets neither
    // Start nor Update until the next frame.
    runner.Frame();
    EXPECT_EQ(g_calls, (Calls{"p.Awake", "p.OnEnable"}));  // the id is set after AddComponent returns
    runner.Frame();
    EXPECT_EQ(g_calls, (Calls{"p.Awake", "p.OnEnable", "n.Start", "n.Update"}));
}

TEST_F(LifecycleTest, ComponentLookupsWalkChildrenAndParents) {
    auto* root = GameObject::Create("root");
    auto* mid = GameObject::Create("mid");
    auto* leaf = GameObject::Create("leaf");
    mid->transform()->SetParent(root->transform());
    leaf->transform()->SetParent(mid->transform());
    auto* p = leaf->AddComponent<Probe>();
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), p);
    // The search begins at the object itself, so the leaf finds its own transform before its
    // parent's.
    EXPECT_EQ(leaf->GetComponentInParent<Transform>(), leaf->transform());
    mid->SetActive(false);
    // The leaf is active itself but sits under an inactive object, which is enough to hide it
    // unless inactive objects are asked for.
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(true), p);
    // Root, mid and leaf: the object the search starts from counts too.
    EXPECT_EQ(root->GetComponentsInChildren<Transform>(true).size(), 3u);
    // The path is made of child names below the root and leaves out the root's own name.
    EXPECT_EQ(root->transform()->Find("mid/leaf"), leaf->transform());
}

TEST_F(LifecycleTest, FindObjectOfTypeSkipsInactiveAndPrefersEarlierScenes) {
    SceneManager::GetActiveScene();  // the first scene
    auto* s2 = SceneManager::CreateScene("second");
    // The only active probe at first, though in the later scene; the one in the first scene is
    // inactive and gets passed over.
    auto* inLater = GameObject::Create("b", s2)->AddComponent<Probe>();
    auto* inactive = GameObject::Create("a");
    inactive->AddComponent<Probe>();
    inactive->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Probe>(), inLater);
    // Created last but in the first scene, and it wins: the order of scenes counts before the
    // order of creation.
    auto* inFirst = GameObject::Create("c")->AddComponent<Probe>();
    EXPECT_EQ(FindObjectOfType<Probe>(), inFirst);
}

TEST_F(LifecycleTest, DontDestroyOnLoadMovesTheRootToThePersistentScene) {
    auto* go = GameObject::Create("keep");
    DontDestroyOnLoad(go);
    EXPECT_EQ(go->scene(), SceneManager::dontDestroyOnLoadScene());
    // The object has already moved to the persistent scene, so unloading the scene it was created
    // in does not destroy it.
    SceneManager::UnloadSceneImmediate(SceneManager::GetActiveScene());
    EXPECT_TRUE(Ref<GameObject>(go));
}

TEST_F(LifecycleTest, ApplicationEventsReachLiveBehaviours) {
    struct Listener : Behaviour {
        std::vector<std::string> seen;
        void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
        void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
        void OnApplicationQuit() override { seen.push_back("quit"); }
    };
    auto* l = GameObject::Create("l")->AddComponent<Listener>();
    runner.InjectFocus(false);
    runner.InjectPause(true);
    runner.InjectQuit();
    // A repeated quit request is not delivered again, so the listener sees "quit" once.
    runner.InjectQuit();
    EXPECT_EQ(l->seen, (Calls{"blur", "pause", "quit"}));
}

}  // namespace
}  // namespace tf

namespace tf {
namespace {

// A platform that reports a scripted list of application events at its next pump.
class ScriptedPlatform final : public Platform {
public:
    // Filled by the test between frames and handed over at the next pump.
    std::vector<AppEvent> next;
    bool OpenWindow(const WindowConfig&) override { return false; }
    void CloseWindow() override {}
    bool hasWindow() const override { return false; }
    bool offscreen() const override { return false; }
    void Present() override {}
    // Appends to what the caller already has and then empties the script, so each scripted event
    // is reported in one frame only.
    void PumpEvents(std::vector<AppEvent>& out) override {
        out.insert(out.end(), next.begin(), next.end());
        next.clear();
    }
    std::string BasePath() override { return {}; }
    std::string PrefPath() override { return {}; }
    // Calls the frame function until it returns false.
    void Run(const std::function<bool()>& frame) override {
        while (frame()) {
        }
    }
};

// The platform only reports; the loop delivers in its poll phase, a change of focus or pause once,
// and the back key (Escape on a desktop) through the same quit flow as closing the window.
TEST(PlatformEvents, TheLoopDeliversWhatThePumpReports) {
    auto owned = std::make_unique<ScriptedPlatform>();
    // Taken before ownership moves to the runner. The move passes on the pointer and leaves the
    // object in place, so the test can go on scripting events through this reference.
    ScriptedPlatform& platform = *owned;
    EngineRunner runner({}, std::move(owned));
    struct Listener : Behaviour {
        std::vector<std::string> seen;
        void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
        void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
        void OnApplicationQuit() override { seen.push_back("quit"); }
    };
    auto* l = GameObject::Create("l")->AddComponent<Listener>();
    // Five events make three calls. The loop counts as focused from the start, so the first event
    // changes nothing, and the second loss of focus repeats the one before; both are dropped.
    platform.next = {{AppEventType::Focus, true}, {AppEventType::Focus, false}, {AppEventType::Focus, false},
                     {AppEventType::Pause, true}, {AppEventType::Pause, false}};
    EXPECT_TRUE(l->seen.empty()) << "nothing is delivered before the loop's poll phase";
    runner.Frame();
    EXPECT_EQ(l->seen, (std::vector<std::string>{"blur", "pause", "resume"}));
    EXPECT_FALSE(runner.loop().quitDelivered());
    // Two reasons to quit in the same pump must still give the listener a single "quit".
    platform.next = {{AppEventType::Back}, {AppEventType::Quit}};
    runner.Frame();
    EXPECT_TRUE(runner.loop().quitDelivered());
    EXPECT_TRUE(Application::isQuitting());
    EXPECT_EQ(l->seen.back(), "quit");
    EXPECT_EQ(std::count(l->seen.begin(), l->seen.end(), "quit"), 1);
}

}  // namespace
}  // namespace tf
