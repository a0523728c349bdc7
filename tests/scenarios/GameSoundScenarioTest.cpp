// The game as it is heard: the shipped sandbox played by the bot, read through the audio log.
#include "MorvalenTools/audio/AudioManager.h"
#include "_Game/autoplay/PuzzleBot.h"
#include "_Game/saves/SaveMaster.h"
#include "_Game/services/GameOptionsService.h"
#include "_Game/sound/GameSound.h"
#include "_Game/sound/GameSoundEvents.h"
#include "_Game/tile_puzzle/TilePuzzle.h"
#include "engine/app/EngineRunner.h"
#include "engine/assets/SceneLoader.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using Game::Scripts::Sound::GameSound;
using Game::Scripts::Sound::GameSoundEvents;
using Game::Scripts::TilePuzzle::TilePuzzle;
namespace Audio = MorvalenTools::AudioManager;

// Plays the sandbox with an audio log open, then reads that log back as Line records and compares
// them with what the puzzle reported. A test calls Start, lets the bot or the sound events act
// while frames run, and calls Sounds last, because reading closes the log. Start also hooks the
// puzzle's events to the joins and forged counters, which the sound counts must match. The
// counters and the data directory belong to the fixture, so they carry over when one test starts a
// second run.
struct Line {
    double time;
    std::string id, channel;
    float volume;
    bool muted;
};

class GameSoundScenario : public ::testing::Test {
protected:
    // A run of the shipped sandbox on `dir` with the audio log on.
    void Start(bool withSound = true) {
        // The old runner is destroyed before the new one is built; assignment alone would
        // construct the new one while the old still lived.
        runner.reset();
        runner = std::make_unique<tf::EngineRunner>(tf::EngineConfig{.dataPath = dir.path()});
        runner->loop().RunBootHooks();
        // Opened before the scene loads, so that the music, which the tests expect as the first
        // line, is not missed.
        ASSERT_TRUE(tf::AudioSystem::Instance()->OpenLog(logFile));
        tf::Scene* scene = tf::SceneManager::CreateScene("PuzzleSandbox");
        tf::SceneManager::SetActiveScene(scene);
        ASSERT_TRUE(tf::SceneLoader::Load("Scenes/PuzzleSandbox.scene.json", *scene));
        // Removed before any frame runs, so the run goes on without the sound layer from its first
        // frame.
        if (!withSound) tf::DestroyImmediate(tf::FindObjectOfType<GameSound>()->gameObject());
        puzzle = tf::FindObjectOfType<TilePuzzle>();
        ASSERT_NE(puzzle, nullptr);
        puzzle->ConnectionValidated.Add([this](tf::Vector3, Game::Scripts::TilePuzzle::DragMode) { ++joins; });
        puzzle->PuzzleCompleted.Add([this](tf::Vector3, tf::Vector3, tf::Vector3, tf::Vector3) { ++forged; });
    }
    std::vector<Line> Sounds() {
        tf::AudioSystem::Instance()->CloseLog();
        std::vector<Line> lines;
        std::istringstream in(tf::test::ReadFile(logFile));
        std::string text;
        while (std::getline(in, text)) {
            // Blank lines and those starting with # carry no sound.
            if (text.empty() || text[0] == '#') continue;
            std::istringstream f(text);
            Line l{};
            std::string clip, flag;
            // The clip is read only to reach the flag behind it. If a line ends early the flag
            // stays empty and the sound counts as not muted.
            f >> l.time >> l.id >> l.channel >> l.volume >> clip >> flag;
            l.muted = flag == "muted";
            lines.push_back(l);
        }
        return lines;
    }
    static int Count(const std::vector<Line>& lines, const std::string& prefix) {
        int n = 0;
        // Matches at position 0 only, so "Join" counts Join1 and Join2 alike but not an id with
        // Join further in.
        for (const Line& l : lines) n += l.id.rfind(prefix, 0) == 0;
        return n;
    }

    // Declared first because logFile is built from it. Members are destroyed in reverse, so the
    // runner goes before the log capture and the directory it uses.
    tf::test::TempDir dir;
    std::string logFile = dir.File("audio.tsv");
    tf::LogCapture log;
    std::unique_ptr<tf::EngineRunner> runner;
    TilePuzzle* puzzle = nullptr;
    int joins = 0, forged = 0;
};

