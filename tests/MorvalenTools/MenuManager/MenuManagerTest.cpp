// Menus shown and hidden through the frame loop: states, hooks, callbacks called once, transient
// unloading, the registry, sequences, tags and the shared screen-space camera.
#include "MorvalenTools/MenuManager/ScreenSpaceCamera.h"
#include "MorvalenTools/menus/transitions/Fade.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "tests/MorvalenTools/MenuManager/MenuRig.h"

namespace {

using namespace menus_test;
using MorvalenTools::Menus::EMenuInstanceMode;
using MorvalenTools::Menus::Transitions::Fade;
using MorvalenTools::Menus::Transitions::Transition;
using States = Menu::States;

// Instance modes for MenuPrefab's second argument: a persistent menu refuses to be unloaded, a
// transient one is unloaded once hidden, and a managed one stays hidden until its unloading is
// asked for.
constexpr int kPersistent = 0, kTransient = 1, kManaged = 2;

// Builds a Fade in memory and hands it over as a reference to its base type, which is how the
// manager's default transitions are held.
tf::AssetRef<Transition> FadeOf(float duration, float from, float to) {
    auto fade = std::make_shared<Fade>();
    fade->_duration = duration;
    fade->_fromAlpha = from;
    fade->_toAlpha = to;
    return tf::AssetRef<Transition>(std::shared_ptr<Transition>(fade));
}

// Default fades of 0.5 s in and out.
void Fades(MenuManager& m) {
    // At 60 frames a second a 0.5 s fade takes 30 frames, so the tests below run 15 frames to
    // stand halfway and 40 to be well past the end.
    m._defaultTransitionIn = FadeOf(0.5f, 0, 1);
    m._defaultTransitionOut = FadeOf(0.5f, 1, 0);
}

// Follows one menu from hidden to shown with the game's clock stopped, checking state, alpha,
// hooks and callback before, during and after the fade.
TEST(Menu, ShowRunsItsTransitionOnRealTimeAndCallsBackOnce) {
    MenuRig rig({MenuPrefab("MenuA", kManaged)}, Fades);
    auto* a = rig.manager->CreateManagedMenu<MenuA>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->State(), States::Hidden);
    EXPECT_FALSE(a->gameObject()->activeSelf());

    tf::Time::SetTimeScale(0);  // the game is paused: menus still move
    int shown = 0;
    // The null last argument leaves the choice of transition to the manager's default, here the
    // 0.5 s fade in.
    a->Show([&] { ++shown; }, false, nullptr);
    EXPECT_EQ(a->State(), States::Show);
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_EQ(a->showStart, 1);
    // The fade's starting alpha is applied inside Show, before a frame has run, so the newly
    // active menu does not flash at full strength.
    EXPECT_FLOAT_EQ(AlphaOf(a), 0);
    rig.runner.RunFrames(15);
    // 15 frames are 0.25 s, half of the fade. An even fade gains about 0.033 a frame, so the 0.02
    // tolerance would catch a transition that is one frame off.
    EXPECT_NEAR(AlphaOf(a), 0.5f, 0.02f);
    EXPECT_EQ(shown, 0);
    // 35 frames in all, five more than the fade needs.
    rig.runner.RunFrames(20);
    EXPECT_EQ(a->State(), States::Shown);
    EXPECT_FLOAT_EQ(AlphaOf(a), 1);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(a->showEnd, 1);

    // Already shown: a plain Show changes nothing, the three-argument one calls back at once.
    a->Show();
    a->Show([&] { ++shown; }, false, nullptr);
    rig.runner.RunFrames(40);
    // One call came from the end of the fade and one from the repeated Show; showStart staying at
    // 1 proves that the repeat did not start the menu again.
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(a->showStart, 1);
    // The scale was set through a static call and not on the rig, so the test puts it back itself.
    tf::Time::SetTimeScale(1);
}

