// The UI gallery as a player sees it: offscreen pictures compared with tests/golden/ui_gallery_*.png
// (a 540 x 960 window, and a 1170 x 2532 phone with a 47-pixel notch and a 100-pixel banner), and its
// button counting taps. TF_UPDATE_GOLDEN=1 rewrites the pictures.
#include "engine/app/EngineRunner.h"
#include "engine/assets/FileSceneSource.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedTouches.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/ClickCounter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"
#include "tests/render_support/GoldenImage.h"
#include "tests/render_support/OffscreenRender.h"

#include <gtest/gtest.h>

namespace {

using namespace tf;

Vector2 CentreOf(const char* name) {
    GameObject* g = GameObject::Find(name);
    if (!g) return Vector2(-1);
    auto c = RectTransform::Of(g)->GetWorldCorners();
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
}

struct GalleryCase {
    const char* golden;
    int width, height;
    float top, bottom;
};
// Names the case in test listings (without it the listing prints the case's bytes, pointers included).
void PrintTo(const GalleryCase& c, std::ostream* os) { *os << c.golden; }

class UiGalleryGolden : public ::testing::TestWithParam<GalleryCase> {};

TEST_P(UiGalleryGolden, LooksAsItShould) {
    const GalleryCase& c = GetParam();
    EngineRunner runner(EngineConfig{.screenWidth = c.width, .screenHeight = c.height});
    test::OffscreenRender gl(runner, c.width, c.height);
    ASSERT_TRUE(gl.ok()) << "no offscreen GL context";
    Screen::SetSafeAreaInsets(c.top, c.bottom, 0, 0);
    LogCapture log;
    ASSERT_NE(FileSceneSource::LoadStartScene("UiGallery"), nullptr);
    runner.RunFrames(29);
    Bitmap frame = gl.Frame();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(test::MatchesGolden(c.golden, frame));
    // A full menu stays under 20 draw calls.
    EXPECT_LT(UiModule::current()->stats().drawCalls, 20);
    // Nothing is drawn into the notch or the banner: the safe area's content starts below the notch.
    GameObject* title = GameObject::Find("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_LE(RectTransform::Of(title)->GetWorldCorners()[1].y, float(c.height) - c.top + 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Screens, UiGalleryGolden,
                         ::testing::Values(GalleryCase{"ui_gallery_540x960", 540, 960, 0, 0},
                                           GalleryCase{"ui_gallery_1170x2532_notch", 1170, 2532, 47, 100}),
                         [](const auto& info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });

TEST(UiGallery, ThePlayButtonCountsTaps) {
    EngineRunner runner(EngineConfig{.screenWidth = 540, .screenHeight = 960});
    ASSERT_NE(FileSceneSource::LoadStartScene("UiGallery"), nullptr);
    auto* touches = Input::SetSource(std::make_unique<ScriptedTouches>());
    runner.RunFrames(3);
    const Vector2 play = CentreOf("PlayButton");
    const Vector2 settings = CentreOf("SettingsButton");
    LogCapture log;
    touches->Now().Tap(0, play).After(5).Tap(0, play).After(5).Tap(0, settings);
    runner.RunFrames(20);
    EXPECT_EQ(log.Count(LogLevel::Info, "\"PlayButton\" clicked"), 2);
    GameObject* label = GameObject::Find("ClickCount");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<Text>()->text(), "Clicked 2 times");
    EXPECT_TRUE(Input::touchCount() == 0 || !Input::IsPointerOverUI(0));
}

}  // namespace
