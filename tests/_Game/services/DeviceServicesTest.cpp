// The device services: rate-limited haptics, the screen ratio, version changes between runs, and the
// frame counter.
#include "_Game/services/AppVersion.h"
#include "_Game/services/Device.h"
#include "_Game/services/FPS.h"
#include "_Game/services/Haptics.h"
#include "engine/app/EngineRunner.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Screen.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// Runs the static device services inside simulated engine runs: each test builds an EngineRunner,
// steps time or frames by hand, and checks return values, log lines or callbacks. The services
// keep their state in static members, so the order of steps within a test matters. Device and
// AppVersion do their work from the boot hooks, which those tests call explicitly, while the frame
// counter comes into being on first use. Version changes are detected through a data folder that
// two successive runs share.
TEST(Haptics, OffByDefaultAndRateLimitedUnlessForced) {
    tf::EngineRunner runner;
    tf::LogCapture log;
    EXPECT_FALSE(Haptics::PlayHaptic(tf::HapticPreset::Success));
    Haptics::UseHaptics = true;
    // Time has to pass between plays, because unforced calls closer than 0.1 s to the last one are
    // refused.
    runner.RunFor(0.2f);
    EXPECT_TRUE(Haptics::PlayHaptic(tf::HapticPreset::Success));
    runner.RunFor(0.05f);  // 0.05 s later
    EXPECT_FALSE(Haptics::PlayHaptic(tf::HapticPreset::HeavyImpact));
    // The second argument forces the play past the rate limit, at the same moment the unforced
    // call was refused.
    EXPECT_TRUE(Haptics::PlayHaptic(tf::HapticPreset::HeavyImpact, true));
    runner.RunFor(0.1f);
    // This is the third accepted call; the two refused ones log no impact, which gives the count
    // of 3 below.
    EXPECT_TRUE(Haptics::PlayHaptic(tf::HapticPreset::Selection));
    // Whatever the type, the light impact plays; without a motor it is a logged no-op.
    EXPECT_EQ(log.Count(tf::LogLevel::Info, "[Haptics] LightImpact: 15 ms at 40 % (no vibration on this device)"), 3);
}

TEST(Haptics, EachPresetHasItsOwnPatternAndReachesTheDeviceUnlessSwitchedOff) {
    using tf::HapticPreset;
    const HapticPreset all[] = {HapticPreset::Selection,    HapticPreset::Success,     HapticPreset::Warning,
                                HapticPreset::Failure,      HapticPreset::LightImpact, HapticPreset::MediumImpact,
                                HapticPreset::HeavyImpact,  HapticPreset::RigidImpact, HapticPreset::SoftImpact};
    // Equal descriptions collapse in the set, so its size reaches the number of presets only if
    // they all differ.
    std::set<std::string> patterns;
    for (HapticPreset p : all) {
        const tf::HapticPattern pattern = tf::Haptics::Pattern(p);
        EXPECT_GT(pattern.onTime(), 0) << tf::Haptics::Name(p);
        EXPECT_GT(pattern.strength, 0.f);
        EXPECT_LE(pattern.strength, 1.f);
        patterns.insert(tf::Haptics::Describe(p));
    }
    EXPECT_EQ(patterns.size(), std::size(all)) << "no two presets feel the same";
    EXPECT_EQ(tf::Haptics::Describe(HapticPreset::Success), "20, 60, 40 ms at 60 %");

    tf::EngineRunner runner;
    std::vector<HapticPreset> device;
    // The recording backend takes the place of the device and holds a reference to the local
    // vector, so it is removed again before the test ends.
    tf::Haptics::SetBackend([&](HapticPreset p) {
        device.push_back(p);
        return true;
    });
    Haptics::UseHaptics = true;
    EXPECT_TRUE(Haptics::PlayPreset(HapticPreset::HeavyImpact));
    // Forced, since no time has been stepped in this run to satisfy the rate limit.
    EXPECT_TRUE(Haptics::PlayHaptic(HapticPreset::Success, true));
    Haptics::UseHaptics = false;  // the Vibration option
    EXPECT_FALSE(Haptics::PlayPreset(HapticPreset::HeavyImpact));
    // Forcing gets past the rate limit but not past the option.
    EXPECT_FALSE(Haptics::PlayHaptic(HapticPreset::Success, true));
    tf::Haptics::SetBackend(nullptr);
    // PlayPreset hands its own preset through, while PlayHaptic turned Success into LightImpact.
    // The two refused calls left no entry.
    EXPECT_EQ(device, (std::vector<HapticPreset>{HapticPreset::HeavyImpact, HapticPreset::LightImpact}));
}

