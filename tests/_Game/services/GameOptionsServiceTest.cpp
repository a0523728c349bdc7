// The player's options: applied when set, kept in the user save, still there after a restart.
#include "MorvalenTools/audio/AudioManager.h"
#include "_Game/saves/SaveMaster.h"
#include "_Game/saves/UserSave.h"
#include "_Game/services/GameOptionsService.h"
#include "_Game/services/Haptics.h"
#include "engine/app/EngineRunner.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

namespace Audio = MorvalenTools::AudioManager;

// Drives the options service through engine runs on a temporary data folder and checks each option
// in three places: the value returned, the text of the user save, and the effect on haptics or
// audio sources. Each test calls Start first, since it builds the engine, runs the boot hooks and
// only then loads the saves. Calling it again stands for a restart on the same files.
class GameOptionsServiceTest : public ::testing::Test {
protected:
    // An engine run on the same data folder, as after a restart of the game.
    void Start() {
        // The old run must be gone before the next is built; assigning alone would construct the
        // new runner while the old one still existed.
        runner.reset();
        runner = std::make_unique<tf::EngineRunner>(tf::EngineConfig{.dataPath = dir.path()});
        runner->loop().RunBootHooks();
        SaveMaster::LoadAll();
    }
    std::string UserFile() const { return tf::test::ReadFile(SaveMaster::GetSave<UserSave>()->saveFileConfig().GetFilePath()); }

    // Declared before the runner, so it is destroyed after it and the folder outlives the engine
    // using it.
    tf::test::TempDir dir;
    std::unique_ptr<tf::EngineRunner> runner;
};

TEST_F(GameOptionsServiceTest, TogglesReturnTheNewValueAndSaveEachTime) {
    Start();
    EXPECT_FALSE(GameOptionsService::IsMusicMuted());
    EXPECT_TRUE(GameOptionsService::ToggleMusic());
    // The match depends on field order and on compact JSON without spaces, and it also pins the
    // other two options at their defaults.
    EXPECT_NE(UserFile().find("\"GameOptions\":{\"IsSoundMuted\":false,\"IsMusicMuted\":true,\"HapticsEnabled\":true,"),
              std::string::npos)
        << UserFile();
    EXPECT_FALSE(GameOptionsService::ToggleMusic());
    EXPECT_NE(UserFile().find("\"IsMusicMuted\":false"), std::string::npos);

    EXPECT_TRUE(GameOptionsService::ToggleSound());
    // Haptics start enabled, so the first toggle returns false.
    EXPECT_FALSE(GameOptionsService::ToggleHaptics());
    EXPECT_FALSE(Haptics::UseHaptics);
    EXPECT_FALSE(Haptics::PlayHaptic(tf::HapticPreset::LightImpact, true));
    EXPECT_TRUE(GameOptionsService::ToggleHaptics());
    EXPECT_TRUE(Haptics::UseHaptics);
    EXPECT_TRUE(Haptics::PlayHaptic(tf::HapticPreset::LightImpact, true));
    EXPECT_FALSE(Haptics::PlayHaptic()) << "less than 0.1 s after the last one";
    runner->RunFor(0.1f);
    EXPECT_TRUE(Haptics::PlayHaptic());
}

TEST_F(GameOptionsServiceTest, TheOptionsSurviveARestart) {
    Start();
    GameOptionsService::MuteSound(true);
    GameOptionsService::EnableHaptics(false);
    Start();
    EXPECT_TRUE(GameOptionsService::IsSoundMuted());
    // Music was left alone, so it shows that the restart keeps defaults for options that were not
    // changed.
    EXPECT_FALSE(GameOptionsService::IsMusicMuted());
    EXPECT_FALSE(GameOptionsService::HapticsEnabled());
    EXPECT_FALSE(Haptics::UseHaptics) << "a new run starts with haptics off until the options set them";
}

TEST_F(GameOptionsServiceTest, MutingSoundOrMusicReachesTheManagersChannelAtOnce) {
    Start();
    auto* manager = tf::Instantiate(*tf::AssetDatabase::Load<tf::Prefab>("Prefabs/AudioManager"));
    ASSERT_TRUE(manager);
    Audio::AudioManager* audio = Audio::AudioManager::Existing();
    ASSERT_TRUE(audio);
    // Counts the muted audio sources of one channel; each mute flag adds 0 or 1.
    auto muted = [&](Audio::Channels channel) {
        int n = 0;
        for (const auto& ref : audio->AllAudioObjects())
            if (ref->channel == channel) n += ref->audioSource()->mute();
        return n;
    };
    GameOptionsService::MuteSound(true);
    EXPECT_EQ(muted(Audio::Channels::SFX), 12);
    EXPECT_EQ(muted(Audio::Channels::Music), 0);
    GameOptionsService::MuteMusic(true);
    // Sound is released after music is muted, so a release that touched both channels would show
    // up as 0 muted music sources.
    GameOptionsService::MuteSound(false);
    EXPECT_EQ(muted(Audio::Channels::SFX), 0);
    EXPECT_EQ(muted(Audio::Channels::Music), 1);
}

}  // namespace
