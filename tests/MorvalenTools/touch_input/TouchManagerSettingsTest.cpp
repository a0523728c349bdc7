// The touch manager's settings asset: the shipped resource, and how a front finds its settings.
#include "MorvalenTools/touch_input/TouchManagerSettings.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/reflect/JsonWriter.h"
#include "tests/MorvalenTools/touch_input/TouchRig.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace TouchInputTests {
namespace {

TEST(TouchManagerSettings, ShippedResourceHoldsTheDefaultsOfANewAsset) {
    tf::EngineRunner runner;
    tf::LogCapture logs;
    auto shipped = tf::Resources::Load<TouchManagerSettings>("TouchManagerSettings");
    ASSERT_NE(shipped, nullptr);
    EXPECT_EQ(tf::JsonWriter::Write(*shipped), tf::JsonWriter::Write(TouchManagerSettings{}));
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list. The capture starts before Load to catch whatever loading logs.
    EXPECT_TRUE(logs.entries().empty()) << logs.entries().front().text;
}

// A content root in a temporary directory. It must outlive the runner that reads from it, so the
// tests declare it first. The Resources directory is created in either case, the settings file
// only if there is text for it.
struct ContentDir {
    tf::test::TempDir dir;
    explicit ContentDir(const std::string& settingsJson) {
        std::filesystem::create_directories(dir.path() + "/Resources");
        if (!settingsJson.empty()) tf::test::WriteFile(dir.File("Resources/TouchManagerSettings.json"), settingsJson);
    }
    tf::EngineConfig Config() const {
        tf::EngineConfig c;
        c.contentPath = dir.path();
        return c;
    }
};

TEST(TouchManagerSettings, FrontWithoutSettingsUsesTheResource) {
    ContentDir content(R"({"$type":"TouchManagerSettings","MaxSimultaneousTouch":3,"swipeMinLength":250})");
    tf::EngineRunner runner(content.Config());
    // Null settings send the front to the resource. Its 3 slots and 250 pixels differ from the
    // defaults of 1 and 500, so the checks can tell the two apart.
    MakeFront(nullptr, true);
    TouchManager* manager = TouchInputHandler::TOUCH_MANAGER();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->slotCount(), 3);
    EXPECT_EQ(manager->settings().swipeMinLength, 250.f);
    EXPECT_EQ(manager->settings().TapTreshold, 0.1f);  // fields the file leaves out keep their defaults
}

TEST(TouchManagerSettings, NoSettingsAnywhereWarnsAndUsesTheDefaults) {
    ContentDir content("");
    tf::EngineRunner runner(content.Config());
    // Capturing starts before MakeFront, because the front wakes inside that call and may already
    // log there.
    tf::LogCapture logs;
    MakeFront(nullptr, true);
    TouchManager* manager = TouchInputHandler::TOUCH_MANAGER();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->slotCount(), 1);
    EXPECT_TRUE(logs.Contains(tf::LogLevel::Warning,
                              "[TouchInput] the TouchInputHandler has no Settings and there is no "
                              "\"TouchManagerSettings\" resource; the touch manager uses the default settings"));
}

}  // namespace
}  // namespace TouchInputTests
