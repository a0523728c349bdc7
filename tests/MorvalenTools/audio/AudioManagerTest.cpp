// The audio manager on a headless run: channels and their players, rotation, clip choice, volume,
// mute, pause/resume/stop by name, and the texts it logs.
#include "MorvalenTools/audio/AudioManager.h"
#include "engine/app/EngineRunner.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace MorvalenTools::AudioManager {
namespace {

using Manager = ::MorvalenTools::AudioManager::AudioManager;

// A silent clip with one channel and 1000 samples per second, so the sample count gives the
// length: 0.5 s is 500 zero samples.
std::shared_ptr<tf::AudioClip> Clip(const char* name, float seconds = 1) {
    return tf::AudioClip::Create(name, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 1000), 0), 1, 1000);
}

std::shared_ptr<AudioData> Sound(const char* name, Channels channel = Channels::SFX, float seconds = 1) {
    auto d = std::make_shared<AudioData>();
    d->SetName(name);
    d->channel = channel;
    d->audioClip.Set(Clip(name, seconds));
    // The choice is reset last, so that it starts from the clip that was just set.
    d->ResetChoice();
    return d;
}

Manager::ChannelData Entry(const char* name, int players, std::vector<std::shared_ptr<AudioData>> sounds,
                           bool canOverride = true) {
    Manager::ChannelData e;
    e.name = name;
    e.maxAudioSources = players;
    e.canOverride = canOverride;
    for (auto& s : sounds) e.audioDataList.emplace_back(s);
    return e;
}

// Each test gets its own engine and log capture. The engine is declared first, so it is up before
// the capture starts and is destroyed after it.
class AudioManagerTest : public ::testing::Test {
protected:
    // A manager with these channels, set up as it wakes.
    Manager* Make(std::vector<Manager::ChannelData> channels, float volume = 1) {
        tf::GameObject* g = tf::GameObject::Create("Audio");
        // Channels are set up when the manager wakes, so the object stays inactive until the list
        // and the volume are filled in.
        g->SetActive(false);
        auto* m = g->AddComponent<Manager>();
        m->channelsData = std::move(channels);
        m->globalVolume = volume;
        g->SetActive(true);
        return m;
    }
    // channel is an index into the list the manager built, which leaves out entries without
    // sounds, and i counts from 0 although the players' names count from 1.
    static AudioObject* Player(Manager* m, int channel, int i) {
        return m->ChannelList()[channel].audioObjects[i].get();
    }
    static float Volume(AudioObject* p) { return p->audioSource()->volume(); }

    tf::EngineRunner runner;
    tf::LogCapture logs;
};

TEST_F(AudioManagerTest, SetUpMakesEachChannelsPlayersUnderAnObjectNamedAfterIt) {
    Manager* m = Make({Entry("Fx", 3, {Sound("A")}), Entry("None", 0, {Sound("B", Channels::Music)}),
                       Entry("Empty", 4, {}), Entry("Many", 1500, {Sound("C")})});
    // Four entries give three channels, since the one without sounds is dropped with an error. The
    // entries after it move up, so "Many" is at index 2.
    ASSERT_EQ(m->ChannelList().size(), 3u);
    EXPECT_EQ(logs.Count(tf::LogLevel::Error, "the channel \"Empty\" has no AudioData"), 1);
    const auto& fx = m->ChannelList()[0];
    // An entry takes its channel from its sounds and not from its name, as "None" below shows by
    // becoming Music.
    EXPECT_EQ(fx.channel, Channels::SFX);
    ASSERT_EQ(fx.audioObjects.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        AudioObject* p = fx.audioObjects[i].get();
        EXPECT_EQ(p->gameObject()->name(), "Fx_" + std::to_string(i + 1));
        EXPECT_EQ(p->transform()->parent()->gameObject()->name(), "Fx");
        EXPECT_EQ(p->transform()->parent()->parent(), m->transform());
        EXPECT_TRUE(p->audioSource()) << "a player always carries a sound player";
        EXPECT_TRUE(p->canOverride);
    }
    EXPECT_EQ(m->ChannelList()[1].channel, Channels::Music);
    EXPECT_EQ(m->ChannelList()[1].audioObjects.size(), 1u) << "0 players is one";
    // The number of players is kept between 1 and 999, so 0 becomes 1 and 1500 becomes 999.
    EXPECT_EQ(m->ChannelList()[2].audioObjects.size(), 999u);
    EXPECT_EQ(m->AllAudioObjects().size(), 3u + 1u + 999u);
    EXPECT_EQ(m->AllAudioData().size(), 3u);
}