// A second Show during the fade neither restarts it nor queues its callback. Callers must not wait
// on such a callback, unlike one given to a menu that is already shown, which runs at once.
TEST(Menu, ACallbackOnAMenuStillShowingIsNeverCalled) {
    MenuRig rig({MenuPrefab("MenuA", kManaged)}, Fades);
    auto* a = rig.manager->CreateManagedMenu<MenuA>();
    int first = 0, second = 0;
    a->Show([&] { ++first; }, false, nullptr);
    a->Show([&] { ++second; }, false, nullptr);
    rig.runner.RunFrames(40);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

// Interrupts each direction 10 frames into a 30-frame fade. The cancelled side must drop its
// callback, and the new side must end as if nothing had been interrupted.
TEST(Menu, HideDuringShowCancelsTheShowAndShowDuringHideCancelsTheHide) {
    MenuRig rig({MenuPrefab("MenuA", kManaged)}, Fades);
    auto* a = rig.manager->CreateManagedMenu<MenuA>();
    int shown = 0, hidden = 0;
    a->Show([&] { ++shown; }, false, nullptr);
    rig.runner.RunFrames(10);
    a->Hide([&] { ++hidden; }, nullptr);
    EXPECT_EQ(a->State(), States::Hide);
    // 40 frames would also have carried the cancelled show past its end, so a leftover of it would
    // be counted in shown.
    rig.runner.RunFrames(40);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(a->State(), States::Hidden);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_EQ(a->hideEnd, 1);
    EXPECT_FLOAT_EQ(AlphaOf(a), 1);  // SetToFrom: ready for the next hide

    // Skips the fade in, so that the next Hide starts from a fully shown menu.
    a->ShowImmediately(nullptr, false);
    a->Hide([&] { ++hidden; }, nullptr);
    rig.runner.RunFrames(10);
    a->Show([&] { ++shown; }, false, nullptr);
    rig.runner.RunFrames(40);
    EXPECT_EQ(hidden, 1);  // the hide's end never ran
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(a->State(), States::Shown);
    // A hide that was still running would have switched the object off by now.
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_EQ(a->hideEnd, 1);  // only the first hide ended
}

// The rig gets no setup function here, so there are no default fades and the whole change happens
// before Show or Hide returns.
TEST(Menu, WithoutAnyTransitionItShowsAndHidesInTheCall) {
    MenuRig rig({MenuPrefab("MenuA", kManaged)});
    auto* a = rig.manager->CreateManagedMenu<MenuA>();
    std::vector<std::string> order;
    a->events.OnShowStart.Add([&] { order.push_back("start"); });
    a->events.OnShowEnd.Add([&] { order.push_back("end"); });
    a->Show([&] { order.push_back("callback"); }, false, nullptr);
    // The caller's callback runs between the two events: OnShowEnd listeners have not been told
    // yet when it is called.
    EXPECT_EQ(order, (std::vector<std::string>{"start", "callback", "end"}));
    EXPECT_EQ(a->State(), States::Shown);
    int hidden = 0;
    a->Hide([&] { ++hidden; }, nullptr);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(a->State(), States::Hidden);
    a->Hide([&] { ++hidden; }, nullptr);  // already hidden: called at once
    EXPECT_EQ(hidden, 2);
}

// The one-argument Show takes a callback for the next hide, while the three-argument form takes
// one for the end of the show. Mixing them up compiles but calls back at the wrong moment.
TEST(Menu, OnHideRunsOnceAtTheNextHideAndAShownMenuKeepsIt) {
    MenuRig rig({MenuPrefab("MenuA", kManaged)});
    auto* a = rig.manager->CreateManagedMenu<MenuA>();
    int first = 0, second = 0;
    a->Show([&] { ++first; });
    a->Show([&] { ++second; });  // shown already: keeps the first
    EXPECT_EQ(first, 0);
    a->Hide();
    EXPECT_EQ(first, 1);
    // A second round of show and hide proves that the stored callback was dropped after its first
    // use, since first stays at 1.
    a->ShowImmediately(nullptr, false);
    a->HideImmediately(nullptr);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST(MenuManager, ATransientMenuIsUnloadedAfterHidingAndMadeAfreshOnDemand) {
    MenuRig rig({MenuPrefab("MenuA", kTransient)}, Fades);
    auto* a = rig.manager->CreateManagedMenu<MenuA>();
    // The tracked reference turns false when the menu is destroyed; the raw pointer would dangle
    // after the unload and must not be used then.
    tf::Ref<Menu> first(a);
    a->ShowImmediately(nullptr, false);
    a->Hide();
    rig.runner.RunFrames(40);
    EXPECT_FALSE(first);
    EXPECT_EQ(rig.manager->Find("MenuA"), nullptr);
    // Find reports what exists, whereas GetMenu makes the menu from its template when there is
    // none, and the new one starts hidden.
    auto* again = rig.manager->GetMenu<MenuA>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->State(), States::Hidden);
    EXPECT_EQ(again->gameObject()->name(), "MenuA");
}

TEST(MenuManager, CreateManagedMenuMakesOneAndAMissingTemplateYieldsNothing) {
    // The capture has to exist before the rig, because the manager logs its list of menus while
    // the rig is being built.
    tf::LogCapture log;
    MenuRig rig({MenuPrefab("MenuA", kManaged)});
    EXPECT_TRUE(log.Contains(tf::LogLevel::Info, "MenuManager uses menus : MenuA"));
    auto* a = rig.manager->CreateManagedMenu<MenuA>();
    EXPECT_EQ(rig.manager->CreateManagedMenu<MenuA>(), a);
    EXPECT_TRUE(log.Contains(tf::LogLevel::Info, "Did not create MenuA as it was already instantiated!"));
    EXPECT_EQ(rig.manager->MenusAsList().size(), 1u);
    EXPECT_EQ(a->transform()->parent(), rig.manager->transform());

    // Missing has no template in the rig. Creating by type, getting by name and unloading each log
    // their own error, and the first two return null.
    EXPECT_EQ(rig.manager->CreateManagedMenu<Missing>(), nullptr);
    EXPECT_TRUE(log.Contains(tf::LogLevel::Error, "Unable to find prefab for menu Missing!"));
    EXPECT_EQ(rig.manager->GetMenu("Nope"), nullptr);
    EXPECT_TRUE(log.Contains(tf::LogLevel::Error, "Unable to find prefab to instantiate Nope!"));
    rig.manager->HideThenUnload<Missing>();
    EXPECT_TRUE(log.Contains(tf::LogLevel::Error, "Unable to find menu with type Missing!"));
}

TEST(MenuManager, UnloadingManagedMenus) {
    tf::LogCapture log;
    MenuRig rig({MenuPrefab("MenuA", kManaged), MenuPrefab("MenuB", kManaged), MenuPrefab("MenuC", kPersistent)}, Fades);
    auto* a = rig.manager->CreateManagedMenu<MenuA>();
    auto* b = rig.manager->CreateManagedMenu<MenuB>();
    auto* c = rig.manager->CreateManagedMenu<MenuC>();
    // Tracked references tell which menus survive, as the raw pointers say nothing once a menu is
    // destroyed.
    tf::Ref<Menu> ra(a), rb(b), rc(c);
    a->ShowImmediately(nullptr, false);
    rig.manager->HideThenUnload<MenuA>();
    EXPECT_TRUE(ra);  // hides first
    rig.runner.RunFrames(40);
    EXPECT_FALSE(ra);
    // A persistent menu is refused with an error and left as it is; it must also survive the
    // unloading of all managed menus below.
    rig.manager->HideThenUnload<MenuC>();
    EXPECT_TRUE(log.Contains(tf::LogLevel::Error, "Unable to unload MenuC as it is in persistent mode!"));
    rig.manager->UnloadAllManagedMenus();
    // MenuB was never shown, so there is no fade to wait for and one frame is enough.
    rig.runner.Frame();
    EXPECT_FALSE(rb);
    EXPECT_TRUE(rc);
    EXPECT_EQ(rig.manager->MenusAsList(), std::vector<Menu*>{c});
}

TEST(MenuManager, AMenuSequenceShowsEachMenuAsThePreviousOneStartsHiding) {
    MenuRig rig({MenuPrefab("MenuA", kManaged), MenuPrefab("MenuB", kManaged), MenuPrefab("MenuC", kManaged)}, Fades);
    auto* a = rig.manager->CreateManagedMenu<MenuA>();
    auto* b = rig.manager->CreateManagedMenu<MenuB>();
    auto* c = rig.manager->CreateManagedMenu<MenuC>();
    tf::LogCapture log;
    rig.manager->AddInSequence<MenuA>();
    rig.manager->AddInSequence<MenuB>();
    rig.manager->AddInSequence<MenuC>();
    // An unknown menu is reported when it is added, and the three valid entries still play.
    rig.manager->AddInSequence<Missing>();
    EXPECT_TRUE(log.Contains(tf::LogLevel::Error, "Unable to find menu named Missing!"));
    rig.manager->PlayMenusSequence();
    rig.runner.RunFrames(40);
    EXPECT_EQ(a->State(), States::Shown);
    EXPECT_EQ(b->State(), States::Hidden);
    a->Hide();
    // MenuB starts in the same call in which MenuA begins to hide, so their fades overlap.
    EXPECT_EQ(b->State(), States::Show);
    rig.runner.RunFrames(40);
    b->Hide();
    EXPECT_EQ(c->State(), States::Show);
    rig.runner.RunFrames(40);
    c->Hide();
    rig.runner.RunFrames(40);
    // Hiding the last menu ends the sequence: it does not start over with MenuA.
    EXPECT_EQ(rig.manager->ShownOrAlmostMenus(), std::vector<Menu*>{});
}

TEST(MenuManager, HideAllMenusCallsBackOnceWhenTheLastIsHidden) {
    MenuRig rig({MenuPrefab("MenuA", kManaged), MenuPrefab("MenuB", kManaged), MenuPrefab("MenuC", kManaged)}, Fades);
    auto* a = rig.manager->CreateManagedMenu<MenuA>();
    auto* b = rig.manager->CreateManagedMenu<MenuB>();
    auto* c = rig.manager->CreateManagedMenu<MenuC>();
    a->ShowImmediately(nullptr, false);
    b->ShowImmediately(nullptr, false);
    int done = 0;
    // Two menus fade out together, yet the callback belongs to the whole group: it must run once,
    // not once for each menu.
    rig.manager->HideAllMenus([&] { ++done; });
    rig.runner.RunFrames(15);
    EXPECT_EQ(done, 0);
    // 45 frames in all, past the 30 that both fades need.
    rig.runner.RunFrames(30);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(c->hideStart, 0);  // it was not shown

    a->ShowImmediately(nullptr, false);
    // MenuB is only starting its fade in, so the immediate hide has to cover menus still on their
    // way as well as shown ones.
    b->Show();
    rig.manager->HideAllMenusImmediately();
    EXPECT_EQ(a->State(), States::Hidden);
    EXPECT_EQ(b->State(), States::Hidden);
    // Closing shown menus first hides the others (and this one's earlier state does not matter).
    a->ShowImmediately(nullptr, false);
    // The second argument asks for the other menus to be closed first; MenuA is hidden before the
    // call returns.
    b->ShowImmediately(nullptr, true);
    EXPECT_EQ(a->State(), States::Hidden);
    EXPECT_EQ(b->State(), States::Shown);
}

TEST(MenuManager, TagQueries) {
    tf::LogCapture log;
    // The third argument is a bit mask over _menusTags, lowest bit first: -1 carries every tag,
    // 0b101 has bits 0 and 2, Default and Popup, and 0 has none.
    MenuRig rig({MenuPrefab("MenuA", kManaged, -1), MenuPrefab("MenuB", kManaged, 0b101),
                 MenuPrefab("MenuC", kManaged, 0)},
                [](MenuManager& m) { m._menusTags = {"Default", "Hud", "Popup"}; });
    auto* a = rig.manager->CreateManagedMenu<MenuA>();
    auto* b = rig.manager->CreateManagedMenu<MenuB>();
    rig.manager->CreateManagedMenu<MenuC>();
    EXPECT_EQ(rig.manager->MenusWithTag("Default"), (std::vector<Menu*>{a, b}));
    EXPECT_EQ(rig.manager->MenusWithTag("Hud"), (std::vector<Menu*>{a}));
    // One matching tag is enough: MenuB has Popup but not Hud and is still listed.
    EXPECT_EQ(rig.manager->MenusWithTag(std::vector<std::string>{"Hud", "Popup"}), (std::vector<Menu*>{a, b}));
    EXPECT_TRUE(rig.manager->MenusWithTag("Shop").empty());
    EXPECT_TRUE(log.Contains(tf::LogLevel::Error, "Unable to find Shop tag!"));
    // The list form gives the same empty result as the single form but words its error in the
    // plural, so the two messages are checked apart.
    EXPECT_TRUE(rig.manager->MenusWithTag(std::vector<std::string>{"Shop"}).empty());
    EXPECT_TRUE(log.Contains(tf::LogLevel::Error, "Unable to find Shop tags!"));
    EXPECT_EQ(rig.manager->MenusTags(), (std::vector<std::string>{"Default", "Hud", "Popup"}));
}

TEST(MenuManager, TheScreenSpaceCameraIsStackedAndOnOnlyWhileACameraSpaceMenuIsOn) {
    // The fourth argument, 1, puts each canvas in camera space, which ties the menus to the shared
    // camera.
    MenuRig rig({MenuPrefab("MenuA", kManaged, -1, 1), MenuPrefab("MenuB", kManaged, -1, 1),
                 MenuPrefab("MenuC", kManaged, -1, 1)},
                [&](MenuManager& m) {
                    m.UseScreenSpaceCamera = true;
                    tf::GameObject* main = tf::GameObject::Create("Main");
                    // Two cameras are made here; the tag marks the one expected back from
                    // Camera::main() below.
                    main->SetTag("MainCamera");
                    main->AddComponent<tf::Camera>();
                    tf::GameObject* ui = tf::GameObject::Create("UiCamera");
                    ui->AddComponent<tf::Camera>();
                    ui->AddComponent<MorvalenTools::MenuManager::ScreenSpaceCamera>();
                });
    auto* a = rig.manager->CreateManagedMenu<MenuA>();
    auto* b = rig.manager->CreateManagedMenu<MenuB>();
    auto* c = rig.manager->CreateManagedMenu<MenuC>();
    auto* ssc = rig.manager->ScreenSpaceCamera();
    ASSERT_NE(ssc, nullptr);
    tf::Camera* main = tf::Camera::main();
    ASSERT_NE(main, nullptr);
    // The menu camera is an overlay in the main camera's stack, and the canvases must point at
    // that same camera.
    EXPECT_TRUE(main->StackContains(ssc->GetCamera()));
    EXPECT_EQ(ssc->cameraData(), tf::CameraRenderType::Overlay);
    EXPECT_EQ(a->Canvas()->worldCamera(), ssc->GetCamera());

    int enabled = 0;
    rig.manager->OnMenuEnabled.Add([&](Menu*) { ++enabled; });
    for (Menu* m : std::vector<Menu*>{a, b, c}) m->ShowImmediately(nullptr, false);
    EXPECT_EQ(enabled, 3);
    // With two of three menus still on, the shared camera must stay enabled; it goes off only
    // after the last one is hidden.
    a->HideImmediately(nullptr);
    EXPECT_TRUE(rig.manager->ScreenSpaceIsActive());
    EXPECT_TRUE(ssc->GetCamera()->enabled());
    b->HideImmediately(nullptr);
    c->HideImmediately(nullptr);
    EXPECT_FALSE(rig.manager->ScreenSpaceIsActive());
    EXPECT_FALSE(ssc->GetCamera()->enabled());
}

}  // namespace

