// Touches through the event system: hit order, masks, groups, sorting orders, and what makes a click.
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedTouches.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Slider.h"
#include "tests/engine/ui/UiTestRig.h"

#include <gtest/gtest.h>

namespace {

using namespace tf;

// A UI rig with an event system and scripted fingers. The constructor runs one frame before a test
// adds anything, so each test runs another after building its boxes and before it probes them.
struct EventRig : ui_test::Rig {
    explicit EventRig(int w = 1080, int h = 1920) : ui_test::Rig(w, h) {
        GameObject* es = GameObject::Create("EventSystem");
        events = es->AddComponent<EventSystem>();
        // The source is handed over as a unique_ptr, so this member is a plain pointer that does
        // not own it.
        touches = Input::SetSource(std::make_unique<ScriptedTouches>());
        runner.Frame();
    }
    // Asks the UI module directly, without a touch or the event system, so it tests hit order
    // alone. A miss comes back as null.
    GameObject* HitAt(Vector2 p) {
        UiModule::Hit hit;
        return ui().Raycast(p, hit) ? hit.gameObject : nullptr;
    }
    Button* MakeButton(const char* name, Vector2 pos, Vector2 size, int* clicks, GameObject* parent = nullptr) {
        Image* img = Box(name, pos, size, parent);
        auto* b = img->gameObject()->AddComponent<Button>();
        // The lambda copies the pointer, not the count, so the caller's int has to outlive every
        // click the button can receive.
        b->onClick.Add([clicks] { ++*clicks; });
        return b;
    }
    EventSystem* events;
    ScriptedTouches* touches;
};

TEST(EventSystem, TheFrontMostTargetIsHitAndMasksClipTheirChildren) {
    EventRig rig;
    // Box takes the centre, measured from the parent's lower left corner. Back covers 300 to 700
    // on both axes, Front 450 to 550 and Ghost 250 to 350.
    Image* back = rig.Box("Back", {500, 500}, {400, 400});
    Image* front = rig.Box("Front", {500, 500}, {100, 100});
    Image* ghost = rig.Box("Ghost", {300, 300}, {100, 100});
    ghost->SetRaycastTarget(false);
    // A 100 x 100 viewport at (800, 800) with a long child that reaches outside it.
    Image* viewport = rig.Box("Viewport", {800, 800}, {100, 100});
    viewport->gameObject()->AddComponent<RectMask2D>();
    // Centred on the viewport, so it covers y 500 to 1100 while the viewport shows 750 to 850. A
    // hit at y 1000 is inside the content's own rectangle and is rejected by the mask.
    Image* content = rig.Box("Content", {50, 50}, {100, 600}, viewport->gameObject());
    rig.runner.Frame();

    EXPECT_EQ(rig.HitAt({500, 500}), front->gameObject());
    EXPECT_EQ(rig.HitAt({350, 500}), back->gameObject());
    // This point is also exactly the lower left corner of Back, so the test relies on a
    // rectangle's edge counting as inside.
    EXPECT_EQ(rig.HitAt({300, 300}), back->gameObject());  // not a raycast target: falls through
    EXPECT_EQ(rig.HitAt({100, 100}), nullptr);
    EXPECT_EQ(rig.HitAt({800, 800}), content->gameObject());
    EXPECT_EQ(rig.HitAt({800, 1000}), nullptr);  // the content is there, but clipped away
}

TEST(EventSystem, GroupsAndSortingOrders) {
    EventRig rig;
    Image* low = rig.Box("Low", {500, 500}, {200, 200});
    // A second overlay canvas above the first.
    GameObject* top = GameObject::Create("TopCanvas");
    top->AddComponent<RectTransform>();
    auto* topCanvas = top->AddComponent<Canvas>();
    topCanvas->SetSortingOrder(5);
    Image* high = rig.Box("High", {500, 500}, {200, 200}, top);
    rig.runner.Frame();
    EXPECT_EQ(rig.HitAt({500, 500}), high->gameObject());

    // The two boxes cover the same pixels, so the canvas order alone decides the hit. Minus 5 puts
    // the second canvas below the rig's, which keeps its default order.
    topCanvas->SetSortingOrder(-5);
    rig.runner.Frame();
    EXPECT_EQ(rig.HitAt({500, 500}), low->gameObject());

    // A group that does not block raycasts lets touches through to what is below.
    auto* group = low->gameObject()->AddComponent<CanvasGroup>();
    // High is still at order -5, underneath Low, so hitting it shows that the ray went on past the
    // group instead of stopping there.
    group->blocksRaycasts = false;
    rig.runner.Frame();
    EXPECT_EQ(rig.HitAt({500, 500}), high->gameObject());
    EXPECT_TRUE(rig.events->RaycastAt({500, 500}) != nullptr);
}

TEST(EventSystem, AClickIsADownAndAnUpOnTheSameButton) {
    EventRig rig;
    int a = 0, b = 0;
    rig.MakeButton("A", {300, 500}, {200, 200}, &a);
    rig.MakeButton("B", {700, 500}, {200, 200}, &b);
    rig.runner.Frame();

    rig.touches->Now().Tap(0, {300, 500});
    // A tap is a down and an up, so several frames have to run before the click is counted.
    rig.runner.RunFrames(4);
    EXPECT_EQ(a, 1);

    // Down on A, up on B: neither clicks.
    rig.touches->Now().Down(0, {300, 500}).After(2).Move(0, {700, 500}).After(2).Up(0);
    // B gets an up without a down and A a down without its up, so both counts stay put. The waits
    // in the script add up to 4, and 8 frames leave room for the up to arrive.
    rig.runner.RunFrames(8);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);