TEST_F(AudioManagerTest, EachPlayTakesTheLeastRecentlyUsedPlayerOfTheFirstMatchingChannel) {
    auto a = Sound("A"), b = Sound("B"), c = Sound("C");
    Manager* m = Make({Entry("Fx", 2, {a, b, c}), Entry("Fx2", 2, {Sound("D")})});
    // Two players serve three sounds: A goes to the first, B to the second, and C returns to the
    // first and replaces A.
    m->Play(a);
    m->Play("B");
    m->Play(c);
    EXPECT_EQ(Player(m, 0, 0)->currentAudioData.get(), c.get());
    EXPECT_EQ(Player(m, 0, 1)->currentAudioData.get(), b.get());
    EXPECT_TRUE(Player(m, 0, 0)->IsPlaying());
    m->Play("D");  // the same channel value: the first entry's players serve it
    // After C the second player is the one used least recently, so D replaces B there.
    EXPECT_EQ(Player(m, 0, 1)->currentAudioData->ID(), "D");
    EXPECT_FALSE(Player(m, 1, 0)->currentAudioData);
    EXPECT_FALSE(Player(m, 1, 1)->currentAudioData);
    // Four plays leave two sounds, C and D, because a player replaces what it was playing.
    EXPECT_EQ(tf::AudioSystem::Instance()->playingCount(), 2);
}

TEST_F(AudioManagerTest, VolumeIsRatioTimesTheGivenOrOwnVolumeTimesTheGlobalVolume) {
    auto s = Sound("S");
    s->volumeRatio = 0.8f;
    s->volume = 0.6f;
    s->pitch = 1.25f;
    Manager* m = Make({Entry("Fx", 1, {s})});
    struct Case {
        float global, given, expected;
    } cases[] = {{1, 0.5f, 0.4f}, {1, 999, 0.48f}, {0.5f, 999, 0.24f}, {0, 0.5f, 0}};
    // 999 stands for no given volume, so the sound's own 0.6 is used. The cases are 0.8 * 0.5 * 1
    // = 0.4, 0.8 * 0.6 * 1 = 0.48, 0.8 * 0.6 * 0.5 = 0.24, and 0 at a global volume of 0.
    for (const Case& c : cases) {
        m->globalVolume = c.global;
        m->Play(s, c.given);
        EXPECT_NEAR(Volume(Player(m, 0, 0)), c.expected, 1e-6f) << c.global << " " << c.given;
    }
    // The third argument is a pitch for this play only. The next play without it returns to the
    // sound's own 1.25.
    m->Play(s, 999, 0.5f);
    EXPECT_FLOAT_EQ(Player(m, 0, 0)->audioSource()->pitch(), 0.5f);
    m->Play(s);
    EXPECT_FLOAT_EQ(Player(m, 0, 0)->audioSource()->pitch(), 1.25f);

    m->ChangeVolume(-0.2f);
    EXPECT_EQ(m->globalVolume, 0.f);
    EXPECT_EQ(Volume(Player(m, 0, 0)), 0.f) << "a playing player follows";
    // The global volume is kept between 0 and 1, so 3 becomes 1 and the playing sound goes to 0.8
    // * 0.6 = 0.48 at once.
    m->ChangeVolume(3);
    EXPECT_EQ(m->globalVolume, 1.f);
    EXPECT_NEAR(Volume(Player(m, 0, 0)), 0.48f, 1e-6f);
    Player(m, 0, 0)->Stop();
    m->ChangeVolume(0.5f);
    // At a global volume of 0.5 a playing sound would be at 0.24. This player was stopped first,
    // so it still has 0.48.
    EXPECT_NEAR(Volume(Player(m, 0, 0)), 0.48f, 1e-6f) << "a silent player keeps its volume until it plays";
}

TEST_F(AudioManagerTest, AManagerMadeOnDemandIsSilentUntilItsVolumeIsRaised) {
    Manager* m = Manager::Instance();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->globalVolume, 0.f);
    EXPECT_TRUE(m->ChannelList().empty());
    // Without channels there is nothing to find, so the call ends in a warning and does no harm to
    // a scene that has no audio set up.
    m->Play("Anything");
    EXPECT_TRUE(logs.Contains(tf::LogLevel::Warning, "(Play) Anything AudioData ID was not found."));
}

