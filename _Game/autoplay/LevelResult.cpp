/*
 * Records one level run and reports it as a single line. Install prepares the save and subscribes
 * to the level's end; Update then waits for the start tap and samples the puzzle each frame
 * through Watch. Ended takes the last sample and writes the result, after which Update quits the
 * application if a path was given. Quitting earlier writes the line as unfinished.
 */
#include "_Game/autoplay/LevelResult.h"
#include "engine/core/Math.h"

#include "_Game/Menus/MenuStart.h"
#include "_Game/combat/CombatFlow.h"
#include "_Game/combat/Player.h"
#include "_Game/saves/PlayerSave.h"
#include "_Game/saves/SaveMaster.h"
#include "_Game/tile_puzzle/TilePuzzle.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Scene.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>

namespace Game {

TF_REGISTER_TYPE(LevelResult, "LevelResult", "Game.LevelResult");

using Game::Scripts::Combat::CombatFlow;
using Game::Scripts::TilePuzzle::TilePuzzle;

namespace {
std::string Joined(const std::vector<int>& values) {
    std::string out;
    for (int v : values) {
        if (!out.empty()) out += ';';
        out += std::to_string(v);
    }
    return out;
}
}  // namespace

LevelResult* LevelResult::Install(int level, std::string path, std::string profile, std::uint32_t seed) {
    if (level > 0) {
        SaveMaster::LoadAll();
        if (PlayerSave* save = SaveMaster::GetSave<PlayerSave>()) {
            // The save counts from 0: level 4 is stored as 3.
            save->SetLevel(level - 1);
            save->Save();
        } else {
            tf::Log::Error("[LevelResult] there is no PlayerSave to start the level from");
        }
    }
    tf::GameObject* object = tf::GameObject::Create("LevelResult");
    tf::DontDestroyOnLoad(object);
    auto* result = object->AddComponent<LevelResult>();
    // With level 0 this holds 1 until the start tap reads the real level from the save.
    result->level = std::max(level, 1);
    result->path = std::move(path);
    result->profile = std::move(profile);
    result->seed = seed;
    // The callback holds a raw pointer, so the token is kept for OnDestroy to unsubscribe before
    // the component goes.
    result->ended_ = CombatFlow::LevelEnded().Add([result](bool won) { result->Ended(won); });
    return result;
}

void LevelResult::OnDestroy() {
    if (ended_) CombatFlow::LevelEnded().Remove(ended_);
    ended_ = 0;
}

void LevelResult::Watch(TilePuzzle& puzzle) {
    if (puzzle.Deals() != seenDeal_) {  // a new picture: the last one's count is final
        seenDeal_ = puzzle.Deals();
        pictureMinimum_.push_back(puzzle.MinimumDrags());
        pictureDrags_.push_back(0);
        counted_ = false;
    }
    if (counted_) return;
    // Overwritten, not added, because DragsMade is already the picture's running total. After a
    // forged picture of 7 drags (minimum 5) and 2 drags on a next one of minimum 4, the lists read
    // 5;4 and 7;2 while the totals stay 7 and 5.
    pictureDrags_.back() = puzzle.DragsMade();
    if (puzzle.IsCompleted()) {
        ++pictures_;
        drags_ += puzzle.DragsMade();
        minimum_ += puzzle.MinimumDrags();
        counted_ = true;
    }
}

void LevelResult::Update() {
    // Set once by Ended; from then on nothing more is measured.
    if (endFrame_ >= 0) {
        // Quit on the frame after the end: the result menu that the end shows starts in one piece.
        if (!path.empty() && !tf::Application::quitRequested()) tf::Application::Quit();
        return;
    }
    if (!subscribedStart_)
        if (auto* start = Menus::MenuStart::Existing()) {
            // Keeps later frames from adding the handler again while the menu waits for its tap.
            subscribedStart_ = true;
            start->OnStart.Add([this] {
                startFrame_ = tf::Time::frameCount();
                if (const PlayerSave* save = SaveMaster::GetSave<PlayerSave>()) level = tf::SaturatingAdd(save->level, 1);
            });
        }
    if (startFrame_ < 0) return;  // pictures count from the start tap on
    if (!puzzle_) puzzle_ = tf::FindObjectOfType<TilePuzzle>();
    if (TilePuzzle* puzzle = puzzle_.get()) Watch(*puzzle);
}

void LevelResult::Ended(bool won) {
    if (endFrame_ >= 0) return;
    // Samples once more before closing, since the level may end after the last Update and the
    // final drags would be lost.
    if (TilePuzzle* puzzle = puzzle_.get()) Watch(*puzzle);
    endFrame_ = tf::Time::frameCount();
    if (const auto* player = tf::FindObjectOfType<Game::Scripts::Combat::Player>())
        damage_ = std::max(player->MaxHealth() - player->CurrentHealth(), 0.f);
    Write(won ? "won" : "lost");
}

std::string LevelResult::Line(const char* result) const {
    // Before the end, the current frame stands in, so an unfinished run still gets a length.
    const int end = endFrame_ >= 0 ? endFrame_ : tf::Time::frameCount();
    return fmt::format("{},{},{},{},{},{:.1f},{},{},{},{},{}", level, profile, seed, result,
                       startFrame_ >= 0 ? end - startFrame_ : 0, damage_, pictures_, drags_, minimum_,
                       Joined(pictureMinimum_), Joined(pictureDrags_));
}

void LevelResult::Write(const char* result) {
    // The first result wins: the quit that follows a win also calls OnApplicationQuit, whose
    // "unfinished" is dropped here.
    if (written_) return;
    written_ = true;
    const std::string line = Line(result);
    tf::Log::Infof("[LevelResult] {}", line);
    if (path.empty()) return;
    // Append mode keeps the lines of earlier runs.
    if (std::FILE* f = std::fopen(path.c_str(), "a")) {
        std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
    } else {
        tf::Log::Errorf("[LevelResult] cannot write {}", path);
    }
}

void LevelResult::OnApplicationQuit() { Write("unfinished"); }

}  // namespace Game
