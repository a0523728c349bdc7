// Sound players on the null device of a headless run: playing, ending, looping, pausing, pitch,
// distance, volume, focus, and the audio log.
#include "engine/app/EngineRunner.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace tf::test {
namespace {

// A silent mono clip of `seconds` at 1 kHz.
std::shared_ptr<AudioClip> Clip(const char* name, float seconds) {
    // One sample per millisecond: 0.25 s gives 250 zeros.
    return AudioClip::Create(name, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 1000), 0), 1, 1000);
}

// Each test gets its own engine and steps it by hand, so durations are checked as frame counts:
// seconds times 60.
class AudioSourceTest : public ::testing::Test {
protected:
    // Play-on-awake is off unless asked for, so a test decides in which frame a sound starts.
    AudioSource* Source(std::shared_ptr<AudioClip> clip, bool playOnAwake = false) {
        GameObject* g = GameObject::Create("Speaker");
        auto* s = g->AddComponent<AudioSource>();
        s->SetPlayOnAwake(playOnAwake);
        s->SetClip(std::move(clip));
        return s;
    }
    // Frames run until the source stops, at most `max`.
    int FramesUntilStopped(AudioSource* s, int max = 600) {
        // Counts from 1, so the frame in which the sound stops is included.
        for (int i = 1; i <= max; ++i) {
            runner.Frame();
            if (!s->isPlaying()) return i;
        }
        // Still playing after `max` frames; -1 matches no expected count.
        return -1;
    }
    EngineRunner runner;  // 1/60 s frames
    // Must stay below `runner`: members are initialized in declaration order, and the instance is
    // fetched once the engine is built.
    AudioSystem& audio = *AudioSystem::Instance();
};

TEST_F(AudioSourceTest, HeadlessRunsPlayOnTheNullDevice) {
    EXPECT_TRUE(audio.device().isNull());
    EXPECT_STREQ(audio.device().name(), "null");
}

TEST_F(AudioSourceTest, ASoundPlaysForItsLengthTimesItsPitchAndIsReportedOnceWhenItEnds) {
    AudioSource* s = Source(Clip("Half", 0.5f));
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(FramesUntilStopped(s), 30);
    ASSERT_EQ(audio.finished().size(), 1u);
    EXPECT_EQ(audio.finished()[0], s->voiceId());
    // The ending was reported in the last frame run; one more frame must empty the list.
    runner.Frame();
    EXPECT_TRUE(audio.finished().empty()) << "the list holds one frame's endings";

    // Double pitch uses up the half-second clip in 0.25 s, which is 15 frames.
    s->SetPitch(2);
    s->Play();
    EXPECT_EQ(FramesUntilStopped(s), 15);
}

TEST_F(AudioSourceTest, LoopingPausingAndStopping) {
    AudioSource* s = Source(Clip("Loop", 0.25f));
    s->SetLoop(true);
    s->Play();
    // 66 frames are 1.1 s: four rounds of 0.25 s and 0.1 s into the fifth, since time() is the
    // position within the clip.
    runner.RunFrames(66);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.1f, 0.002f) << "four rounds of a quarter second, and a bit";

    // With looping off, 0.15 s of the clip is left, the 9 frames counted after UnPause.
    s->SetLoop(false);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    const float at = s->time();
    // Two seconds, far more than the 0.15 s left, so a pause that let time run on would show.
    runner.RunFrames(120);
    EXPECT_TRUE(s->isPaused()) << "a paused sound never ends";
    EXPECT_FLOAT_EQ(s->time(), at);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(FramesUntilStopped(s), 9) << "it goes on where it was";

    s->Play();
    // This frame also clears the ending reported by the previous play, so the one entry checked
    // below belongs to Stop.
    runner.Frame();
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    ASSERT_EQ(audio.finished().size(), 1u) << "a stopped sound is reported like an ended one";
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenEnabledAndDisablingStops) {
    AudioSource* s = Source(Clip("Awake", 1.f), true);
    // Source() sets the flag and the clip after the component is added, so it is switched off and
    // on again to be enabled with both in place.
    s->SetEnabled(false);
    s->SetEnabled(true);
    EXPECT_TRUE(s->isPlaying());
    // Deactivating the object counts as disabling the source.
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(Source(nullptr, true)->isPlaying()) << "no clip, nothing to play";
}