TEST_F(AudioManagerTest, MultiSoundsChooseTheirClipByShuffleMode) {
    auto s = Sound("Multi");
    s->multi = true;
    std::vector<std::shared_ptr<tf::AudioClip>> clips{Clip("c0"), Clip("c1"), Clip("c2"), Clip("c3")};
    for (auto& c : clips) s->audioClips.emplace_back(c);
    Manager* m = Make({Entry("Fx", 1, {s})});
    auto played = [&] { return Player(m, 0, 0)->audioSource()->clip()->name(); };

    s->shuffleMode = AudioData::ShuffleModes::Order;
    // The choice is reset after each change of mode or clip list, so that a position left from the
    // earlier set does not carry over.
    s->ResetChoice();
    std::string order;
    for (int i = 0; i < 6; ++i) {
        m->Play(s);
        order += played() + " ";
    }
    // Six plays of four clips show the wrap back to the first one.
    EXPECT_EQ(order, "c0 c1 c2 c3 c0 c1 ");

    for (auto mode : {AudioData::ShuffleModes::Random, AudioData::ShuffleModes::RandomWithoutRepetitions}) {
        s->shuffleMode = mode;
        s->ResetChoice();
        std::map<std::string, int> counts;
        int repeats = 0;
        std::string last;
        for (int i = 0; i < 1000; ++i) {
            m->Play(s);
            repeats += played() == last;
            last = played();
            counts[last]++;
        }
        EXPECT_EQ(counts.size(), 4u);
        // An even spread is 250 plays for each clip, so the limit of 150 leaves wide room for
        // chance. Plain random is also expected to repeat about 250 times.
        for (auto& [clip, n] : counts) EXPECT_GT(n, 150) << clip;
        if (mode == AudioData::ShuffleModes::RandomWithoutRepetitions)
            EXPECT_EQ(repeats, 0);
        else
            EXPECT_GT(repeats, 150) << "plain random repeats about one play in four";
    }

    // With two clips and no repetition the next one is always the other, so the random mode
    // becomes a strict alternation that can be checked exactly.
    s->audioClips.resize(2);
    s->shuffleMode = AudioData::ShuffleModes::RandomWithoutRepetitions;
    s->ResetChoice();
    m->Play(s);
    std::string first = played(), alternation;
    for (int i = 0; i < 6; ++i) {
        m->Play(s);
        alternation += played() == first ? "a" : "b";
    }
    EXPECT_EQ(alternation, "bababa");

    // With one clip there is no other to choose, so the rule against repetition has to give way.
    s->audioClips.resize(1);
    s->ResetChoice();
    m->Play(s);
    m->Play(s);
    EXPECT_EQ(played(), "c0") << "a single clip plays again";

    s->audioClips.clear();
    s->ResetChoice();
    // The player is stopped first, so that finding it silent afterwards shows that the play
    // without clips started nothing.
    m->Stop(s);
    m->Play(s);
    EXPECT_FALSE(Player(m, 0, 0)->IsPlaying());
    EXPECT_TRUE(logs.Contains(tf::LogLevel::Error, "[AudioManager] Multi has no clip to play"));
}

TEST_F(AudioManagerTest, MuteReachesOneChannelOrAllAndOutlastsPlays) {
    auto fx = Sound("Fx"), tune = Sound("Tune", Channels::Music);
    Manager* m = Make({Entry("SFX", 2, {fx}), Entry("Music", 1, {tune})});
    // The channel is muted before anything plays. Both of its players are muted, including the
    // second one, which has not played yet.
    m->Mute(Channels::SFX, true);
    m->Play(fx);
    m->Play(tune);
    EXPECT_TRUE(Player(m, 0, 0)->audioSource()->mute());
    EXPECT_TRUE(Player(m, 0, 1)->audioSource()->mute());
    EXPECT_FALSE(Player(m, 1, 0)->audioSource()->mute());
    // The mute is also checked at the audio system, where the gain of the player's voice is what
    // would be heard.
    EXPECT_EQ(tf::AudioSystem::Instance()->Gain(Player(m, 0, 0)->audioSource()->voiceId()), 0.f);
    EXPECT_GT(tf::AudioSystem::Instance()->Gain(Player(m, 1, 0)->audioSource()->voiceId()), 0.f);
    m->MuteAllChannels(true);
    EXPECT_TRUE(Player(m, 1, 0)->audioSource()->mute());
    // Lifting the mute from all channels also lifts the one set on SFX alone, since no separate
    // record of it is kept.
    m->MuteAllChannels(false);
    EXPECT_FALSE(Player(m, 0, 0)->audioSource()->mute());
}