TEST(MenuManager, ATemplateIsRegisteredOnceAndEachRegistrationSaysWhichItWas) {
    MenuRig rig({MenuPrefab("MenuA", kManaged)});
    auto b = MenuPrefab("MenuB", kManaged);
    // Created after the rig, so the manager's start-up messages stay out of the exact list
    // compared below.
    tf::LogCapture log;
    rig.manager->RegisterNewMenuPrefab(tf::AssetRef<tf::Prefab>(b));
    rig.manager->RegisterNewMenuPrefab(tf::AssetRef<tf::Prefab>(b));                  // again
    // Templates from the manager's own list count as registered too, so this one is turned down
    // like the repeat.
    rig.manager->RegisterNewMenuPrefab(tf::AssetRef<tf::Prefab>(rig.prefabs[0]));  // an authored one
    EXPECT_EQ(log.Texts(tf::LogLevel::Info),
              (std::vector<std::string>{"New menu prefab MenuB registered successfully!",
                                        "New menu prefab MenuB is already registered!",
                                        "New menu prefab MenuA is already registered!"}));
    log.Clear();
    rig.manager->LogMenuPrefabs(true);
    EXPECT_TRUE(log.Contains(tf::LogLevel::Info, "Registered Menu prefabs : MenuB")) << log.Texts(tf::LogLevel::Info)[1];
    // A template stored twice would be listed twice, which the messages alone would not reveal.
    EXPECT_EQ(log.Count(tf::LogLevel::Info, "MenuB, MenuB"), 0);
    EXPECT_NE(rig.manager->GetMenu<MenuB>(), nullptr);
}