TEST(Device, ARotationRaisesOnRatioChangedOnce) {
    tf::EngineRunner runner(tf::EngineConfig{.screenWidth = 1080, .screenHeight = 1920, .screenDpi = 420});
    runner.loop().RunBootHooks();
    // The boot hooks create the instance; without it the remaining checks would mean nothing, so
    // the test stops here.
    ASSERT_NE(Device::Instance(), nullptr);
    int changes = 0;
    Device::OnRatioChanged.Add([&] { ++changes; });
    runner.RunFrames(3);
    // The ratio is width over height: 0.5625 upright and about 1.778 after the turn.
    EXPECT_FLOAT_EQ(Device::Ratio(), 1080.f / 1920);
    tf::Screen::SetResolution(1920, 1080);
    runner.RunFrames(5);
    // The count covers the frames before the turn as well as the five after it, so a ratio that
    // stays the same raises nothing further.
    EXPECT_EQ(changes, 1);
    EXPECT_FLOAT_EQ(Device::Ratio(), 1920.f / 1080);
    // 2203 px over 420 dpi is 5.2 inches: a phone. The same screen at 200 dpi is 11 inches: a tablet.
    EXPECT_TRUE(Device::IsPhone());
    tf::Screen::SetResolution(1920, 1080, 200);
    // Read straight after the change with no frame in between, so the new dpi must take effect at
    // once.
    EXPECT_TRUE(Device::IsTablet());
    // 200 dots per inch over 2.54 cm per inch is about 78.74 pixels per cm.
    EXPECT_NEAR(Device::PxPerCm(), 200 / 2.54f, 1e-3f);
    tf::Screen::SetResolution(1920, 1080, -1);  // no dpi reported: 160
}

TEST(AppVersion, AFirstInstallIsAnUpdateFromZeroAndTheNextRunIsNot) {
    tf::test::TempDir data;
    std::vector<std::pair<std::string, std::string>> seen;
    {
        // The inner block ends this run before the second one opens the same data folder.
        tf::EngineRunner runner(tf::EngineConfig{.dataPath = data.path()});
        // Registered before the boot hooks, so this callback has to wait for the version check to
        // call it.
        AppVersion::WhenUpdated([&](const std::string& a, const std::string& b) { seen.emplace_back(a, b); });
        runner.loop().RunBootHooks();
        EXPECT_TRUE(AppVersion::hasBeenUpdated);
        EXPECT_EQ(AppVersion::previousVersion, "0.0.0");
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].second, tf::Application::version());
        // Asked after the check: answered at once.
        AppVersion::WhenUpdated([&](const std::string& a, const std::string& b) { seen.emplace_back(a, b); });
        EXPECT_EQ(seen.size(), 2u);
        EXPECT_EQ(tf::PlayerPrefs::GetString("AppVersion"), tf::Application::version());
    }
    tf::EngineRunner again(tf::EngineConfig{.dataPath = data.path()});
    again.loop().RunBootHooks();
    EXPECT_FALSE(AppVersion::hasBeenUpdated);
    EXPECT_EQ(AppVersion::previousVersion, tf::Application::version());
    // Still two entries: the second run finds the stored version equal to the current one and
    // calls neither earlier callback.
    EXPECT_EQ(seen.size(), 2u);
}

TEST(FPS, PublishesOncePerPeriodRoundingTiesToEven) {
    EXPECT_EQ(FPS::FramesPerSecond(59.5f, 1), 60);
    // Rounding halves up would give 59 here; ties to even gives 58, while 59.5 above goes to 60
    // under either rule.
    EXPECT_EQ(FPS::FramesPerSecond(58.5f, 1), 58);
    EXPECT_EQ(FPS::FramesPerSecond(119, 2), 60);  // 59.5
    EXPECT_EQ(FPS::FramesPerSecond(117, 2), 58);  // 58.5

    tf::EngineRunner runner(tf::EngineConfig{.frameStep = 1.0 / 30});
    EXPECT_FALSE(FPS::exists());
    // The first GetFPS creates the counter, and 60 is the value it reports before any period has
    // been measured.
    EXPECT_EQ(FPS::GetFPS(), 60);
    EXPECT_TRUE(FPS::exists());
    std::vector<int> updates;
    FPS::_instance->Updated.Add([&](int fps) { updates.push_back(fps); });
    // Two periods of one second complete; the extra 0.05 s absorbs rounding in the frame steps
    // without reaching a third.
    runner.RunFor(2.05f);
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_EQ(updates[0], 30);
    EXPECT_EQ(FPS::GetFPSToTstring(), "30");
    FPS::_instance->_framesPerSecond = 350;
    // The text is capped at 299 although the stored number is 350.
    EXPECT_EQ(FPS::GetFPSToTstring(), "299");
    // Losing focus stops the count; regaining it starts afresh at 60.
    runner.InjectFocus(false);
    runner.RunFor(2.f);
    // Two unfocused seconds would otherwise have published two more values.
    EXPECT_EQ(updates.size(), 2u);
    runner.InjectFocus(true);
    EXPECT_EQ(FPS::GetFPS(), 60);
    runner.RunFor(1.05f);
    EXPECT_EQ(updates.size(), 3u);
}

}  // namespace