TEST_F(AudioManagerTest, PauseResumeAndStopReachOnlyTheLeastRecentlyUsedHolder) {
    auto s = Sound("S", Channels::SFX, 0.5f);
    Manager* m = Make({Entry("Fx", 2, {s})});
    m->Play(s);
    m->Play(s);
    m->Play(s);  // the rotation's front is now player 2: it holds S as well and comes first
    m->Pause("S");
    EXPECT_TRUE(Player(m, 0, 1)->audioSource()->isPaused());
    EXPECT_TRUE(Player(m, 0, 0)->IsPlaying());
    // Pausing and resuming do not move the rotation, so Resume and Stop reach the same player that
    // Pause did, and the other one plays on throughout.
    m->Resume(s);
    EXPECT_TRUE(Player(m, 0, 1)->IsPlaying());
    m->Stop(s);
    EXPECT_FALSE(Player(m, 0, 1)->IsPlaying());
    EXPECT_TRUE(Player(m, 0, 0)->IsPlaying());
    m->Resume(s);
    EXPECT_TRUE(Player(m, 0, 1)->IsPlaying()) << "a stopped holder starts over";
    m->StopAll();
    EXPECT_EQ(tf::AudioSystem::Instance()->playingCount(), 0);

    // This sound is in no channel. Each call then warns, with its own name in front of the text,
    // and changes nothing.
    auto other = Sound("Other");
    m->Pause(other);
    m->Resume(other);
    m->Stop(other);
    for (const char* text : {"(Pause) Other AudioData was not found or was not currently playing.",
                             "(Resume) Other AudioData was not found or was not currently playing.",
                             "(Stop) Other AudioData was not found or was not currently playing."})
        EXPECT_TRUE(logs.Contains(tf::LogLevel::Warning, text)) << text;
}

TEST_F(AudioManagerTest, SoundsAreNamedByTheirIdOrAnEnumerationValue) {
    auto laser = Sound("Laser"), boom = Sound("Big Boom");
    Manager* m = Make({Entry("Fx", 2, {laser, boom})});
    // The ID has an underscore in place of the space, and lookups go by the ID. That is why "Big
    // Boom" is not found further down.
    EXPECT_EQ(boom->ID(), "Big_Boom");
    m->Play(SFX::Laser);
    EXPECT_EQ(Player(m, 0, 0)->currentAudioData.get(), laser.get());
    m->Play("Big_Boom");
    EXPECT_EQ(Player(m, 0, 1)->currentAudioData.get(), boom.get());
    m->Stops(SFX::Laser);
    EXPECT_FALSE(Player(m, 0, 0)->IsPlaying());

    logs.Clear();
    m->Play("Big Boom");
    m->PlaySpatialized("Nope", Player(m, 0, 0));
    m->Pause("Nope");
    m->Resume("Nope");
    m->Stop("Nope");
    // An enumeration value that matches no sound gets a different text from a string, so a log
    // line shows which kind of call was made.
    m->Play(Music::Music_2);
    m->PlaySpatialized(SFX::PowerUp, Player(m, 0, 0));
    m->Pause(SFX::PowerUp);
    m->Resume(Music::Music_1);
    m->Stops(SFX::PowerUp);
    // An enumeration that is not one of the audio ones is still accepted by the call, but has no
    // name to look up, so the warning shows its number.
    enum class Other { Thing = 4 };
    m->Play(Other::Thing);
    // The whole list is compared, so the eleven calls must give exactly one warning each, in this
    // order.
    EXPECT_EQ(logs.Texts(tf::LogLevel::Warning),
              (std::vector<std::string>{
                  "(Play) Big Boom AudioData ID was not found.",
                  "(Play Spatialized) Nope AudioData ID was not found.",
                  "(Pause) Nope AudioData ID was not found.",
                  "(Resume) Nope AudioData ID was not found.",
                  "(Stop) Nope AudioData ID was not found.",
                  "(Play) Music_2 AudioData was not found or is not an audio enum value.",
                  "(Play Spatialized) PowerUp AudioData was not found or is not an audio enum value.",
                  "(Pause) PowerUp AudioData was not found or is not an audio enum value.",
                  "(Resume) Music_1 AudioData was not found or is not an audio enum value.",
                  "(Stop) PowerUp AudioData was not found or is not an audio enum value.",
                  "(Play) 4 AudioData was not found or is not an audio enum value.",
              }));
}