// Builds one scene holding a non-persistent manager, as a scene file with one would.
struct ManagerSceneSource final : tf::SceneSource {
    // Tracked, so the test can see whether the object outlived the scene change.
    tf::Ref<tf::GameObject> built;
    int sceneCountInBuildSettings() const override { return 1; }
    std::string NameOfBuildIndex(int) const override { return "Menus"; }
    std::string PathOfBuildIndex(int) const override { return "Scenes/Menus.scene.json"; }
    void Load(int, tf::Scene& scene, tf::AsyncOperation&, std::function<void()> done) override {
        tf::GameObject* go = tf::GameObject::Create("MenuManager", &scene);
        // Kept inactive while its fields are filled in, so that the manager wakes with its mode
        // and templates already set.
        go->SetActive(false);
        auto* manager = go->AddComponent<MenuManager>();
        manager->_persistent = false;
        manager->_menusPrefabs.emplace_back(MenuPrefab("MenuA", kManaged));
        go->SetActive(true);
        built = tf::Ref<tf::GameObject>(go);
        // Reports completion from within Load, since nothing here is left to build later.
        done();
    }
};

// A single load unloads the scene active while the new one builds: the manager stays in its own.
TEST(MenuManager, ANonPersistentManagerBuiltWithALoadingSceneStaysInIt) {
    tf::EngineRunner runner;
    ManagerSceneSource source;
    tf::SceneManager::SetSource(&source);
    // Boot is the active scene while Menus is being built. A manager that moved itself into the
    // active scene would land in Boot and be unloaded with it.
    tf::SceneManager::SetActiveScene(tf::SceneManager::CreateScene("Boot"));
    tf::SceneManager::LoadSceneAsync(0, tf::LoadSceneMode::Single);
    runner.RunFrames(2);
    ASSERT_TRUE(source.built);
    EXPECT_EQ(source.built->scene(), tf::SceneManager::GetActiveScene());
    EXPECT_EQ(source.built->scene()->name(), "Menus");
    EXPECT_TRUE(MenuManager::Exists());
    EXPECT_NE(MenuManager::Instance()->GetMenu<MenuA>(), nullptr);
    // The source is a local variable, so the scene manager must let go of it before the test
    // returns.
    tf::SceneManager::SetSource(nullptr);
}

