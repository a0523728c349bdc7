// UI animations through the frame loop with the game paused (time scale 0): they run on real time.
#include "MorvalenTools/menus/animations/AnimationBounceModule.h"
#include "MorvalenTools/menus/animations/AnimationColorModule.h"
#include "MorvalenTools/menus/animations/AnimationExtends.h"
#include "MorvalenTools/menus/animations/AnimationFadeModule.h"
#include "MorvalenTools/menus/animations/AnimationLiteral.h"
#include "MorvalenTools/menus/animations/AnimationScaleModule.h"
#include "MorvalenTools/menus/animations/AnimationSequence.h"
#include "MorvalenTools/menus/animations/AnimationService.h"
#include "MorvalenTools/menus/animations/AnimationSpinModule.h"
#include "MorvalenTools/menus/animations/AnimationSwerveModule.h"
#include "MorvalenTools/menus/animations/AnimationTextAppearModule.h"
#include "MorvalenTools/menus/animations/AnimationTranslateModule.h"
#include "engine/app/EngineRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using namespace MorvalenTools::Menus::Animations;
using PlayBack = AnimationSettings::AnimationPlayBackType;

// Plays animations for an exact number of frames, at 60 to the second, and compares the resulting
// pose with the value worked out for that moment. Paused supplies the engine, a canvas and a time
// scale of 0; its destructor puts the scale back to 1, since the setting is global and would
// otherwise stall game time in later tests. Settings wraps a module in a linear curve, so elapsed
// time divided by duration is directly the animated ratio. Most checks go through
// AnimationService, which is handed raw settings pointers, so the tests hold the owning shared_ptr
// while it plays; the last test drives AnimationLiteral directly.
struct Paused {
    tf::EngineRunner runner;
    tf::GameObject* canvas;
    Paused() {
        canvas = tf::GameObject::Create("Canvas");
        canvas->AddComponent<tf::RectTransform>();
        canvas->AddComponent<tf::Canvas>();
        tf::Time::SetTimeScale(0);
    }
    ~Paused() { tf::Time::SetTimeScale(1); }
    tf::RectTransform* Element(const char* name = "Element") {
        tf::GameObject* g = tf::GameObject::Create(name);
        g->transform()->SetParent(canvas->transform(), false);
        auto* rt = g->AddComponent<tf::RectTransform>();
        rt->SetSizeDelta({300, 100});
        return rt;
    }
};

// The curve runs straight from (0, 0) to (1, 1), so 0.25 s into a 1 s animation the module
// receives 0.25. The caller must keep the result alive while it plays, as only a raw pointer is
// passed on.
std::shared_ptr<AnimationSettings> Settings(std::shared_ptr<AnimationModule> module, PlayBack type = PlayBack::PlayOnce,
                                            float duration = 1) {
    auto s = std::make_shared<AnimationSettings>();
    s->_duration = duration;
    s->_curve = tf::AnimationCurve::Linear(0, 0, 1, 1);
    s->_playBackType = type;
    if (module) s->AddModule(std::move(module));
    return s;
}

// Both ends are fixed and the element's own scale is not used as the target, so the reading is 1 +
// ratio whatever the scale was before: 1.5 halfway.
std::shared_ptr<AnimationScaleModule> ScaleToTwo() {
    auto m = std::make_shared<AnimationScaleModule>();
    m->_fromScale = {1, 1, 1};
    m->_useInitialScaleAsTo = false;
    m->_toScale = {2, 2, 2};
    return m;
}

// One row of the module table: how to build and prepare the element, how to read one number from
// it, and what that number should be at a given ratio. make is a factory so that each playback
// type gets a fresh module with no state from the previous run.
struct ModuleCase {
    const char* name;
    std::function<std::shared_ptr<AnimationModule>()> make;
    std::function<void(tf::RectTransform*)> prepare;  // components the module needs
    std::function<float(tf::RectTransform*)> read;
    std::function<float(float)> expected;  // of the ratio
    float tolerance = 0;                    // beyond 3 % of the range (steep or stepped readings)
};