TEST_F(GameSoundScenario, EveryMoveJoinAndForgedPictureIsHeardOverTheMusic) {
    // A failed ASSERT inside Start leaves only Start; this wrapper stops the test as well, before
    // a null puzzle is used.
    ASSERT_NO_FATAL_FAILURE(Start());
    Game::InstallPuzzleBot();
    runner->RunFrames(1800);
    ASSERT_GE(forged, 3);
    const std::vector<Line> sounds = Sounds();
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds[0].id, "Music");
    EXPECT_EQ(sounds[0].channel, "Music");
    EXPECT_EQ(Count(sounds, "Music"), 1) << "the music loops on, it is never started again";
    EXPECT_EQ(Count(sounds, "Join"), joins);
    EXPECT_EQ(Count(sounds, "Forge"), forged);
    EXPECT_GT(Count(sounds, "TileMove"), joins) << "rows and columns click as they hop";

    // Joins climb the scale within a combo and start again at the bottom after a forged picture.
    int step = 0;
    // Step holds the last join heard. After Join3 only Join4 or a new combo's Join1 may follow;
    // after a forged picture step is 0, so only Join1 fits. At the top step the same sound may
    // repeat.
    for (const Line& l : sounds) {
        if (l.id == "Forge") step = 0;
        if (l.id.rfind("Join", 0) != 0) continue;
        const int n = std::stoi(l.id.substr(4));
        EXPECT_TRUE(n == 1 || n == std::min(step + 1, GameSound::kJoinSteps)) << l.time << " " << l.id << " after " << step;
        step = n;
        EXPECT_EQ(l.channel, "SFX");
        EXPECT_FALSE(l.muted);
    }
    // The message is evaluated only when the check fails, and then there is at least one text to
    // index.
    EXPECT_EQ(log.Count(tf::LogLevel::Warning), 0) << log.Texts(tf::LogLevel::Warning)[0];
    EXPECT_EQ(log.Count(tf::LogLevel::Error), 0) << log.Texts(tf::LogLevel::Error)[0];
}

TEST_F(GameSoundScenario, TheSoundLayerChangesNothingInTheGame) {
    auto forgedLines = [this] {
        std::vector<std::string> v;
        for (const auto& e : log.entries())
            if (e.text.rfind("[PuzzleSandbox] forged", 0) == 0) v.push_back(e.text);
        // Cleared so that the second run's list does not begin with the first run's lines.
        log.Clear();
        return v;
    };
    ASSERT_NO_FATAL_FAILURE(Start(true));
    Game::InstallPuzzleBot();
    runner->RunFrames(1500);
    const auto heard = forgedLines();
    ASSERT_NO_FATAL_FAILURE(Start(false));
    Game::InstallPuzzleBot();
    runner->RunFrames(1500);
    const auto silent = forgedLines();
    // At least three pictures, so that two empty lists cannot pass as equal.
    ASSERT_GE(heard.size(), 3u);
    EXPECT_EQ(heard, silent);
}

TEST_F(GameSoundScenario, TheFightAndMenuHooksPlayTheirSoundsAndTheMegaAttackDucksTheMusic) {
    ASSERT_NO_FATAL_FAILURE(Start());
    runner->RunFrames(2);
    GameSoundEvents::Hit().Invoke();
    GameSoundEvents::EnemyDefeated().Invoke();
    GameSoundEvents::ButtonClick().Invoke();
    GameSoundEvents::Victory().Invoke();
    GameSoundEvents::Defeat().Invoke();

    // A plain pointer into the manager's second channel; the manager keeps the object.
    Audio::AudioObject* music = Audio::AudioManager::Existing()->ChannelList()[1].audioObjects[0].get();
    const float full = music->currentAudioData->volume;
    EXPECT_FLOAT_EQ(music->audioSource()->volume(), full);
    GameSoundEvents::MegaAttack().Invoke(1.f);
    runner->RunFor(0.5f);
    // Half a second into the attack the music is held at 35 percent: a full volume of 0.8 would
    // read 0.28. One second later it must be back at full.
    EXPECT_NEAR(music->audioSource()->volume(), full * 0.35f, 1e-4f);
    runner->RunFor(1.f);
    EXPECT_FLOAT_EQ(music->audioSource()->volume(), full);
    EXPECT_TRUE(music->IsPlaying());

    std::vector<std::string> ids;
    for (const Line& l : Sounds()) ids.push_back(l.id);
    // The whole list is compared in order, which also shows that the mega attack adds no sound of
    // its own.
    EXPECT_EQ(ids, (std::vector<std::string>{"Music", "Hit", "EnemyDefeated", "Click", "Victory", "Defeat"}));
}

TEST_F(GameSoundScenario, SoundSwitchedOffStaysOffAfterARestartWhileTheMusicPlays) {
    {
        // The inner scope ends this run before Start begins the next, so the setting can reach it
        // only through the shared data directory.
        tf::EngineRunner first(tf::EngineConfig{.dataPath = dir.path()});
        first.loop().RunBootHooks();
        SaveMaster::LoadAll();
        GameOptionsService::MuteSound(true);
    }
    ASSERT_NO_FATAL_FAILURE(Start());
    Game::InstallPuzzleBot();
    runner->RunFrames(600);
    const auto sounds = Sounds();
    ASSERT_GT(Count(sounds, "Join"), 0);
    // Muted sounds are still logged, with their flag. The equality works both ways: SFX lines must
    // be muted and lines of other channels must not be.
    for (const Line& l : sounds) EXPECT_EQ(l.muted, l.channel == "SFX") << l.id;
}

}  // namespace
