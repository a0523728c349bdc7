// The mega attack as a player meets it: the Arena played by the bot until the first picture is forged,
// watched frame by frame: slow motion until the impact, then the flash, the shake and the heavy
// vibration together, and the picture shown offscreen at its flash (tests/golden/mega_attack_flash.png;
// TF_UPDATE_GOLDEN=1 rewrites it).
#include "MorvalenTools/camera/CameraManager.h"
#include "_Game/autoplay/PuzzleBot.h"
#include "_Game/combat/CombatManager.h"
#include "_Game/combat/Player.h"
#include "_Game/combat/ScreenFlash.h"
#include "_Game/combat/ZoneTrigger.h"
#include "_Game/services/Haptics.h"
#include "engine/animation/Animator.h"
#include "engine/app/EngineRunner.h"
#include "engine/assets/FileSceneSource.h"
#include "engine/core/Time.h"
#include "engine/platform/Haptics.h"
#include "engine/ui/Image.h"
#include "tests/render_support/GoldenImage.h"
#include "tests/render_support/OffscreenRender.h"
#include "tests/support/TestSupport.h"

#include "engine/core/Accessibility.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace Game::Scripts::Combat;
using MorvalenTools::CameraManager::CameraManager;

// Holds one Arena run on its own data folder. Construction only sets the engine up, so the golden
// test can attach its offscreen renderer before Start() loads the scene; `player` stays null until
// Start() has run.
struct MegaRig {
    explicit MegaRig(int w = 1080, int h = 1920)
        : runner(tf::EngineConfig{.screenWidth = w, .screenHeight = h, .dataPath = dir.path()}) {}
    // Kept out of the constructor because ASSERT_TRUE returns from the enclosing function, which
    // must be void.
    void Start() {
        // The shake list and the enemy count are static and outlive a rig, so a shake left by an
        // earlier test could satisfy the check for one below.
        CameraManager::Shakes.clear();
        ZoneTrigger::ResetEnemyCount();
        runner.loop().RunBootHooks();
        ASSERT_TRUE(tf::FileSceneSource::LoadStartScene("Arena"));
        Game::InstallPuzzleBot(1);
        runner.RunFrames(2);
        player = CombatManager::Instance()->GetPlayer();
        ASSERT_TRUE(player);
    }
    // Declared before `runner`, whose initialiser reads dir.path(); members are destroyed in
    // reverse, so the folder also outlasts the engine that uses it.
    tf::test::TempDir dir;
    tf::EngineRunner runner;
    Player* player = nullptr;
};

TEST(MegaAttack, SlowMotionUntilTheImpactThenFlashShakeAndAHeavyVibration) {
    MegaRig rig;
    rig.Start();
    std::vector<tf::HapticPreset> played;
    tf::Haptics::SetBackend([&](tf::HapticPreset p) {
        played.push_back(p);
        return true;
    });
    ::Haptics::UseHaptics = true;
    // The budget is 3600 frames, a minute at 60 frames a second.
    ASSERT_TRUE(rig.runner.RunUntil([&] { return rig.player->IsMegaAttacking(); }, 60 * 60)) << "no picture forged";
    // The count is static and keeps running, so tests compare it with a value taken beforehand
    // instead of with zero.
    const int flashesBefore = ScreenFlash::playedCount();
    // Slowed while the blow winds up; nothing of the impact yet.
    float slowest = 1;
    bool impact = false;
    float scaleAtImpact = 0, normalizedAtImpact = 0;
    const float slowMotionTime = rig.player->slowMotionTime;
    // Steps one frame at a time so that the time scale and the animation position are read on the
    // very frame the flash count rises. The slowest scale is sampled before that check, so it
    // includes the impact frame.
    for (int f = 0; f < 600 && rig.player->IsMegaAttacking() && !impact; ++f) {
        rig.runner.Frame();
        slowest = std::min(slowest, tf::Time::timeScale());
        if (ScreenFlash::playedCount() > flashesBefore) {
            impact = true;
            scaleAtImpact = tf::Time::timeScale();
            normalizedAtImpact = rig.player->animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
        }
    }
    ASSERT_TRUE(impact) << "the impact never came";
    EXPECT_FLOAT_EQ(slowest, 0.5f);
    // Both values are on the animation's normalised scale, so this says the flash comes after the
    // slow-motion point of the swing.
    EXPECT_GT(normalizedAtImpact, slowMotionTime);
    EXPECT_LT(scaleAtImpact, 1.f) << "the impact comes out of slow motion over 0.1 s";
    EXPECT_FALSE(CameraManager::Shakes.empty()) << "the shake starts with the flash";
    // Other presets may have been played too; only the heavy one has to occur exactly once.
    EXPECT_EQ(std::count(played.begin(), played.end(), tf::HapticPreset::HeavyImpact), 1);
    ASSERT_TRUE(ScreenFlash::Overlay());
    EXPECT_GT(ScreenFlash::Overlay()->color().a, 0.5f);
    rig.runner.RunFrames(12);  // 0.2 s
    EXPECT_FLOAT_EQ(tf::Time::timeScale(), 1.f) << "back to full speed 0.1 s after the impact";
    // Makes 24 frames, 0.4 s, since the impact; by then the overlay must be fully transparent, not
    // just faint.
    rig.runner.RunFrames(12);
    EXPECT_EQ(ScreenFlash::Overlay()->color().a, 0.f) << "the flash is short";
    ASSERT_TRUE(rig.runner.RunUntil([&] { return !rig.player->IsMegaAttacking(); }, 600));
    EXPECT_FLOAT_EQ(tf::Time::timeScale(), 1.f);
    // The backend refers to the local `played`, so it is taken out before that vector goes away.
    tf::Haptics::SetBackend(nullptr);
    ::Haptics::UseHaptics = false;
}