const std::vector<ModuleCase>& ModuleCases() {
    // Built once, on the first call. Rows that leave out the last value get a tolerance of 0, and
    // a null prepare means the module needs no extra component.
    static const std::vector<ModuleCase> cases = {
        {"scale", [] { return ScaleToTwo(); }, nullptr, [](tf::RectTransform* rt) { return rt->transform()->localScale().x; },
         [](float r) { return 1 + r; }},
        {"translate in from the right",
         [] {
             // The element starts 600 units to the right and ends at its own place, so at ratio
             // 0.25 it stands at 450.
             auto m = std::make_shared<AnimationTranslateModule>();
             m->_direction = AnimationTranslateModule::Direction::Right;
             return m;
         },
         nullptr, [](tf::RectTransform* rt) { return rt->anchoredPosition().x; }, [](float r) { return 600 * (1 - r); }},
        {"fade",
         [] {
             auto m = std::make_shared<AnimationFadeModule>();
             m->_useInitialAlphaAsTo = false;
             m->_to = 1;
             return m;
         },
         [](tf::RectTransform* rt) { rt->gameObject()->AddComponent<tf::CanvasGroup>(); },
         [](tf::RectTransform* rt) { return rt->gameObject()->GetComponent<tf::CanvasGroup>()->alpha; },
         [](float r) { return r; }},
        {"colour",
         [] {
             auto m = std::make_shared<AnimationColorModule>();
             m->_useInitialColorAsTo = false;
             return m;
         },
         [](tf::RectTransform* rt) { rt->gameObject()->AddComponent<tf::Image>(); },
         [](tf::RectTransform* rt) { return rt->gameObject()->GetComponent<tf::Image>()->color().r; },
         [](float r) { return r; }},
        {"spin",
         [] {
             // A quarter turn keeps the angle well below 360, so the Euler reading never wraps:
             // ratio 0.25 gives 22.5.
             auto m = std::make_shared<AnimationSpinModule>();
             m->_to = 90;
             return m;
         },
         nullptr, [](tf::RectTransform* rt) { return rt->transform()->localEulerAngles().z; }, [](float r) { return 90 * r; }},
        {"bounce",
         [] {
             // Squashing with amount 1 takes the y scale from 1 down to 0 as the linear curve
             // rises, so the reading is 1 - ratio.
             auto m = std::make_shared<AnimationBounceModule>();
             m->amount = 1;
             m->direction = AnimationBounceModule::Direction::SquashHorizontal;
             return m;
         },
         nullptr, [](tf::RectTransform* rt) { return rt->transform()->localScale().y; }, [](float r) { return 1 - r; }},
        {"swerve", [] { return std::make_shared<AnimationSwerveModule>(); }, nullptr,
         [](tf::RectTransform* rt) { return rt->anchoredPosition().x; },
         [](float r) { return 100 * std::cos(6.2831853f * r); }, 12},
        {"text appear", [] { return std::make_shared<AnimationTextAppearModule>(); },
         [](tf::RectTransform* rt) { rt->gameObject()->AddComponent<tf::Text>()->SetText("HELLO"); },
         [](tf::RectTransform* rt) { return static_cast<float>(rt->gameObject()->GetComponent<tf::Text>()->maxVisibleCharacters()); },
         [](float r) { return std::ceil(5 * r - 1e-4f); }, 1},
    };
    // The last row rounds up: ratio 0.25 of five letters is 1.25, so 2 are visible. The small
    // subtraction stops rounding noise just above a whole number from adding a letter, and at
    // ratio 1 the result is still 5.
    return cases;
}

