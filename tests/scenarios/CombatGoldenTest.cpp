// The fight as a player sees it, rendered offscreen and compared with tests/golden/combat_*.png:
// the Arena played by the bot, caught while the player chains combo moves. TF_UPDATE_GOLDEN=1 rewrites
// the picture.
#include "MorvalenTools/camera/CameraManager.h"
#include "_Game/autoplay/PuzzleBot.h"
#include "_Game/combat/CombatManager.h"
#include "_Game/combat/Player.h"
#include "_Game/combat/ZoneTrigger.h"
#include "engine/animation/Animator.h"
#include "engine/app/EngineRunner.h"
#include "engine/assets/FileSceneSource.h"
#include "tests/render_support/GoldenImage.h"
#include "tests/render_support/OffscreenRender.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace Game::Scripts::Combat;

TEST(CombatGolden, AFightMidCombo) {
    tf::test::TempDir dir;
    tf::EngineRunner runner(tf::EngineConfig{.screenWidth = 270, .screenHeight = 480, .dataPath = dir.path()});
    tf::test::OffscreenRender gl{runner, 270, 480};
    ASSERT_TRUE(gl.ok()) << "no offscreen GL context";
    // Shakes an earlier run left fading (the list outlives engine runs) would move this camera.
    MorvalenTools::CameraManager::CameraManager::Shakes.clear();
    ZoneTrigger::ResetEnemyCount();
    runner.loop().RunBootHooks();
    ASSERT_TRUE(tf::FileSceneSource::LoadStartScene("Arena"));
    Game::InstallPuzzleBot(1);
    runner.RunFrames(2);
    Player* player = CombatManager::Instance()->GetPlayer();
    ASSERT_TRUE(player);
    const int combo1 = tf::Animator::StringToHash("Combo1"), combo2 = tf::Animator::StringToHash("Combo2");
    ASSERT_TRUE(runner.RunUntil([&] {
        const auto s = player->animator->GetCurrentAnimatorStateInfo(0);
        return (s.tagHash == combo1 || s.tagHash == combo2) && s.normalizedTime > 0.4f;
    }, 60 * 60)) << "no combo within a minute";
    // After other fights in the same process a few hundred pixels (a third of a percent) come out
    // differently while the fight itself is frame for frame the same: 1 % is allowed.
    EXPECT_TRUE(tf::test::MatchesGolden("combat_arena_mid_combo", gl.Frame(), 12, 0.01));
}

}  // namespace