TEST(MenuManager, ANonPersistentManagerGoesIntoTheActiveSceneAndIsUnloadedWithIt) {
    tf::EngineRunner runner;
    tf::Scene* level = tf::SceneManager::CreateScene("Level");
    tf::SceneManager::SetActiveScene(level);
    // Made in the persistent scene, as a loader's start-up object would be.
    tf::GameObject* go = tf::GameObject::Create("MenuManager", tf::SceneManager::dontDestroyOnLoadScene());
    go->SetActive(false);
    auto* manager = go->AddComponent<MenuManager>();
    manager->_persistent = false;
    manager->_menusPrefabs.emplace_back(MenuPrefab("MenuA", kManaged));
    // Activation is what moves the manager: it was made in the persistent scene, and by the time
    // this call returns it belongs to Level.
    go->SetActive(true);
    EXPECT_EQ(go->scene(), level);
    tf::Ref<Menu> menu(manager->GetMenu<MenuA>());
    ASSERT_TRUE(menu);
    tf::Ref<tf::GameObject> alive(go);
    // The menu hangs under the manager, so unloading the level has to take both of them.
    tf::SceneManager::UnloadSceneImmediate(level);
    runner.RunFrames(1);
    EXPECT_FALSE(alive);
    EXPECT_FALSE(menu);
}