TEST(Animation, EveryModuleUnderEveryPlayBackTypeOnRealTime) {
    // Ratios at 0.25 s, 0.75 s and 1.25 s of a 1 s linear animation. An iteration ends on the frame after
    // its last step and the next starts in that frame, so the second one is two frames behind the clock.
    const float second = 0.25f - 2.f / 60;
    // Sampled at 15, 45 and 75 frames. The second iteration has run 13 of its 15 frames by the
    // last sample, giving 13 / 60, about 0.217. Play-once simply holds its end pose there, and
    // ping-pong reads 0.75 first because its first pass goes from 1 to 0.
    const std::pair<PlayBack, std::array<float, 3>> types[] = {
        {PlayBack::PlayOnce, {0.25f, 0.75f, 1}},
        {PlayBack::Loop, {0.25f, 0.75f, second}},
        {PlayBack::PingPong, {0.75f, 0.25f, second}},  // the first iteration runs backwards
    };
    for (const ModuleCase& c : ModuleCases()) {
        for (const auto& [type, ratios] : types) {
            // A new engine for each combination, so that no looping animation from the previous
            // one is still registered.
            Paused rig;
            tf::RectTransform* rt = rig.Element();
            if (c.prepare) c.prepare(rt);
            auto settings = Settings(c.make(), type);
            int ended = 0;
            AnimationService::Instance()->Play(rt, settings.get(), [&] { ++ended; });
            // Frames to run before each sample, not totals: they add up to 15, 45 and 75.
            const int frames[] = {15, 30, 30};
            for (int i = 0; i < 3; ++i) {
                rig.runner.RunFrames(frames[i]);
                const float expected = c.expected(ratios[static_cast<std::size_t>(i)]);
                // The range is taken between the two end values, with a floor of 1. Translate
                // spans 600 and gets 18 units. Swerve starts and ends at 100, so its range is 0,
                // the floor gives 0.03, and its own 12 does the work.
                const float tolerance = c.tolerance + 0.03f * std::max(1.f, std::abs(c.expected(1) - c.expected(0)));
                EXPECT_NEAR(c.read(rt), expected, tolerance) << c.name << " type " << static_cast<int>(type) << " sample " << i;
            }
            // Play-once ends and leaves the registry; loops call back once, after the second iteration starts.
            EXPECT_EQ(ended, 1) << c.name;
            EXPECT_EQ(AnimationService::Instance()->IsAnimated(rt), type != PlayBack::PlayOnce) << c.name;
        }
    }
}

TEST(Animation, ANewAnimationSnapsTheOldOneToItsEndPoseFirst) {
    Paused rig;
    tf::RectTransform* rt = rig.Element();
    auto grow = Settings(ScaleToTwo());
    auto bounce = std::make_shared<AnimationBounceModule>();
    bounce->amount = 1;
    auto swell = Settings(bounce);
    int firstEnded = 0, secondEnded = 0;
    auto* service = AnimationService::Instance();
    // The returned instance is kept so that its Stopped event can be watched.
    auto first = service->Play(rt, grow.get(), [&] { ++firstEnded; });
    int stopped = 0;
    first->Stopped.Add([&] { ++stopped; });
    rig.runner.RunFrames(30);
    EXPECT_NEAR(rt->transform()->localScale().x, 1.5f, 0.03f);
    // Starting the second animation stops the first inside this call: the scale jumps from about
    // 1.5 to its end value 2, Stopped fires once, and the first end callback is never called.
    auto second = service->Play(rt, swell.get(), [&] { ++secondEnded; });
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(second->InitialState()._localScale, tf::Vector3(2, 2, 2));  // captured from the end pose
    // Ten frames more than the one second needed, which leaves room for the frame in which the
    // animation ends.
    rig.runner.RunFrames(70);
    EXPECT_EQ(firstEnded, 0);
    EXPECT_EQ(secondEnded, 1);
    // The bounce adds its amount to the captured scale, so 2 becomes 3; multiplying by 1 + amount
    // would have given 4.
    EXPECT_NEAR(rt->transform()->localScale().x, 3, 1e-4f);
    EXPECT_FALSE(service->IsAnimated(rt));

    // Restoring puts back what the instance recorded.
    auto third = service->Play(rt, grow.get(), nullptr);
    rig.runner.RunFrames(10);
    // The true argument asks for the recorded state. The result is 3, the scale before this
    // animation, and neither its start value 1 nor its end value 2.
    third->Stop(true);
    EXPECT_EQ(rt->transform()->localScale(), tf::Vector3(3, 3, 3));
}