    // Down on A, wander off and come back: still a click.
    rig.touches->Now().Down(0, {300, 500}).After(2).Move(0, {700, 500}).After(2).Move(0, {310, 505}).After(2).Up(0);
    // The release at (310, 505) is not the point of the press, but it is still inside A, which
    // covers 200 to 400 by 400 to 600. What counts is the button under the finger at the up, not
    // the path taken.
    rig.runner.RunFrames(10);
    EXPECT_EQ(a, 2);
}

TEST(EventSystem, DisabledButtonsAndGroupsDoNotClick) {
    EventRig rig;
    int clicks = 0;
    Button* button = rig.MakeButton("A", {300, 500}, {200, 200}, &clicks);
    button->interactable = false;
    rig.runner.Frame();
    rig.touches->Now().Tap(0, {300, 500});
    rig.runner.RunFrames(4);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->state(), SelectionState::Disabled);

    button->interactable = true;
    // The group sits on the canvas object, an ancestor of the button. The button's own flag is
    // true again by now, so a missing click can come only from the group.
    auto* group = rig.canvasObject->AddComponent<CanvasGroup>();
    group->interactable = false;
    rig.touches->Now().Tap(0, {300, 500});
    rig.runner.RunFrames(4);
    EXPECT_EQ(clicks, 0);
    group->interactable = true;
    // The same tap at the same point now clicks, which proves that the earlier zeros came from the
    // flags and not from a tap that missed.
    rig.touches->Now().Tap(0, {300, 500});
    rig.runner.RunFrames(4);
    EXPECT_EQ(clicks, 1);
}

TEST(EventSystem, AnswersIsPointerOverUIAndThereIsOnlyOne) {
    EventRig rig;
    rig.Box("Panel", {300, 500}, {200, 200});
    rig.runner.Frame();
    // Finger 0 lands on the panel, which covers 200 to 400 by 400 to 600, and finger 1 on empty
    // screen. Finger 7 is not down at all and must answer false as well.
    rig.touches->Now().Down(0, {300, 500}).Down(1, {900, 1500});
    rig.runner.Frame();
    EXPECT_TRUE(Input::IsPointerOverUI(0));
    EXPECT_FALSE(Input::IsPointerOverUI(1));
    EXPECT_FALSE(Input::IsPointerOverUI(7));

    // The capture has to exist before the second event system is added, because the warning is
    // counted right after AddComponent, with no frame in between.
    LogCapture log;
    GameObject* second = GameObject::Create("SecondEventSystem");
    auto* other = second->AddComponent<EventSystem>();
    EXPECT_EQ(log.Count(LogLevel::Warning, "only one active EventSystem"), 1);
    // The first event system stays current; a later one does not take over.
    EXPECT_EQ(EventSystem::current(), rig.events);
    (void)other;
}

}  // namespace