TEST(MegaAttack, TheVibrationOptionSilencesIt) {
    MegaRig rig;
    rig.Start();
    int played = 0;
    // The comma expression counts the call, then reports success. Every preset counts here, not
    // only the heavy one.
    tf::Haptics::SetBackend([&](tf::HapticPreset) { return ++played, true; });
    ::Haptics::UseHaptics = false;
    const int flashes = ScreenFlash::playedCount();
    // Waits for the flash because it shows that an impact took place; without one, zero vibrations
    // would prove nothing.
    ASSERT_TRUE(rig.runner.RunUntil([&] { return ScreenFlash::playedCount() > flashes; }, 60 * 60));
    EXPECT_EQ(played, 0);
    tf::Haptics::SetBackend(nullptr);
}

// Reduced motion: the blow lands as before (its vibration says when), but the screen neither flashes
// nor shakes.
TEST(MegaAttack, ReducedMotionLandsTheBlowWithoutAFlashOrAShake) {
    MegaRig rig;
    rig.Start();
    tf::Accessibility::Set(true, false, false);
    int heavy = 0;
    // The comparison binds tighter than +=, which binds tighter than the comma: a heavy impact
    // adds 1, any other preset adds 0, and the lambda returns true.
    tf::Haptics::SetBackend([&](tf::HapticPreset p) { return heavy += p == tf::HapticPreset::HeavyImpact, true; });
    ::Haptics::UseHaptics = true;
    const int flashes = ScreenFlash::playedCount();
    bool moved = false;
    // The result is stored and asserted only after the global settings are restored, since a
    // failing ASSERT_TRUE would return before them.
    const bool landed = rig.runner.RunUntil(
        [&] {
            // A world-to-camera override is taken as the sign of a shake, and `moved` stays true
            // once one has been seen.
            if (auto* cam = tf::Camera::main(); cam && cam->hasWorldToCameraOverride()) moved = true;
            return heavy > 0;
        },
        60 * 60);
    // Half a second more, so a flash that came after the vibration would still be counted.
    rig.runner.RunFrames(30);
    tf::Accessibility::Set(false, false, false);
    tf::Haptics::SetBackend(nullptr);
    ::Haptics::UseHaptics = false;
    ASSERT_TRUE(landed) << "no mega attack landed";
    EXPECT_EQ(ScreenFlash::playedCount(), flashes) << "no flash";
    EXPECT_TRUE(!ScreenFlash::Overlay() || ScreenFlash::Overlay()->color().a == 0.f);
    EXPECT_FALSE(moved) << "no camera shake";
}

TEST(MegaAttackGolden, TheFlashFrame) {
    MegaRig rig(270, 480);
    // Made after the rig, so it is destroyed before the runner it refers to. 270 x 480 keeps the
    // 9:16 shape of the default 1080 x 1920 at a quarter of each side.
    tf::test::OffscreenRender gl{rig.runner, 270, 480};
    ASSERT_TRUE(gl.ok()) << "no offscreen GL context";
    rig.Start();
    const int flashes = ScreenFlash::playedCount();
    ASSERT_TRUE(rig.runner.RunUntil([&] { return ScreenFlash::playedCount() > flashes; }, 60 * 60));
    rig.runner.RunFrames(3);  // the flash falling off, the pieces flying, the weapon in hand
    EXPECT_TRUE(tf::test::MatchesGolden("mega_attack_flash", gl.Frame(), 12, 0.01));
}

}  // namespace
