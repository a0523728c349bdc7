/*
 * Checks that a touch session written by InputRecorder comes back unchanged through InputReplayer.
 * Scripted touches drive a first engine while the recorder watches; the resulting JSON is parsed,
 * installed as the input source of a second engine, and the two per-frame logs are compared. Frame
 * times make the same trip through a replay clock. The rest pins down the file itself: its exact
 * text, the reason given for each malformed input, and the warning for a different screen size. A
 * replay is loaded first and installed only once an engine is running.
 */
#include "engine/app/EngineRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputReplayer.h"
#include "engine/input/ScriptedTouches.h"
#include "engine/platform/Application.h"
#include "tests/engine/input/TouchLog.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tf {
namespace {

using test::TouchLog;

// Reads the whole file into a string; a file that cannot be opened yields an empty one, because
// the stream iterator is then at its end from the start.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A session with every kind of touch: a drag with odd positions, a tap inside one frame, two fingers,
// a cancel, and the same finger id reused at once.
void ScriptSession(ScriptedTouches& s) {
    // Values such as 433.3 have no exact binary form, so the replay matches only if the file keeps
    // enough digits to restore the same float.
    s.At(2).Drag(0, {100.25f, 200.125f}, {433.3f, 207.7f}, 7);
    s.At(15).Down(0, {1, 2}).Up(0, {3, 4});
    s.At(20).Down(0, {500, 500}).Down(1, {600, 600});
    s.At(22).Move(1, {610, 590.5f}).Cancel(0);
    s.At(25).Up(1).Down(1, {1, 1});
    s.At(27).Up(1);
}

TEST(InputRecording, ReplayRepeatsTheRecordedSessionFrameForFrame) {
    // These outlive the first engine. The file travels as text, and the second run writes its own
    // copy before loading it.
    std::string file;
    std::vector<std::string> recorded;
    {
        EngineRunner runner;
        const std::string path = Application::persistentDataPath() + "/session.json";
        // The log's hook holds a pointer to the log, so the log has to stay alive for as long as
        // the runner runs frames.
        TouchLog log(runner);
        InputRecorder recorder(path);
        // Input takes ownership of the source; SetSource hands back a pointer through which the
        // script is filled in before the first frame.
        ScriptSession(*Input::SetSource(std::make_unique<ScriptedTouches>()));
        runner.RunFrames(40);
        // Saved explicitly, because the text is read below while the recorder is still alive and
        // its destructor has not yet written anything.
        ASSERT_TRUE(recorder.Save());
        recorded = log.frames;
        file = ReadFile(path);
    }
    EngineRunner runner;  // a new run, as a bug report would be replayed
    const std::string path = Application::persistentDataPath() + "/report.json";
    std::ofstream(path) << file;
    TouchLog log(runner);
    InputReplayer replay;
    ASSERT_TRUE(replay.Load(path)) << replay.error();
    // The last scripted touch is on frame 27, yet all 40 frames count: the recording keeps the
    // idle tail too.
    EXPECT_EQ(replay.recording().frames, 40);
    ScriptedTouches* source = replay.Install();
    ASSERT_NE(source, nullptr);
    runner.RunFrames(40);
    // Each entry holds finger, phase, position and delta for one frame, so a touch that slips by a
    // single frame already fails.
    EXPECT_EQ(log.frames, recorded);
    EXPECT_TRUE(source->finished());
}

TEST(InputRecording, FileIsSmallOneLinePerChangedFrame) {
    EngineRunner runner;
    const std::string path = Application::persistentDataPath() + "/tap.json";
    {
        // The inner block ends the recorder while the engine lives on, so the file is complete
        // when it is read below.
        InputRecorder recorder(path);
        Input::SetSource(std::make_unique<ScriptedTouches>())->At(1).Tap(0, {540, 960}, 30);
        runner.RunFrames(60);
    }  // saved on destruction
    // Sixty equal frame times collapse into one [seconds, frames] pair, and the long decimal is
    // the float 1/60 written out as a double. The tap begins on frame 1 and ends on 1 + 30 = 31;
    // the frames between, with the finger held still, add no line.
    EXPECT_EQ(ReadFile(path),
              "{\"format\":\"tileforge-input\",\"version\":1,\"screen\":[1080,1920],\"frames\":60,"
              "\"deltaTimes\":[[0.01666666753590107,60]],\"touches\":[\n"
              "[1,[[0,\"began\",540.0,960.0]]],\n"
              "[31,[[0,\"ended\",540.0,960.0]]]\n"
              "]}\n");
}

TEST(InputRecording, ReplayClockRepeatsRealFrameTimesBitForBit) {
    std::vector<float> deltas;
    std::vector<double> times;
    InputRecording recording;
    {
        EngineConfig config;
        // The real clock gives uneven frame times; with the fixed step every delta would be equal
        // and a mix-up of their order would go unseen.
        config.realClock = true;
        EngineRunner runner(config);
        InputRecorder recorder(Application::persistentDataPath() + "/clock.json");
        runner.loop().hooks().update.Add([&] {
            deltas.push_back(Time::unscaledDeltaTime());
            times.push_back(Time::timeAsDouble());
        });
        runner.RunFrames(30);
        // Taken from memory rather than from the saved file; ToJson and Parse below still put it
        // through the text form.
        recording = recorder.recording();
        recorder.Stop();
    }
    {
        InputReplayer replay;
        ASSERT_TRUE(replay.Parse(recording.ToJson())) << replay.error();
        EngineLoop replayLoop(replay.MakeClock(0.5));
        std::vector<float> replayed;
        std::vector<double> replayedTimes;
        replayLoop.hooks().update.Add([&] {
            replayed.push_back(Time::unscaledDeltaTime());
            replayedTimes.push_back(Time::timeAsDouble());
        });
        // One frame more than was recorded, to see what the clock does once the recording runs
        // out. That extra entry is popped before the comparison.
        for (int i = 0; i < 31; ++i) replayLoop.Frame();
        ASSERT_EQ(replayed.size(), 31u);
        EXPECT_EQ(replayed[30], 1.f / 3.f);  // after the recording: the fallback step, clamped by the loop
        replayed.pop_back();
        replayedTimes.pop_back();
        // Exact equality on purpose: a delta off by one bit would add up over a long replay and
        // move the times away from the recorded ones.
        EXPECT_EQ(replayed, deltas);
        EXPECT_EQ(replayedTimes, times);
    }
}

TEST(InputRecording, MalformedFilesAreRejectedWithAReason) {
    // A valid beginning that stops after a comma, so that a case only appends the member it
    // breaks. With 5 frames the legal indices are 0 to 4.
    const std::string head = R"({"format":"tileforge-input","version":1,"screen":[10,10],"frames":5,)";
    struct Case {
        std::string text;
        std::string error;
    };
    // Most cases break one rule. The one with frame 9 breaks two, a late frame and a touch of
    // three items, and fixes that the frame is reported first. Version 4294967297 is 2^32 + 1,
    // which would pass as 1 if cut to 32 bits; 5.6e64 and 1e300 are valid doubles but too large
    // for a float.
    const std::vector<Case> cases = {
        {"{not json", "not valid JSON"},
        {R"({"format":"other"})", "not an input recording (\"format\" must be \"tileforge-input\")"},
        {R"({"format":"tileforge-input","version":2})", "unsupported version (this build reads version 1)"},
        {R"({"format":"tileforge-input","version":1,"screen":[0,5],"frames":1,"touches":[]})",
         "\"screen\" must be [width, height] in pixels"},
        {R"({"format":"tileforge-input","version":1,"screen":[10,10],"frames":-1,"touches":[]})",
         "\"frames\" must be a frame count"},
        {head + R"("deltaTimes":[[0.1]],"touches":[]})", "\"deltaTimes\" must be a list of [seconds, frames]"},
        {head + R"("deltaTimes":[[5.6e64,1]],"touches":[]})", "\"deltaTimes\" must be a list of [seconds, frames]"},
        {head + R"("touches":{}})", "\"touches\" must be a list of [frame, [[finger, phase, x, y], ...]]"},
        {head + R"("touches":[[2,[]],[1,[]]]})", "frame 1 is out of order or beyond the 5 recorded frames"},
        {head + R"("touches":[[5,[]]]})", "frame 5 is out of order or beyond the 5 recorded frames"},
        {head + R"("touches":[[1,[[0,"began",1]]]]})", "frame 1: a touch must be [finger, phase, x, y]"},
        {head + R"("touches":[[1,[[-1,"began",1,1]]]]})", "frame 1: a touch must be [finger, phase, x, y]"},
        {head + R"("touches":[[1,[[0,"stationary",1,1]]]]})", "frame 1: unknown touch phase \"stationary\""},
        {head + R"("touches":[[1,[[0,"pressed",1,1]]]]})", "frame 1: unknown touch phase \"pressed\""},
        // Integers that do not fit are refused, never wrapped (2^40+5 is not 5, 2^32 is not finger 0).
        {R"({"format":"tileforge-input","version":4294967297,"screen":[10,10],"frames":5,"touches":[]})",
         "unsupported version (this build reads version 1)"},
        {R"({"format":"tileforge-input","version":1,"screen":[1099511627781,10],"frames":5,"touches":[]})",
         "\"screen\" must be [width, height] in pixels"},
        {R"({"format":"tileforge-input","version":1,"screen":[10,10],"frames":18446744073709551615,"touches":[]})",
         "\"frames\" must be a frame count"},
        {head + R"("touches":[[1,[[4294967296,"began",1,1]]]]})", "frame 1: finger 4294967296 is out of range"},
        {head + R"("touches":[[1,[[0,"began",1,1]]],[1099511627781,[]]]})",
         "frame 1099511627781 is out of order or beyond the 5 recorded frames"},
        {head + R"("touches":[[1,[[0,"began",1,1e300]]]]})", "frame 1: a touch must be [finger, phase, x, y]"},
        {head + R"("touches":[[1,[)" + [] {
             // Builds fingers 0 to 10, eleven touches and so one over the limit; exactly ten are
             // accepted further down.
             std::string fingers;
             for (int i = 0; i < 11; ++i) fingers += (i ? "," : "") + std::string("[") + std::to_string(i) + R"(,"began",1,1])";
             return fingers;
         }() + "]]]}",
         "frame 1: more than 10 touches (no screen delivers more)"},
        {head + R"("touches":[[9,[[0,"began",1]]]]})", "frame 9 is out of order or beyond the 5 recorded frames"},
        {std::string(100, '[') + std::string(100, ']'), "nested too deeply to be an input recording"},
        // The members may come in any order; the checks do not.
        {R"({"touches":[[7,[]]],"frames":5,"screen":[10,10],"version":1,"format":"tileforge-input"})",
         "frame 7 is out of order or beyond the 5 recorded frames"},
    };
    for (const Case& c : cases) {
        // A new replayer for each case, so that no error text can be left over from the one
        // before.
        InputReplayer replay;
        EXPECT_FALSE(replay.Parse(c.text)) << c.text;
        EXPECT_EQ(replay.error(), c.error) << c.text;
    }
    InputReplayer ten;
    std::string fingers;
    for (int i = 0; i < 10; ++i) fingers += (i ? "," : "") + std::string("[") + std::to_string(i) + R"(,"began",1,2])";
    // The accepting side of the limit, with the members in reverse order and an unknown "extra"
    // member, which is ignored. The unequal coordinates 1 and 2 would expose swapped axes.
    ASSERT_TRUE(ten.Parse(R"({"touches":[[4,[)" + fingers + R"(]]],"frames":5,"screen":[10,10],"version":1,"format":"tileforge-input","extra":[[{}]]})"))
        << ten.error();
    ASSERT_EQ(ten.recording().touchFrames.size(), 1u);
    EXPECT_EQ(ten.recording().touchFrames[0].touches.size(), 10u);
    EXPECT_EQ(ten.recording().touchFrames[0].touches[9].fingerId, 9);
    EXPECT_EQ(ten.recording().touchFrames[0].touches[9].position, Vector2(1, 2));
    InputReplayer missing;
    EXPECT_FALSE(missing.Load("no/such/recording.json"));
    EXPECT_EQ(missing.error(), "[Input] cannot read the input recording no/such/recording.json");
}

TEST(InputRecording, ReplayOnAnotherScreenSizeWarns) {
    InputReplayer replay;
    ASSERT_TRUE(replay.Parse(R"({"format":"tileforge-input","version":1,"screen":[540,960],"frames":0,"touches":[]})"));
    EngineRunner runner;
    LogCapture logs;
    // A different screen size only warns: the replay is still installed and a source comes back.
    EXPECT_NE(replay.Install(), nullptr);
    EXPECT_TRUE(logs.Contains(LogLevel::Warning,
                              "[Input] the input was recorded on a 540x960 screen, this one is 1080x1920; touches "
                              "will land elsewhere"));
}

}  // namespace
}  // namespace tf