TEST_F(AudioSourceTest, DistanceAttenuationFollowsTheRolloffAndTheBlend) {
    AudioVoiceSettings log;
    log.minDistance = 2;
    log.maxDistance = 20;
    // Copies the distances, so the two settings differ in rolloff alone; `log` relies on the
    // default mode being logarithmic.
    AudioVoiceSettings lin = log;
    lin.rolloff = AudioRolloffMode::Linear;
    struct Case {
        float distance, logarithmic, linear;
    } cases[] = {{0, 1, 1}, {2, 1, 1}, {4, 0.5f, 1 - 2 / 18.f}, {11, 2 / 11.f, 0.5f}, {20, 0.1f, 0}, {40, 0.1f, 0}};
    // Distance is held between 2 and 20. Logarithmic is then min / distance: 2 / 4 = 0.5, and 2 /
    // 20 = 0.1 from 20 on. Linear falls evenly from 1 to 0: at 11 it is 1 - 9 / 18 = 0.5.
    for (const Case& c : cases) {
        EXPECT_NEAR(AudioSystem::Attenuation(log, c.distance), c.logarithmic, 1e-5f) << c.distance;
        EXPECT_NEAR(AudioSystem::Attenuation(lin, c.distance), c.linear, 1e-5f) << c.distance;
    }

    GameObject* ears = GameObject::Create("Ears");
    ears->AddComponent<AudioListener>();
    ears->transform()->SetPosition({10, 0, 0});
    AudioSource* s = Source(Clip("Far", 5));
    s->SetMinDistance(2);
    s->SetMaxDistance(20);
    s->SetVolume(0.8f);
    // 4 units from the listener, which the table above gives as 0.5 logarithmic.
    s->transform()->SetPosition({10, 0, 4});
    s->Play();
    runner.Frame();
    EXPECT_NEAR(audio.Gain(s->voiceId()), 0.8f, 1e-5f) << "flat: distance does not count";
    // Fully spatial: 0.8 * 0.5 = 0.4.
    s->SetSpatialBlend(1);
    runner.Frame();
    EXPECT_NEAR(audio.Gain(s->voiceId()), 0.4f, 1e-5f);
    // Half flat, half spatial: the factor is halfway between 1 and 0.5, so 0.8 * 0.75 = 0.6.
    s->SetSpatialBlend(0.5f);
    runner.Frame();
    EXPECT_NEAR(audio.Gain(s->voiceId()), 0.6f, 1e-5f);
    s->transform()->SetPosition({10, 0, 1});  // moved inside minDistance: picked up next frame
    runner.Frame();
    EXPECT_NEAR(audio.Gain(s->voiceId()), 0.8f, 1e-5f);
}

TEST_F(AudioSourceTest, MuteAndTheListenersVolumeScaleTheGain) {
    AudioSource* s = Source(Clip("Loud", 5));
    s->SetVolume(0.5f);
    s->Play();
    AudioListener::SetVolume(0.5f);
    // No frame runs between these changes and the reads: Gain must reflect volume and mute at
    // once.
    EXPECT_FLOAT_EQ(audio.Gain(s->voiceId()), 0.25f);
    s->SetMute(true);
    EXPECT_FLOAT_EQ(audio.Gain(s->voiceId()), 0.f);
    EXPECT_TRUE(s->isPlaying()) << "a muted sound goes on silently";
    // The listener's volume is limited to 1, so the gain comes back as the source's own 0.5.
    AudioListener::SetVolume(7);
    s->SetMute(false);
    EXPECT_FLOAT_EQ(audio.Gain(s->voiceId()), 0.5f);

    AudioListener::SetPause(true);
    // 400 frames outlast the 5 s clip, which would have ended after 300.
    runner.RunFrames(400);
    EXPECT_TRUE(s->isPlaying()) << "the listener's pause holds sounds";
    AudioListener::SetPause(false);
    // The pause began before any frame ran, so nearly all 300 frames are still to come; a result
    // of -1 would fail too.
    EXPECT_GT(FramesUntilStopped(s), 250);
}

TEST_F(AudioSourceTest, LosingFocusHoldsEverySoundUntilFocusComesBack) {
    AudioSource* s = Source(Clip("Tune", 0.5f));
    s->Play();
    runner.RunFrames(10);
    runner.InjectFocus(false);
    EXPECT_TRUE(audio.suspended());
    runner.RunFrames(120);
    EXPECT_TRUE(s->isPlaying());
    runner.InjectFocus(true);
    // Ten of the clip's 30 frames ran before focus was lost; the 120 without focus must not count.
    EXPECT_EQ(FramesUntilStopped(s), 20);
}

TEST_F(AudioSourceTest, TheAudioLogListsEverySoundStarted) {
    TempDir dir;
    ASSERT_TRUE(audio.OpenLog(dir.File("audio.tsv")));
    AudioSource* a = Source(Clip("Click", 0.1f));
    a->SetVolume(0.25f);
    AudioSource* b = Source(Clip("Thump", 0.1f));
    b->SetLogLabel("Hit", "SFX");
    b->SetMute(true);
    // Three frames put the first row at 3 / 60 = 0.050 s; the one after it puts the second at
    // 0.067 s.
    runner.RunFrames(3);
    a->Play();
    runner.Frame();
    b->Play();
    // No frame follows the second Play, so its row has to be written by Play itself or by closing
    // the log.
    audio.CloseLog();
    // Without a label the id is the clip's name and the channel a dash. A muted source keeps its
    // own volume in the row and gets an extra last column.
    EXPECT_EQ(ReadFile(dir.File("audio.tsv")),
              "# time\tid\tchannel\tvolume\tclip\n"
              "0.050\tClick\t-\t0.250\tClick\n"
              "0.067\tHit\tSFX\t1.000\tThump\tmuted\n");
}

TEST_F(AudioSourceTest, SourcesBeyondTheDevicesVoicesAreRefusedWithOneWarning) {
    LogCapture logs;
    auto clip = Clip("Many", 1);
    std::vector<AudioSource*> sources;
    // Two more than the device can play: both are refused, but only one warning may be logged.
    for (int i = 0; i < AudioDevice::kMaxVoices + 2; ++i) {
        sources.push_back(Source(clip));
        sources.back()->Play();
    }
    EXPECT_EQ(audio.playingCount(), AudioDevice::kMaxVoices);
    EXPECT_FALSE(sources.back()->isPlaying());
    EXPECT_EQ(logs.Count(LogLevel::Warning, "sounds play at once already"), 1);
    // Stop must free the voice at once, as no frame runs before the next Play.
    sources.front()->Stop();
    sources.back()->Play();
    EXPECT_TRUE(sources.back()->isPlaying()) << "a voice set free is used again";
}

}  // namespace
}  // namespace tf::test
