// CoroutineService: delays in game time, next-frame and condition waits, stopping, and life after quit.
#include "MorvalenTools/core/CoroutineService.h"

#include "engine/app/EngineRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <vector>

namespace CoroutineServiceTests {

// GoogleTest builds a new fixture for each test, so each one starts with its own engine run and an
// empty log. Members are destroyed in reverse order: the capture goes before the runner.
class CoroutineServiceTest : public ::testing::Test {
protected:
    tf::EngineRunner runner;
    tf::LogCapture log;
};

TEST_F(CoroutineServiceTest, FirstUseCreatesAPersistentServiceThatSurvivesASceneChange) {
    // No service may exist yet; otherwise the test could not show that the Delay call below is
    // what creates it.
    EXPECT_TRUE(tf::FindObjectsOfType<CoroutineService>().empty());
    tf::Scene* first = tf::SceneManager::GetActiveScene();
    int calls = 0;
    CoroutineService::Delay(0.5f, [&] { ++calls; });

    tf::GameObject* go = tf::GameObject::Find("CoroutineService");
    ASSERT_NE(go, nullptr);
    EXPECT_NE(go->GetComponent<CoroutineService>(), nullptr);
    EXPECT_EQ(go->scene(), tf::SceneManager::dontDestroyOnLoadScene());

    // The new scene is made active before the old one is unloaded, so there is an active scene
    // throughout. The 0.5 s delay is still pending here, and 0.6 s of frames afterwards must
    // complete it.
    tf::SceneManager::SetActiveScene(tf::SceneManager::CreateScene("Level"));
    tf::SceneManager::UnloadSceneImmediate(first);
    runner.RunFor(0.6f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(tf::FindObjectsOfType<CoroutineService>().size(), 1u);
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(CoroutineServiceTest, DelayCountsGameTime) {
    int calls = 0;
    CoroutineService::Delay(2.f, [&] { ++calls; });
    // 1.9 s falls short of the 2 s delay. The next 0.15 s brings the total to 2.05 s, more than
    // one frame of 1/60 s past the deadline, so frame rounding cannot decide the result.
    runner.RunFor(1.9f);
    EXPECT_EQ(calls, 0);
    runner.RunFor(0.15f);
    EXPECT_EQ(calls, 1);
    runner.RunFor(3.f);
    EXPECT_EQ(calls, 1);
}

TEST_F(CoroutineServiceTest, DelayNeverEndsWhileTheTimeScaleIsZero) {
    int calls = 0;
    tf::Time::SetTimeScale(0);
    CoroutineService::Delay(2.f, [&] { ++calls; });
    runner.RunFrames(600);  // ten seconds of real time
    EXPECT_EQ(calls, 0);
    // None of the ten seconds counted, so the full 2 s still lie ahead and 2.05 s are needed from
    // here.
    tf::Time::SetTimeScale(1);
    runner.RunFor(2.05f);
    EXPECT_EQ(calls, 1);
}

TEST_F(CoroutineServiceTest, ShortWaitsNeverCallTheActionAtOnce) {
    struct Case {
        const char* what;
        std::function<void(std::function<void()>)> start;
    };
    // Generic lambdas give the four calls one signature, so a single loop can check them. A
    // negative delay and a condition that is already true follow the same rule as a zero delay.
    const std::vector<Case> cases = {
        {"Delay(0)", [](auto a) { CoroutineService::Delay(0, std::move(a)); }},
        {"Delay(-1)", [](auto a) { CoroutineService::Delay(-1, std::move(a)); }},
        {"DelayOneFrame", [](auto a) { CoroutineService::DelayOneFrame(std::move(a)); }},
        {"DelayUntilCondition(true)", [](auto a) { CoroutineService::DelayUntilCondition([] { return true; }, std::move(a)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int calls = 0;
        c.start([&] { ++calls; });
        // This check comes before any frame: an action run inside the call itself would already
        // have made the count 1.
        EXPECT_EQ(calls, 0);
        runner.Frame();
        EXPECT_EQ(calls, 1);
        runner.RunFrames(3);
        EXPECT_EQ(calls, 1);
    }
}

// Asks for a zero delay from its Update, as gameplay code does.
class DelaysInUpdate : public tf::Behaviour {
public:
    // The test sets this after AddComponent and before the first frame; the delayed action
    // dereferences it.
    int* calls = nullptr;
    int askedOnFrame = -1;
    int calledOnFrame = -1;
    void Update() override {
        // -1 means not asked yet, so just the first Update starts a delay and later frames leave
        // both frame numbers alone.
        if (askedOnFrame >= 0) return;
        askedOnFrame = tf::Time::frameCount();
        // The action captures this, so the component has to be alive when the delay ends.
        CoroutineService::Delay(0, [this] {
            ++*calls;
            calledOnFrame = tf::Time::frameCount();
        });
    }
};

TEST_F(CoroutineServiceTest, AZeroDelayAskedDuringUpdateRunsOnTheNextFrame) {
    int calls = 0;
    auto* b = tf::GameObject::Create("Asker")->AddComponent<DelaysInUpdate>();
    b->calls = &calls;
    // Update asks for the delay within this frame, and the action must not slip into the same
    // frame.
    runner.Frame();
    EXPECT_EQ(calls, 0);
    runner.Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(b->calledOnFrame, b->askedOnFrame + 1);
}

TEST_F(CoroutineServiceTest, DelayUntilConditionChecksOncePerFrameUntilTrue) {
    int checks = 0, calls = 0;
    bool ready = false;
    CoroutineService::DelayUntilCondition([&] { ++checks; return ready; }, [&] { ++calls; });
    // Making the call does not evaluate the condition; the first check belongs to the next frame.
    EXPECT_EQ(checks, 0);
    runner.RunFrames(4);
    EXPECT_EQ(checks, 4);
    ready = true;
    // The fifth check returns true and the action runs in that same frame. The count then stays at
    // 5, so a finished wait no longer polls.
    runner.Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(checks, 5);
    runner.RunFrames(2);
    EXPECT_EQ(checks, 5);
}

TEST_F(CoroutineServiceTest, StopAndStopAllPreventTheActions) {
    int a = 0, b = 0, c = 0;
    tf::RoutineHandle h = CoroutineService::Delay(1.f, [&] { ++a; });
    CoroutineService::Delay(1.f, [&] { ++b; });
    EXPECT_TRUE(h);
    runner.RunFor(0.5f);
    // Stopped halfway, at 0.5 s. By 1.5 s the other delay has passed its 1 s and run, which shows
    // that Stop affects the routine of its handle and not its neighbour.
    CoroutineService::Stop(h);
    runner.RunFor(1.f);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);

    CoroutineService::DelayOneFrame([&] { ++c; });
    CoroutineService::DelayUntilCondition([] { return true; }, [&] { ++c; });
    // Both waits would end on the next frame, so StopAll has to come before any frame is run.
    CoroutineService::StopAll();
    runner.RunFrames(3);
    EXPECT_EQ(c, 0);
    EXPECT_TRUE(log.entries().empty());
}

// Unlike Delay, StopAll does not bring a service into being just to find nothing to stop.
TEST_F(CoroutineServiceTest, StopAllWithoutAServiceCreatesNothing) {
    CoroutineService::StopAll();
    EXPECT_TRUE(tf::FindObjectsOfType<CoroutineService>().empty());
}

// The routine writes through the pointer after each wait, so the counter must outlive it. With
// upTo 3 it counts 1 at once, then 2 and 3 on the following two frames, and ends.
tf::Routine CountFrames(int* frames, int upTo) {
    ++*frames;  // runs at once, up to the first wait
    while (*frames < upTo) {
        co_await tf::Wait::NextFrame();
        ++*frames;
    }
}

TEST_F(CoroutineServiceTest, StartRunsARoutineAtOnceUpToItsFirstWait) {
    int frames = 0;
    tf::RoutineHandle h = CoroutineService::Start(CountFrames(&frames, 3));
    EXPECT_EQ(frames, 1);
    EXPECT_TRUE(tf::Routines::IsRunning(h));
    runner.RunFrames(5);
    EXPECT_EQ(frames, 3);
    EXPECT_FALSE(tf::Routines::IsRunning(h));
}

TEST_F(CoroutineServiceTest, DestroyingTheServiceStopsItsRoutinesAndASecondServiceIsRemoved) {
    int calls = 0;
    CoroutineService::Delay(1.f, [&] { ++calls; });
    CoroutineService* service = CoroutineService::Instance();

    // The Ref turns false once its object is destroyed. One frame later the whole object is gone,
    // not just the second service on it.
    tf::Ref<tf::GameObject> duplicate = tf::GameObject::Create("Another");
    duplicate->AddComponent<CoroutineService>();
    runner.Frame();
    EXPECT_FALSE(duplicate);
    EXPECT_EQ(CoroutineService::Instance(), service);

    tf::Destroy(service->gameObject());
    // 1.5 s is well past the 1 s delay, so the routine would have run by now had it outlived its
    // service.
    runner.RunFor(1.5f);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(tf::FindObjectsOfType<CoroutineService>().empty());

    CoroutineService::Delay(0.1f, [&] { ++calls; });  // a new service on demand
    runner.RunFor(0.2f);
    EXPECT_EQ(calls, 1);
}

TEST_F(CoroutineServiceTest, AfterQuitWithNoServiceTheOperationsReportIt) {
    runner.InjectQuit();
    int calls = 0;
    // With quit under way and no service left to use, Delay creates none and returns an empty
    // handle.
    tf::RoutineHandle h = CoroutineService::Delay(0.1f, [&] { ++calls; });
    EXPECT_FALSE(h);
    CoroutineService::Stop(tf::RoutineHandle{42});
    CoroutineService::StopAll();
    runner.RunFor(0.5f);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(tf::FindObjectsOfType<CoroutineService>().empty());
    // Three operations were tried above, and exactly two errors are expected.
    EXPECT_EQ(log.Texts(tf::LogLevel::Error), (std::vector<std::string>{"Instance do not exists", "Instance do not exists"}));
}

TEST_F(CoroutineServiceTest, AfterQuitAnExistingServiceStillRuns) {
    // This has to come before InjectQuit, because a service is no longer created on demand
    // afterwards.
    CoroutineService::DelayOneFrame({});  // creates the service; an empty action is allowed
    runner.InjectQuit();
    int calls = 0;
    EXPECT_TRUE(CoroutineService::Delay(0.1f, [&] { ++calls; }));
    runner.RunFor(0.2f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.entries().empty());
}

}  // namespace CoroutineServiceTests