namespace {

using namespace tf;

TEST(EventSystem, NestedCanvasesWithTheirOwnOrderAndWorldCanvases) {
    EventRig rig;
    // A nested canvas that overrides sorting draws (and is hit) above a later sibling canvas.
    Image* panel = rig.Box("Panel", {500, 500}, {300, 300});
    auto* nested = panel->gameObject()->AddComponent<Canvas>();
    // Without the override the nested canvas would be sorted with its parent, below Other at 5,
    // and Cover would take the hits at its centre.
    nested->SetOverrideSorting(true);
    nested->SetSortingOrder(10);
    // The panel covers 350 to 650, so (150, 150) from its lower left corner puts Inner at the
    // screen point (500, 500).
    Image* inner = rig.Box("Inner", {150, 150}, {100, 100}, panel->gameObject());
    GameObject* other = GameObject::Create("Other");
    other->AddComponent<RectTransform>();
    other->AddComponent<Canvas>()->SetSortingOrder(5);
    rig.Box("Cover", {500, 500}, {400, 400}, other);
    rig.runner.Frame();
    EXPECT_EQ(rig.HitAt({500, 500}), inner->gameObject());
    // Cover spans 300 to 700, so (320, 320) is on Cover but outside the panel. At (380, 380) both
    // are present, Inner is not, and the panel wins with order 10 against 5.
    EXPECT_EQ(rig.HitAt({320, 320}), GameObject::Find("Cover"));
    EXPECT_EQ(rig.HitAt({380, 380}), panel->gameObject());

    // A world canvas 10 m in front of the main camera, facing it: hit where the camera sees it.
    other->SetActive(false);
    // Both overlays are hidden first, since they could otherwise take the hits meant for the world
    // canvas.
    panel->gameObject()->SetActive(false);
    GameObject* camObject = GameObject::Create("Camera");
    camObject->SetTag("MainCamera");
    auto* cam = camObject->AddComponent<Camera>();
    (void)cam;
    GameObject* world = GameObject::Create("HealthBar");
    world->transform()->SetPosition({2, 1, 10});
    // At 0.01 the 200 x 40 units become 2 x 0.4 m. Centred on y = 1 the bar reaches from 0.8 to
    // 1.2, so the probe at 1.5 misses it.
    world->transform()->SetLocalScale(Vector3(0.01f));
    auto* wrt = world->AddComponent<RectTransform>();
    wrt->SetSizeDelta({200, 40});
    world->AddComponent<Canvas>()->SetRenderMode(RenderMode::WorldSpace);
    GameObject* fill = GameObject::Create("Fill");
    fill->transform()->SetParent(world->transform(), false);
    fill->AddComponent<RectTransform>()->Stretch();
    fill->AddComponent<Image>();
    rig.runner.Frame();
    // Projecting the bar's centre through the camera gives the pixel to probe, so the test holds
    // no screen position that depends on the field of view.
    Vector3 s = cam->WorldToScreenPoint({2, 1, 10});
    EXPECT_EQ(rig.HitAt({s.x, s.y}), fill);
    Vector3 off = cam->WorldToScreenPoint({2, 1.5f, 10});  // above the 0.4 m bar
    EXPECT_EQ(rig.HitAt({off.x, off.y}), nullptr);
}

}  // namespace