TEST(Animation, ZeroDurationDelaysStopsAndWarnings) {
    tf::LogCapture log;
    Paused rig;
    auto* service = AnimationService::Instance();
    EXPECT_EQ(service->gameObject()->name(), "[Animation Service]");
    tf::RectTransform* rt = rig.Element();
    // With a duration of 0 the end pose, the callback and the removal from the registry all happen
    // within Play, without a frame.
    auto instant = Settings(ScaleToTwo(), PlayBack::PlayOnce, 0);
    int ended = 0;
    service->Play(rt, instant.get(), [&] { ++ended; });
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(rt->transform()->localScale().x, 2);
    EXPECT_FALSE(service->IsAnimated(rt));

    // A delay shows the start pose at once and waits on real time, the game being paused.
    auto delayed = Settings(ScaleToTwo());
    // Half a second is 30 frames, so after 29 the start pose still holds exactly. After 31 more,
    // 60 frames have passed, of which 30 were animated, giving 1.5. The scale was 2 before, so the
    // 1 seen right after Play comes from the start pose.
    delayed->_delay = 0.5f;
    service->Play(rt, delayed.get(), nullptr);
    EXPECT_EQ(rt->transform()->localScale().x, 1);
    rig.runner.RunFrames(29);
    EXPECT_EQ(rt->transform()->localScale().x, 1);
    rig.runner.RunFrames(31);
    EXPECT_NEAR(rt->transform()->localScale().x, 1.5f, 0.04f);

    // A ping-pong starts from its end pose; a stop lands on the end pose too.
    auto pingPong = Settings(ScaleToTwo(), PlayBack::PingPong);
    service->Play(rt, pingPong.get(), nullptr);
    EXPECT_EQ(rt->transform()->localScale().x, 2);
    // Stops partway through the first pass, so the 2 read after Stop is the end pose and not just
    // the scale of the current frame.
    rig.runner.RunFrames(20);
    service->Stop(rt);
    EXPECT_EQ(rt->transform()->localScale().x, 2);
    EXPECT_FALSE(service->IsAnimated(rt));

    EXPECT_EQ(service->Play(nullptr, pingPong.get(), nullptr), nullptr);
    EXPECT_EQ(service->Play(rt, nullptr, nullptr), nullptr);
    // The explicit vector type selects the overload that takes a list. An empty list is refused
    // like a null setting, with a null result and a warning of its own.
    EXPECT_EQ(service->Play(rt, std::vector<AnimationSettings*>{}, nullptr), nullptr);
    EXPECT_TRUE(log.Contains(tf::LogLevel::Warning, "Trying to animate a null RectTransform..."));
    EXPECT_TRUE(log.Contains(tf::LogLevel::Warning, "Trying to play a null AnimationSetting..."));
    EXPECT_TRUE(log.Contains(tf::LogLevel::Warning, "Trying to play a null AnimationSetting sequence..."));
}

TEST(Animation, DispatchSequenceAndInitialAlpha) {
    Paused rig;
    tf::RectTransform* a = rig.Element("A");
    tf::RectTransform* b = rig.Element("B");
    tf::RectTransform* c = rig.Element("C");
    auto grow = Settings(ScaleToTwo(), PlayBack::PlayOnce, 0.2f);
    auto loop = Settings(ScaleToTwo(), PlayBack::Loop, 0.2f);
    // Targets and settings are paired by position: A grows, B loops, and C has no setting left, so
    // it stays unanimated and only two instances come back.
    EXPECT_EQ(AnimationExtends::PlayAnimationDispatch({a, b, c}, {grow.get(), loop.get()}).size(), 2u);
    EXPECT_FALSE(AnimationService::Instance()->IsAnimated(c));
    EXPECT_EQ(AnimationService::Instance()->InstancesPlayingSetting(loop.get()).size(), 1u);

    // Three steps, a loop among them, and one callback after the last.
    int ended = 0;
    // The loop would never end by itself, but its callback after one full iteration lets the
    // sequence move on to the third step. Three steps of 0.2 s need about 36 frames, so 60 leave a
    // margin.
    AnimationExtends::PlayAnimationSequence(c, {grow.get(), loop.get(), grow.get()}, [&] { ++ended; });
    rig.runner.RunFrames(60);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(AnimationService::Instance()->IsAnimated(c));

    // A fade to the authored alpha, on a curve that overshoots, never goes past it.
    c->gameObject()->AddComponent<tf::CanvasGroup>()->alpha = 0.8f;
    auto fade = Settings(std::make_shared<AnimationFadeModule>());
    // The curve peaks at 1.3 halfway, which is where the sample after 30 frames falls. Unlimited,
    // the alpha would be 0.8 * 1.3 = 1.04; the expected value is 0.8.
    fade->_curve = tf::AnimationCurve{{0, 0}, {0.5f, 1.3f}, {1, 1}};
    AnimationService::Instance()->Play(c, fade.get(), nullptr);
    EXPECT_FLOAT_EQ(c->gameObject()->GetComponent<tf::CanvasGroup>()->alpha, 0);
    rig.runner.RunFrames(30);
    EXPECT_FLOAT_EQ(c->gameObject()->GetComponent<tf::CanvasGroup>()->alpha, 0.8f);
}

