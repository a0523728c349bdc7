// Crowded fights as a player watches them: two levels with three enemies to a zone, played by the bot
// from launch, checked every frame for two things that would read as a fault on screen: two enemies
// standing inside each other (on their feet or getting up: a thrown one may fly over another), and two
// damage numbers drawn over each other (the mega attack's gold number stays the biggest and is drawn
// above the small ones).
#include "MorvalenTools/feedbacks/UiFeedback.h"
#include "MorvalenTools/feedbacks/UiFeedbackObject.h"
#include "_Game/autoplay/PuzzleBot.h"
#include "_Game/combat/CombatManager.h"
#include "_Game/combat/Enemy.h"
#include "_Game/combat/HealthBar.h"
#include "_Game/combat/Player.h"
#include "_Game/combat/ZoneTrigger.h"
#include "_Game/feedbacks/GameFeedbacks.h"
#include "_Game/saves/PlayerSave.h"
#include "_Game/saves/SaveMaster.h"
#include "engine/app/EngineRunner.h"
#include "engine/assets/FileSceneSource.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Game::Scripts::Combat;
using MorvalenTools::Menus::Feedbacks::UiFeedback;
using MorvalenTools::Menus::Feedbacks::UiFeedbackObject;

// Nearer than this (centre to centre) two enemies stand in each other: their bodies are 0.35 in
// radius. A thrown enemy getting up under a running one came within 0.02.
constexpr float kApart = CombatManager::kEnemySpacing - 2e-3f;

struct Shown {
    tf::Rect area;
    float fontSize;
    int sibling;
};

