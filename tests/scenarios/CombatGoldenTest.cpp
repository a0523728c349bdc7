// The fight as a player sees it, rendered offscreen and compared with tests/golden/combat_*.png:
// the Arena played by the bot, caught while the player chains combo moves, on three screens. TF_UPDATE_GOLDEN=1 rewrites
// the picture.
#include "MorvalenTools/MenuManager/SafeArea.h"
#include "MorvalenTools/camera/CameraManager.h"
#include "_Game/autoplay/PuzzleBot.h"
#include "_Game/combat/CombatManager.h"
#include "_Game/combat/Player.h"
#include "_Game/combat/ZoneTrigger.h"
#include "engine/animation/Animator.h"
#include "engine/app/EngineRunner.h"
#include "engine/assets/FileSceneSource.h"
#include "engine/platform/Screen.h"
#include "tests/render_support/GoldenImage.h"
#include "tests/render_support/OffscreenRender.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Game::Scripts::Combat;

struct Shot {
    const char* name;
    int width, height;
    float notch, banner;
};

// Mid-fight on three phones: the window, a 19.5:9 phone at pixel ratio 3 with its notch and the banner,
// and a 4:3 tablet. The fighters stand whole in the free rectangle above the puzzle.
class CombatGolden : public ::testing::TestWithParam<Shot> {};

TEST_P(CombatGolden, AFightMidCombo) {
    const Shot shot = GetParam();
    tf::test::TempDir dir;
    tf::EngineRunner runner(tf::EngineConfig{.screenWidth = shot.width, .screenHeight = shot.height, .dataPath = dir.path()});
    tf::test::OffscreenRender gl{runner, shot.width, shot.height};
    ASSERT_TRUE(gl.ok()) << "no offscreen GL context";
    // Shakes an earlier run left fading (the list outlives engine runs) would move this camera.
    MorvalenTools::CameraManager::CameraManager::Shakes.clear();
    tf::Screen::SetSafeAreaInsets(shot.notch, 0, 0, 0);
    ZoneTrigger::ResetEnemyCount();
    runner.loop().RunBootHooks();
    ASSERT_TRUE(tf::FileSceneSource::LoadStartScene("Arena"));
    MorvalenTools::MenuManager::SafeArea::AdsHeightChanged(shot.banner);
    Game::InstallPuzzleBot(1);
    runner.RunFrames(2);
    Player* player = CombatManager::Instance()->GetPlayer();
    ASSERT_TRUE(player);
    const int combo1 = tf::Animator::StringToHash("Combo1"), combo2 = tf::Animator::StringToHash("Combo2");
    const bool found = runner.RunUntil([&] {
        const auto s = player->animator->GetCurrentAnimatorStateInfo(0);
        return (s.tagHash == combo1 || s.tagHash == combo2) && s.normalizedTime > 0.4f;
    }, 60 * 60);
    MorvalenTools::MenuManager::SafeArea::AdsHeightChanged(0);
    tf::Screen::SetSafeAreaInsets(0, 0, 0, 0);
    ASSERT_TRUE(found) << "no combo within a minute";
    // After other fights in the same process a few hundred pixels (a third of a percent) come out
    // differently while the fight itself is frame for frame the same: 1 % is allowed.
    EXPECT_TRUE(tf::test::MatchesGolden(shot.name, gl.Frame(), 12, 0.01));
}

std::string ShotName(const ::testing::TestParamInfo<Shot>& info) {
    const std::string name = info.param.name, base = "combat_arena_mid_combo";
    return name == base ? std::string("Window") : name.substr(base.size() + 1);
}

INSTANTIATE_TEST_SUITE_P(Phones, CombatGolden,
                         ::testing::Values(Shot{"combat_arena_mid_combo", 540, 960, 0, 0},
                                           Shot{"combat_arena_mid_combo_notch_banner", 1170, 2532, 141, 186},
                                           Shot{"combat_arena_mid_combo_tablet", 768, 1024, 0, 0}),
                         ShotName);

}  // namespace