TEST(Animation, ServiceFadesAndDelayedActions) {
    // A plain runner rather than Paused, because the delayed action at the end needs game time to
    // pass.
    tf::EngineRunner runner;
    tf::GameObject* g = tf::GameObject::Create("Group");
    auto* group = g->AddComponent<tf::CanvasGroup>();
    auto* service = AnimationService::Instance();
    int faded = 0, acted = 0;
    service->FadeOut(group, 1, [&] { ++faded; });
    runner.RunFrames(30);
    // Comes halfway through the fade-out. The alpha drops to 0 at once and does not continue from
    // its current value, and only this second callback is counted.
    service->FadeIn(group, 0.5f, [&] { ++faded; });  // replaces the fade-out, whose callback is dropped
    EXPECT_FLOAT_EQ(group->alpha, 0);
    runner.RunFrames(40);
    EXPECT_EQ(faded, 1);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    AnimationService::ActionIn([&] { ++acted; }, 0.5f);
    // Paused after the action was scheduled: 60 frames of real time bring it no closer. Once the
    // scale is back to 1 its half second takes 30 frames, and the 31st is a margin.
    tf::Time::SetTimeScale(0);
    runner.RunFrames(60);
    EXPECT_EQ(acted, 0);  // game time
    tf::Time::SetTimeScale(1);
    runner.RunFrames(31);
    EXPECT_EQ(acted, 1);
}

TEST(AnimationLiteral, PingPongForeverPauseAndScaleFromTheCurrentPose) {
    Paused rig;
    std::vector<float> values;
    int ended = 0;
    auto literal = std::make_shared<AnimationLiteral>(1.f, [&](float p) { values.push_back(p); }, PlayBack::PingPong);
    literal->Play([&] { ++ended; });
    rig.runner.RunFrames(240);
    EXPECT_EQ(ended, 0);
    // Unlike the service's ping-pong, the literal rises first: one second up puts the peak near
    // sample 60, and one second down brings it close to 0 near sample 120. The end callback has
    // not come after four seconds, as this playback goes on until it is stopped.
    const float peak = *std::max_element(values.begin() + 30, values.begin() + 90);
    EXPECT_GT(peak, 0.97f);
    EXPECT_LT(values[115], 0.2f);  // falling back
    literal->Pause();
    // Comparing the last value works whether a paused literal repeats its value or reports
    // nothing.
    const float held = values.back();
    rig.runner.RunFrames(30);
    EXPECT_FLOAT_EQ(values.back(), held);
    literal->Resume();
    rig.runner.RunFrames(2);
    EXPECT_NE(values.back(), held);
    // Stopping does not call the end callback: the counter is shared with the scale animation
    // below and is still expected to be 1 there.
    literal->Stop();
    EXPECT_FALSE(literal->IsPlaying());

    tf::RectTransform* rt = rig.Element();
    rt->transform()->SetLocalScale({3, 3, 3});
    // Takes only a target, so the start is the current scale: from 3 to 2, halfway is 2.5. The
    // further 31 frames make 61, one past the full second.
    auto grow = AnimationLiteral::Scale(rt->transform(), {2, 2, 2}, 1, tf::AnimationCurve::Linear(0, 0, 1, 1));
    grow->Play([&] { ++ended; });
    EXPECT_EQ(rt->transform()->localScale().x, 3);
    rig.runner.RunFrames(30);
    EXPECT_NEAR(rt->transform()->localScale().x, 2.5f, 0.03f);
    rig.runner.RunFrames(31);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(rt->transform()->localScale().x, 2);
}

}  // namespace