// Every number the feedback layer shows now, with the area its text covers.
std::vector<Shown> NumbersShown() {
    std::vector<Shown> out;
    UiFeedback* layer = UiFeedback::Instance();
    if (!layer) return out;
    tf::Transform* root = layer->transform();
    for (int i = 0; i < root->childCount(); ++i) {
        tf::GameObject* go = root->GetChild(i)->gameObject();
        auto* number = go->GetComponent<UiFeedbackObject>();
        tf::Text* text = number ? number->text() : nullptr;
        if (!number || !text || !go->activeSelf() || !number->IsPlaying()) continue;
        const std::string& s = text->text();
        if (s.empty() || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
        const tf::Vector2 size = text->preferredSize();
        const tf::Vector2 at = number->rectTransform()->anchoredPosition();
        out.push_back({{at.x - size.x / 2, at.y - size.y / 2, size.x, size.y}, text->fontSize, i});
    }
    return out;
}

// How two shown numbers break the rule, or empty.
std::string Overlap(const std::vector<Shown>& shown) {
    for (std::size_t a = 0; a < shown.size(); ++a)
        for (std::size_t b = a + 1; b < shown.size(); ++b) {
            const Shown& p = shown[a];
            const Shown& q = shown[b];
            if (p.area.Overlaps(q.area))
                return "numbers at (" + std::to_string(p.area.x) + ", " + std::to_string(p.area.y) + ") and (" +
                       std::to_string(q.area.x) + ", " + std::to_string(q.area.y) + ") overlap";
        }
    return {};
}

// On its feet or getting up (not thrown about by physics, where bodies may pass over each other).
bool Solid(const Enemy& e) { return e.OnItsFeet() || (e.State() == EnemyState::Ejected && e.IsStandingUp()); }

class CrowdedFight : public ::testing::Test {
protected:
    void Launch(int level, std::uint32_t seed = 1) {
        log.Clear();
        ZoneTrigger::ResetEnemyCount();
        runner = std::make_unique<tf::EngineRunner>(tf::EngineConfig{.seed = seed, .dataPath = dir.path()});
        runner->loop().RunBootHooks();
        SaveMaster::LoadAll();
        SaveMaster::GetSave<PlayerSave>()->SetLevel(level - 1);
        SaveMaster::GetSave<PlayerSave>()->Save();
        ASSERT_NE(tf::FileSceneSource::LoadStartScene(), nullptr);
        Game::InstallPuzzleBot(1);
    }
    bool Ended() const { return log.Count(tf::LogLevel::Info, "[Combat] Victory") + log.Count(tf::LogLevel::Info, "[Combat] Defeat") > 0; }

    tf::test::TempDir dir;
    tf::LogCapture log;
    std::unique_ptr<tf::EngineRunner> runner;
};

TEST_F(CrowdedFight, EnemiesNeverStandInsideEachOtherAndNumbersNeverCoverEachOther) {
    for (int level : {11, 12}) {
        SCOPED_TRACE("level " + std::to_string(level));
        Launch(level);
        float nearest = 1e9f;
        int mostNumbers = 0, framesWithTwo = 0;
        float highest = 0;  // the highest top of a number, as a share of the screen's height
        std::string overlap;
        ASSERT_TRUE(runner->RunUntil(
            [&] {
                CombatManager* manager = tf::FindObjectOfType<CombatManager>();
                if (manager && manager->CurrentZone()) {
                    const auto& enemies = manager->CurrentZone()->Enemies();
                    for (std::size_t a = 0; a < enemies.size(); ++a)
                        for (std::size_t b = a + 1; b < enemies.size(); ++b) {
                            const Enemy* p = enemies[a].get();
                            const Enemy* q = enemies[b].get();
                            if (!p || !q || p->IsDead() || q->IsDead() || !Solid(*p) || !Solid(*q)) continue;
                            tf::Vector3 d = p->transform()->position() - q->transform()->position();
                            d.y = 0;
                            nearest = std::min(nearest, glm::length(d));
                        }
                }
                const std::vector<Shown> shown = NumbersShown();
                mostNumbers = std::max(mostNumbers, static_cast<int>(shown.size()));
                for (const Shown& n : shown) highest = std::max(highest, n.area.yMax() / UiFeedback::Instance()->rectVector().y);
                framesWithTwo += shown.size() >= 2;
                if (overlap.empty()) overlap = Overlap(shown);
                return Ended();
            },
            9000))
            << "the level never ended";
        std::printf("level %d: enemies at least %.2f apart; up to %d numbers at once (%d frames with two or more)\n",
                    level, nearest, mostNumbers, framesWithTwo);
        EXPECT_GE(nearest, kApart);
        EXPECT_GE(mostNumbers, 2) << "no two numbers ever showed together: the check saw nothing";
        EXPECT_EQ(overlap, "");
        // The level's title and progress bar take the top eighth of the screen: no number covers them.
        EXPECT_LE(highest, 0.885f);
        runner.reset();
    }
}

// Blows at one spot in one frame (several enemies hit together, or one fighter hit in quick succession),
// with the mega attack's number among them: each number gets its own place, and the gold one keeps its
// place and is drawn last.
TEST_F(CrowdedFight, NumbersSpawnedTogetherAtOneSpotFanOutAroundTheMegaNumber) {
    Launch(12);
    CombatManager* manager = nullptr;
    ASSERT_TRUE(runner->RunUntil([&] {
        manager = tf::FindObjectOfType<CombatManager>();
        return manager && manager->GetPlayer() && UiFeedback::Instance();
    }, 1200));
    const tf::Transform* at = manager->GetPlayer()->transform();
    Game::GameFeedbacks::Damage(at, 12);
    tf::Text* mega = Game::GameFeedbacks::MegaDamage(at, 240);
    ASSERT_NE(mega, nullptr);
    const tf::Vector2 megaStart = mega->rectTransform()->anchoredPosition();
    for (int amount : {7, 31, 9, 18, 25}) Game::GameFeedbacks::Damage(at, amount);
    for (int frame = 0; frame < 40; ++frame) {
        const std::vector<Shown> shown = NumbersShown();
        ASSERT_EQ(shown.size(), 7u) << "frame " << frame;
        ASSERT_EQ(Overlap(shown), "") << "frame " << frame;
        const auto biggest = std::max_element(shown.begin(), shown.end(),
                                              [](const Shown& a, const Shown& b) { return a.fontSize < b.fontSize; });
        for (const Shown& s : shown) EXPECT_LE(s.sibling, biggest->sibling) << "a small number drawn over the mega one";
        if (frame == 0) {
            EXPECT_FLOAT_EQ(mega->rectTransform()->anchoredPosition().x, megaStart.x) << "the mega number moved aside";
            EXPECT_FLOAT_EQ(mega->rectTransform()->anchoredPosition().y, megaStart.y);
        }
        runner->Frame();
    }
}

// The player's bar rides over its head, wherever the fight leans or turns the body (it used to hang over
// the object the body stands on, off to one side of the head on screen).
TEST_F(CrowdedFight, ThePlayersBarStaysOverItsHead) {
    Launch(12);
    CombatManager* manager = nullptr;
    ASSERT_TRUE(runner->RunUntil([&] {
        manager = tf::FindObjectOfType<CombatManager>();
        return manager && manager->CurrentZone();
    }, 1800));
    Player* player = manager->GetPlayer();
    tf::Transform* head = nullptr;
    std::vector<tf::Transform*> open{player->transform()};
    while (!open.empty() && !head) {
        tf::Transform* t = open.back();
        open.pop_back();
        if (t->gameObject()->name() == "Head") head = t;
        for (int i = 0; i < t->childCount(); ++i) open.push_back(t->GetChild(i));
    }
    ASSERT_NE(head, nullptr);
    float worst = 0;
    int seen = 0;
    for (int frame = 0; frame < 600; ++frame) {
        runner->Frame();
        HealthBar* bar = player->healthBar.get();
        tf::Camera* cam = tf::Camera::main();
        if (!bar || !cam || !bar->IsShowing()) continue;
        ++seen;
        const float barX = cam->WorldToViewportPoint(bar->transform()->position()).x;
        const float headX = cam->WorldToViewportPoint(head->position()).x;
        worst = std::max(worst, std::abs(barX - headX));
    }
    EXPECT_GT(seen, 0) << "the bar never showed";
    EXPECT_LT(worst, 0.01f) << "the bar drifted off the head by this share of the screen's width";
}

}  // namespace