namespace {

using namespace tf;

TEST(Slider, FollowsTheFingerAndClampsItsValue) {
    EventRig rig;
    Image* track = rig.Box("Track", {540, 500}, {800, 60});  // x from 140 to 940
    RectTransform* fill = rig.Rect("Fill", track->gameObject());
    fill->Stretch();
    fill->gameObject()->AddComponent<Image>();
    auto* slider = track->gameObject()->AddComponent<Slider>();
    slider->fillRect = fill;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    std::vector<float> values;
    // Added before SetValue, so the list also records changes made from code and not just those
    // made by the finger.
    slider->onValueChanged.Add([&](float v) { values.push_back(v); });
    slider->SetValue(2.4f);
    EXPECT_EQ(slider->value(), 2);
    // 2 of 10 on an 800 wide track is 160. It is read before a frame runs, so SetValue must resize
    // the fill at once.
    EXPECT_NEAR(fill->rect().width, 160, 1e-3f);
    rig.runner.Frame();
    rig.touches->Now().Down(0, {540, 500}).After(2).Move(0, {2000, 500}).After(2).Up(0);
    rig.runner.RunFrames(8);
    // The finger at x = 540 gives (540 - 140) / 800 = 0.5, hence 5. At 2000 it is past the right
    // end and clamps to 10. The up adds no further entry.
    EXPECT_EQ(values, (std::vector<float>{2, 5, 10}));
    EXPECT_NEAR(fill->rect().width, 800, 1e-3f);
}

}  // namespace

namespace {

using namespace tf;

TEST(Canvas, ACameraCanvasCoversItsCameraView) {
    EventRig rig(540, 960);
    GameObject* camObject = GameObject::Create("UiCamera");
    camObject->transform()->SetPosition({3, 2, -5});
    auto* cam = camObject->AddComponent<Camera>();
    rig.canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    rig.canvas->SetWorldCamera(cam);
    // The camera stands at z = -5, so the canvas plane lies at z = 5. Its size has to follow from
    // the camera's view at that distance, which the corner checks below confirm.
    rig.canvas->SetPlaneDistance(10);
    RectTransform* full = rig.Rect("Full");
    full->Stretch();
    Image* corner = rig.Box("Corner", {50, 50}, {100, 100});
    rig.runner.Frame();
    // The stretched rectangle lands on the screen's corners, 10 m in front of the camera.
    auto c = full->GetWorldCorners();
    Vector3 bl = cam->WorldToScreenPoint(c[0]), tr = cam->WorldToScreenPoint(c[2]);
    EXPECT_NEAR(bl.x, 0, 0.05f);
    EXPECT_NEAR(bl.y, 0, 0.05f);
    EXPECT_NEAR(tr.x, 540, 0.05f);
    EXPECT_NEAR(tr.y, 960, 0.05f);
    // The z of a screen point is the depth in front of the camera, so it equals the plane
    // distance.
    EXPECT_NEAR(bl.z, 10, 1e-3f);
    EXPECT_EQ(rig.HitAt({50, 50}), corner->gameObject());
    // Full covers this pixel too, but it is a bare rectangle without a graphic and cannot be hit.
    EXPECT_EQ(rig.HitAt({150, 150}), nullptr);
}

}  // namespace

namespace {

// A button whose picture someone else swaps (an on/off toggle set from the saved options) shows that
// picture again after a press; the pressed sprite shows only while it is held.
TEST(Button, APictureSwappedByItsOwnerSurvivesAPress) {
    EventRig rig;
    tf::LogCapture log;  // the sprites have no picture: nothing is drawn
    auto on = std::make_shared<tf::Sprite>(), off = std::make_shared<tf::Sprite>(), pressed = std::make_shared<tf::Sprite>();
    int clicks = 0;
    tf::Button* b = rig.MakeButton("Toggle", {300, 500}, {200, 200}, &clicks);
    auto* image = b->GetComponent<tf::Image>();
    image->SetSprite(on);
    b->pressedSprite = tf::AssetRef<tf::Sprite>(pressed);
    rig.runner.RunFrames(2);
    rig.touches->Now().Tap(0, {300, 500});
    rig.runner.RunFrames(4);
    ASSERT_EQ(clicks, 1);
    // Compares pointers, so this asks for the very sprite the owner set, not for one that looks
    // the same.
    EXPECT_EQ(image->spriteAsset(), on);

    // Swapped between two presses. A button that remembered its normal sprite once, at the start,
    // would put the first one back and fail the last check.
    image->SetSprite(off);
    rig.touches->Now().Down(0, {300, 500});
    rig.runner.RunFrames(2);
    // Read while the finger is still down, the one phase in which the pressed sprite should be on
    // the image.
    EXPECT_EQ(image->spriteAsset(), pressed);
    rig.touches->Now().Up(0);
    rig.runner.RunFrames(3);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(image->spriteAsset(), off);
}

}  // namespace