TEST_F(AudioManagerTest, SpatialSoundsBelongOnAPlayerThatTheCallerPlaces) {
    auto hum = Sound("Hum");
    // A blend above 0 makes the sound spatial, so it should go through PlaySpatialized. A plain
    // Play works but warns, because the channel's players are not placed where the sound belongs.
    hum->spatialBlend = 1;
    auto tune = Sound("Tune", Channels::Music);
    Manager* m = Make({Entry("Fx", 2, {hum})});
    m->Play(hum);
    EXPECT_TRUE(Player(m, 0, 0)->IsPlaying()) << "it plays, with a warning";
    EXPECT_TRUE(logs.Contains(tf::LogLevel::Warning,
                              "You are currently playing a spatialized audio (Hum) without using the method "
                              "\"PlaySpatialized\" which can result in weird and unwanted audio behaviours."));
    m->Play(tune);
    EXPECT_TRUE(logs.Contains(tf::LogLevel::Warning, "(Play) Tune AudioData was not found."))
        << "no channel plays music here";

    tf::GameObject* enemy = tf::GameObject::Create("Enemy");
    enemy->transform()->SetPosition({3, 0, 0});
    // The player gets no sound here. The first PlaySpatialized call sets it up and adds it to the
    // manager's list.
    auto* placed = enemy->AddComponent<AudioObject>();
    m->PlaySpatialized(hum, placed);
    EXPECT_TRUE(placed->IsPlaying());
    EXPECT_EQ(placed->audioSource()->spatialBlend(), 1.f);
    EXPECT_EQ(m->AllAudioObjects().back().get(), placed) << "a spatial first sound sets the player up";
    m->Play(hum);
    // Hum took the first player earlier. The next plain Play takes the second, so the spatial play
    // in between did not use up a turn.
    EXPECT_EQ(Player(m, 0, 1)->currentAudioData.get(), hum.get()) << "the rotation was not touched";
    m->Mute(Channels::SFX, true);
    // The placed player belongs to no channel's rotation, but a mute of its sound's channel still
    // reaches it.
    EXPECT_TRUE(placed->audioSource()->mute());

    tf::GameObject* bare = tf::GameObject::Create("Bare");
    bare->AddComponent<AudioObject>()->Play();
    EXPECT_TRUE(logs.Contains(tf::LogLevel::Error,
                              "there is no AudioData attached to \"Bare\" AudioObject. Can't play audio."));
}

TEST_F(AudioManagerTest, APlayerPlacedWithASoundJoinsTheManagerInItsFirstFrame) {
    auto s = Sound("S");
    Manager* m = Make({Entry("Fx", 1, {s})});
    tf::GameObject* g = tf::GameObject::Create("Placed");
    auto* placed = g->AddComponent<AudioObject>();
    placed->currentAudioData.Set(s);
    // The new player is not known to the manager until its first frame, which leaves time to
    // assign its sound after the component is added.
    EXPECT_EQ(m->AllAudioObjects().size(), 1u);
    runner.Frame();
    ASSERT_EQ(m->AllAudioObjects().size(), 2u);
    placed->Play();
    m->StopAll();
    // StopAll goes through the manager's players, so stopping this one shows that it really
    // joined.
    EXPECT_FALSE(placed->IsPlaying());
}

TEST_F(AudioManagerTest, APlayerThatMayNotOverrideKeepsPlayingTheSameClip) {
    auto a = Sound("A", Channels::SFX, 1), b = Sound("B", Channels::SFX, 1);
    // false is canOverride: a player that is busy with a clip may not start that same clip over.
    Manager* m = Make({Entry("Fx", 1, {a, b}, false)});
    AudioObject* p = Player(m, 0, 0);
    m->Play(a);
    // 30 frames are about half of the 1 s clip, so it is still playing when the second request
    // comes and its position is well away from 0.
    runner.RunFrames(30);
    const float at = p->audioSource()->time();
    m->Play(a);
    EXPECT_FLOAT_EQ(p->audioSource()->time(), at) << "not restarted";
    m->Play(b);
    EXPECT_EQ(p->audioSource()->clip()->name(), "B") << "a different clip replaces it";
    // A different clip starts from its beginning, while the refused repeat above left the position
    // alone.
    EXPECT_FLOAT_EQ(p->audioSource()->time(), 0.f);
}

}  // namespace
}  // namespace MorvalenTools::AudioManager
