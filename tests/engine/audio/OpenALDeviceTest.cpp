// The OpenAL Soft back end, mixed into memory through a loopback device (no sound card needed):
// what a source plays is really in the output, ends when it should, pans and streams.
#include "engine/app/EngineRunner.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenALDevice.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/platform/Application.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <cstdlib>
#include <vector>

namespace tf::test {
namespace {

constexpr int kRate = 48000;
// 48000 / 60 gives 800 samples per channel, so one Render covers the same sixtieth of a second as
// one engine frame.
constexpr int kFrame = kRate / 60;

// A mono sine peaking at 12000 of 32767. Its 44100 Hz rate differs from kRate, so the mix has to
// resample it; 0.25 s makes 11025 samples.
std::shared_ptr<AudioClip> Tone(float seconds, float freq = 440) {
    std::vector<std::int16_t> s(static_cast<std::size_t>(seconds * 44100));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<std::int16_t>(12000 * std::sin(6.2831853 * freq * static_cast<double>(i) / 44100));
    return AudioClip::Create("Tone", std::move(s), 1, 44100);
}

class OpenALDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        auto device = OpenALDevice::OpenLoopback(kRate, why);
        if (!device) GTEST_SKIP() << why;
        // Taken before the move gives the device away; Frame() needs this pointer to call Render.
        al = device.get();
        audio.SetDevice(std::move(device));
    }
    // One frame of the engine and of the mix: the peak of each channel.
    std::pair<int, int> Frame() {
        runner.Frame();
        // Two interleaved channels: even indices are left, odd ones right, 1600 values in all.
        std::vector<std::int16_t> out(kFrame * 2);
        al->Render(out.data(), kFrame);
        int left = 0, right = 0;
        for (int i = 0; i < kFrame; ++i) {
            left = std::max(left, std::abs(int(out[i * 2])));
            right = std::max(right, std::abs(int(out[i * 2 + 1])));
        }
        return {left, right};
    }
    AudioSource* Source(std::shared_ptr<AudioClip> clip) {
        // Play on awake is off so that the source stays quiet until the test calls Play.
        auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        s->SetPlayOnAwake(false);
        s->SetClip(std::move(clip));
        return s;
    }

    // Members are initialised in this order, so the engine exists before AudioSystem::Instance()
    // is dereferenced.
    EngineRunner runner;
    AudioSystem& audio = *AudioSystem::Instance();
    OpenALDevice* al = nullptr;
};

TEST_F(OpenALDeviceTest, ASoundIsInTheMixUntilItEndsAndMuteSilencesIt) {
    AudioSource* s = Source(Tone(0.25f));
    EXPECT_LT(Frame().first, 4);
    s->Play();
    int heard = 0, frames = 0;
    // The cap of 60 frames ends the loop, and fails the test, if the source never stops. A 0.25 s
    // clip should take 0.25 * 60 = 15.
    while (s->isPlaying() && frames < 60) {
        heard += Frame().first > 1000;
        ++frames;
    }
    EXPECT_FALSE(s->isPlaying());
    EXPECT_NEAR(frames, 15, 2) << "a quarter second";
    EXPECT_GE(heard, 13);
    EXPECT_LT(Frame().first, 4);

    s->SetLoop(true);
    s->Play();
    // 40 frames are 0.67 s, so the 0.25 s clip wraps twice and a gap at the seam would show.
    for (int i = 0; i < 40; ++i) EXPECT_GT(Frame().first, 1000) << "a loop goes on: frame " << i;
    s->SetMute(true);
    Frame();  // the mixer fades a change out over a frame or two
    Frame();
    EXPECT_LT(Frame().first, 4);
}

TEST_F(OpenALDeviceTest, ASpatialSoundOnTheListenersRightIsLouderOnTheRight) {
    GameObject::Create("Ears")->AddComponent<AudioListener>();
    AudioSource* s = Source(Tone(2));
    s->SetSpatialBlend(1);
    s->transform()->SetPosition({5, 0, 0});
    s->Play();
    // The first frame after Play is discarded and the second measured, when the start has had time
    // to settle.
    Frame();
    auto [left, right] = Frame();
    EXPECT_GT(right, left * 2) << left << " " << right;
}

TEST_F(OpenALDeviceTest, MusicStreamsWithoutAGap) {
    const std::string saved = Application::contentPath();
    Application::SetContentPath(SourceContentDir());
    auto music = AssetDatabase::Load<AudioClip>("Audio/Music");
    ASSERT_TRUE(music);
    ASSERT_EQ(music->loadType(), AudioClipLoadType::Streaming);
    AudioSource* s = Source(music);
    s->Play();
    int silent = 0;
    // 240 frames at 60 per second are four seconds; a frame counts as silent when its left peak is
    // below 50.
    for (int i = 0; i < 240; ++i) silent += Frame().first < 50;
    EXPECT_LE(silent, 3) << "four seconds of music, refilled frame by frame";
    EXPECT_NEAR(s->time(), 4.f, 0.25f);
    s->Stop();
    Application::SetContentPath(saved);
}

TEST_F(OpenALDeviceTest, MusicThatArrivesAfterItsSilentStandInPlaysInItsPlace) {
    // The start holds a quarter second of silence (a WAV under the music's name); the music lands later.
    TempDir dir;
    std::filesystem::create_directories(dir.File("Audio"));
    std::string wav = "RIFF" + std::string(4, '\0') + "WAVEfmt ";
    // Appends the low byte first, as WAV requires: put(8000, 4) writes 40 1F 00 00 in hex.
    auto put = [&wav](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) wav += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    // The format chunk: 16 bytes long, PCM, one channel, 8000 Hz, 16000 bytes per second, 2 bytes
    // per sample, 16 bits. The 4000 data bytes therefore last 4000 / 16000 = 0.25 s.
    put(16, 4), put(1, 2), put(1, 2), put(8000, 4), put(16000, 4), put(2, 2), put(16, 2);
    wav += "data";
    put(4000, 4);
    wav += std::string(4000, '\0');
    WriteFile(dir.File("Audio/Music.ogg"), wav);
    const std::string saved = Application::contentPath();
    Application::SetContentPath(dir.path());
    AssetDatabase::ExpectLater({"Audio/Music.ogg"});
    auto music = AssetDatabase::Load<AudioClip>("Audio/Music");
    ASSERT_TRUE(music);
    AudioSource* s = Source(music);
    s->SetLoop(true);
    s->Play();
    int loud = 0;
    for (int i = 0; i < 30; ++i) loud += Frame().first > 500;
    EXPECT_EQ(loud, 0);

    // The new bytes must be on disk before Arrived announces them. The clip already held by the
    // source changes in place, which the load type read through the old pointer shows.
    WriteFile(dir.File("Audio/Music.ogg"), ReadFile(SourceContentDir() + "/Audio/Music.ogg"));
    AssetDatabase::Arrived({"Audio/Music.ogg"});
    EXPECT_EQ(music->loadType(), AudioClipLoadType::Streaming);
    // loud is still 0 here, so it counts music frames only: at least 100 of 120, which leaves room
    // for the switch and quiet passages.
    for (int i = 0; i < 120; ++i) loud += Frame().first > 500;
    EXPECT_GE(loud, 100) << "the music plays where the silence was";
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    AssetDatabase::Clear();
    Application::SetContentPath(saved);
}

}  // namespace
}  // namespace tf::test
