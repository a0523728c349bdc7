// What graphics draw: fills, missing content, text layout, and batching.
#include "engine/core/Log.h"
#include "engine/reflect/JsonOverwriter.h"
#include "engine/render/Material.h"
#include "engine/render/RenderPipeline.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestRig.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using namespace tf;

// Sums the triangles that fan[0] forms with each neighbouring pair of later points. Each area is
// taken unsigned, so clockwise and counter-clockwise fills measure alike. The corners (0,0),
// (100,0), (100,100), (0,100) give 5000 + 5000 = 10000.
float PolygonArea(const std::vector<Vector2>& fan) {
    float a = 0;
    // Written as i + 1 < size because size() is unsigned: size() - 1 would wrap round on an empty
    // fan. With fewer than three points the loop does not run and the area is 0.
    for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
        Vector2 u = fan[i] - fan[0], v = fan[i + 1] - fan[0];
        a += std::abs(u.x * v.y - u.y * v.x) * 0.5f;
    }
    return a;
}

TEST(Image, RadialFillsCoverTheirShareOfTheRectangle) {
    std::vector<Vector2> fan;
    const Rect r(0, 0, 100, 100);
    // One vector serves every combination, so RadialPolygon has to replace what it finds there:
    // the amount 0 of a later method arrives with the full rectangle of the method before it and
    // must still leave the fan empty.
    for (FillMethod m : {FillMethod::Radial90, FillMethod::Radial180, FillMethod::Radial360})
        for (float amount : {0.f, 0.125f, 0.3f, 0.5f, 0.75f, 1.f})
            for (bool cw : {true, false}) {
                Image::RadialPolygon(r, m, 0, cw, amount, fan);
                // Not an exact share for 90 and 180 (a corner sweep is not uniform in area), so only
                // the ends and monotony matter there; 360 from the centre at 1/8 steps is exact.
                if (amount == 0) {
                    EXPECT_TRUE(fan.empty());
                }
                if (amount == 1) {
                    EXPECT_NEAR(PolygonArea(fan), 10000, 1);
                }
                // These amounts are exact in binary, so comparing floats with == is reliable here.
                // At 0.125 the sweep turns 45 degrees from the middle of a side to a corner, a
                // triangle of 50 * 50 / 2 = 1250, which is 10000 * 0.125. At 0.3 it stops part-way
                // along a side, where angle and area no longer agree, so that amount is left out.
                if (m == FillMethod::Radial360 && (amount == 0.125f || amount == 0.5f || amount == 0.75f)) {
                    EXPECT_NEAR(PolygonArea(fan), 10000 * amount, 1) << "amount " << amount;
                }
            }
    // Clockwise from the bottom, a quarter reaches the left edge's middle.
    Image::RadialPolygon(r, FillMethod::Radial360, 0, true, 0.25f, fan);
    EXPECT_NEAR(fan.back().x, 0, 1e-3f);
    EXPECT_NEAR(fan.back().y, 50, 1e-3f);
}

TEST(Graphics, MissingContentLogsOnceNamingTheFieldAndDrawsNothing) {
    ui_test::Rig rig;
    // Opened before the bad paths are set, so an error is counted whether it is logged when the
    // field is written or when the graphic is drawn.
    LogCapture log;
    Image* plain = rig.Box("Plain", {100, 100}, {50, 50});
    Image* broken = rig.Box("Broken", {300, 100}, {50, 50});
    // Paths that name nothing, as a content file would give them.
    JsonOverwriter::Overwrite(R"({"sprite": "Art/UI/NoSuchSprite"})", *broken);
    auto* text = rig.Rect("Label")->gameObject()->AddComponent<Text>();
    JsonOverwriter::Overwrite(R"({"font": "Art/Fonts/NoSuchFont", "text": "hello"})", *text);
    // More than one frame, so that a message repeated on each frame would push the counts below
    // past 1.
    rig.runner.RunFrames(3);
    EXPECT_EQ(plain->mesh().indices.size(), 6u);  // no sprite at all: a plain rectangle
    EXPECT_TRUE(broken->mesh().indices.empty());
    EXPECT_TRUE(text->mesh().indices.empty());
    EXPECT_EQ(log.Count(LogLevel::Error, "Image on \"Broken\": sprite \"Art/UI/NoSuchSprite\" is missing"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Text on \"Label\": font \"Art/Fonts/NoSuchFont\" is missing"), 1);
}

TEST(Text, WrapsAlignsAndRevealsWithoutMovingTheLayout) {
    ui_test::Rig rig;
    RectTransform* rt = rig.Rect("Label");
    rt->SetSizeDelta({300, 400});
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->fontSize = 40;
    text->SetText("one two three four five six");
    rig.runner.Frame();
    EXPECT_GT(text->lineCount(), 1);
    const int lines = text->lineCount();
    // A copy, not a reference: the next frame rebuilds the mesh, and the positions from before the
    // reveal are needed for the comparison.
    const auto full = text->mesh().vertices;
    text->SetMaxVisibleCharacters(5);
    rig.runner.Frame();
    EXPECT_EQ(text->characterCount(), 5);
    // Only "one t" is shown now, yet the line count is that of the whole text: lines are laid out
    // from all the characters, and the limit only decides which are drawn. Otherwise words would
    // jump between lines during a reveal.
    EXPECT_EQ(text->lineCount(), lines);
    // The shown characters sit exactly where they were.
    const auto& part = text->mesh().vertices;
    ASSERT_FALSE(part.empty());
    EXPECT_EQ(part[0].position, full[0].position);

    text->wordWrap = false;
    text->autoSize = true;
    text->fontSizeMin = 10;
    text->fontSizeMax = 80;
    // Far above the 27 characters of the text, so the earlier limit of 5 no longer hides anything.
    text->SetMaxVisibleCharacters(99999);
    // The wrap and size settings above are assigned directly to members, so the rebuild is
    // requested explicitly before the frame runs.
    text->SetVerticesDirty();
    rig.runner.Frame();
    EXPECT_EQ(text->lineCount(), 1);
    // At 40 the wrapped text needed more than one line in the same width, so one line that fits
    // has to be smaller than that.
    EXPECT_LT(text->fontSizeUsed(), 40);  // shrunk to fit one line in 300 units
    EXPECT_GE(text->fontSizeUsed(), 10);
}

// The horizontal extent of a text's drawn quads, in canvas units.
static std::pair<float, float> DrawnSpan(Text& text) {
    // The limits start inverted so that the first vertex replaces both. A text with no vertices
    // therefore returns the pair (1e9, -1e9), with lo above hi.
    float lo = 1e9f, hi = -1e9f;
    for (const auto& v : text.mesh().vertices) {
        lo = std::min(lo, v.position.x);
        hi = std::max(hi, v.position.x);
    }
    return {lo, hi};
}

TEST(Text, NeverBreaksInsideAWordAndShrinksOneThatCannotFit) {
    ui_test::Rig rig(390, 844);
    RectTransform* rt = rig.Rect("Title");
    // Anchors and pivot both in the bottom-left corner put the left edge at x = 0 and the right
    // edge at 310, which is what lets the checks below use fixed numbers: 0 - 8 and 310 + 8.
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({310, 200});
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->horizontalAlignment = HorizontalAlignment::Center;
    struct Case {
        const char* text;
        float size;
        int lines;
        bool shrinks;
    };
    const Case cases[] = {
        {"TILEFORGE", 150, 1, true},      // one long word: smaller, whole, inside the rectangle
        {"LEVEL 12", 40, 1, false},       // fits as it is
        {"ONE TWO THREE FOUR", 80, 4, false},  // breaks at the spaces only
        {"OUTRAGEOUSLY LONG", 90, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        text->fontSize = c.size;
        text->SetText(c.text);
        rig.runner.Frame();
        EXPECT_EQ(text->lineCount(), c.lines);
        // Checked in both directions: a text that can be broken at its spaces has to keep the size
        // asked for, and only one with a word wider than the rectangle may shrink. "ONE TWO THREE
        // FOUR" stays at 80 on four lines, while "OUTRAGEOUSLY LONG" shrinks and still takes two.
        EXPECT_EQ(text->fontSizeUsed() < c.size, c.shrinks);
        const auto [lo, hi] = DrawnSpan(*text);
        // The quads carry a few pixels of the glyphs' distance-field margin.
        EXPECT_GE(lo, -8.f);
        EXPECT_LE(hi, 318.f);
    }
    // Auto-sized titles fit the word whole even below the smallest size asked for.
    text->autoSize = true;
    // The minimum is set above what the word can have in 310 units, so keeping the word whole and
    // honouring fontSizeMin conflict. The checks below settle it: the word wins and the size drops
    // under 120.
    text->fontSizeMin = 120;
    text->fontSizeMax = 200;
    text->SetText("TILEFORGE");
    rig.runner.Frame();
    EXPECT_EQ(text->lineCount(), 1);
    EXPECT_LE(DrawnSpan(*text).second, 318.f);
    EXPECT_LT(text->fontSizeUsed(), 120);
}

TEST(Text, ScriptsWithoutSpacesBreakBetweenCharacters) {
    ui_test::Rig rig;
    RectTransform* rt = rig.Rect("Label");
    rt->SetSizeDelta({200, 800});
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->fontSize = 40;
    // Twelve characters with no space between them. Treated as one word they would have to shrink
    // like the long title in the test above; the unchanged size of 40 shows that line breaks
    // absorbed the width instead.
    text->SetText("\u30ec\u30d9\u30eb\u30af\u30ea\u30a2\u30ec\u30d9\u30eb\u30af\u30ea\u30a2");
    rig.runner.Frame();
    EXPECT_GT(text->lineCount(), 1);
    EXPECT_EQ(text->fontSizeUsed(), 40);
}

TEST(Batching, AMenuOfImagesAndTextsTakesAFewDrawCalls) {
    ui_test::Rig rig;
    for (int i = 0; i < 40; ++i) {
        // Rows are 36 high and 40 apart, so no two overlap. That leaves the batcher free to draw
        // all the images together and then all the labels without changing the picture: 80
        // graphics in at most three draw calls.
        Image* img = rig.Box("Row", {540, 100 + i * 40.f}, {800, 36});
        RectTransform* label = rig.Rect("Label", img->gameObject());
        label->Stretch();
        auto* t = label->gameObject()->AddComponent<Text>();
        t->SetText("Row label");
    }
    rig.runner.RunFrames(2);
    RenderPipeline* p = rig.runner.loop().Find<RenderPipeline>();
    ASSERT_NE(p, nullptr);
    p->RenderFrame();
    EXPECT_LE(rig.ui().stats().drawCalls, 3);
    // An unchanged frame does not rebuild the canvas.
    rig.runner.Frame();
    EXPECT_EQ(rig.ui().stats().rebatchedCanvases, 0);
}

// What a canvas draws, triangle by triangle in drawing order: a patched batch must draw exactly
// what re-batching the whole canvas would.
class TriangleDevice final : public RenderDevice {
public:
    // The defaulted comparison is exact on every float, so a patched vertex that differs even by
    // rounding from a rebatched one fails the test.
    struct Corner {
        Vector3 position;
        Vector2 uv;
        std::uint32_t color;
        bool operator==(const Corner&) const = default;
    };
    struct Triangle {
        // Compared by address and not owned. The recorded triangles are only meaningful while the
        // rig that holds the textures is alive.
        const Texture* texture;
        Corner corners[3];
        bool operator==(const Triangle&) const = default;
    };
    std::vector<Triangle> triangles;
    bool isNull() const override { return true; }
    const char* name() const override { return "triangles"; }
    void BeginFrame(int, int) override {}
    void BeginPass(const PassDesc&) override {}
    void SetCamera(const CameraUniforms&) override {}
    void DrawMesh(const Mesh&, int, const Material&, const InstanceData*, int, bool) override {}
    void DrawStream(const StreamVertex* sv, int v, const std::uint32_t* idx, int n, const Material& m) override {
        for (int k = 0; k + 2 < n; k += 3) {
            Triangle t{m.mainTexture().get(), {}};
            for (int c = 0; c < 3; ++c) {
                // On failure ASSERT returns from this function, so an index past the vertex array
                // is reported and never read through.
                ASSERT_LT(idx[k + c], static_cast<std::uint32_t>(v));
                const StreamVertex& s = sv[idx[k + c]];
                t.corners[c] = {s.position, s.uv, s.color};
            }
            triangles.push_back(t);
        }
    }
    void EndFrame() override {}
    bool ReadPixels(const RenderTexture*, Bitmap&) override { return false; }
    bool PrepareShader(const Shader&) override { return true; }
    void Release(GpuResourceKind, GpuHandle& h) override { h = {}; }
};

TEST(Batching, AChangedLabelIsPatchedInPlaceAndDrawsWhatARebatchWould) {
    ui_test::Rig rig;
    std::vector<Text*> labels;
    std::vector<Image*> badges;
    for (int i = 0; i < 12; ++i) {
        // Rows are 50 high at 60 apart and span x from 50 to 550. Each badge covers 420 to 460
        // inside its row, so a centred label stays clear of it only while the text is short. This
        // geometry decides which cases below can be patched.
        Image* row = rig.Box("Row", {300, 100 + i * 60.f}, {500, 50});
        RectTransform* label = rig.Rect("Label", row->gameObject());
        label->Stretch();
        auto* t = label->gameObject()->AddComponent<Text>();
        t->fontSize = 30;
        t->horizontalAlignment = HorizontalAlignment::Center;
        t->SetText(fmt::format("Score {:03}", i));
        labels.push_back(t);
        // A badge on each row, right of its label, drawn after it in another texture.
        badges.push_back(rig.Box("Badge", {440, 100 + i * 60.f}, {40, 40}));
    }
    rig.runner.RunFrames(2);
    // A fresh device for each call, so the result holds the triangles of one draw only and two
    // results can be compared directly.
    auto drawn = [&] {
        TriangleDevice d;
        rig.ui().DrawOverlay(d);
        return d.triangles;
    };
    // Forces the whole canvas to be batched again and returns that as the reference. It overwrites
    // the patched state, so the patched triangles must be collected first; it also gives the next
    // case a clean batch to start from.
    auto rebatched = [&] {
        rig.ui().InvalidateNode(nullptr);
        rig.ui().UpdateCanvases();
        return drawn();
    };
    struct Case {
        const char* what;
        int label;
        const char* text;
        bool patched;
    } cases[] = {
        {"the same length", 3, "Score 999", true},
        {"longer, within its row", 5, "Score 12345", true},
        {"shorter", 7, "S 1", true},
        {"over the badge drawn after it", 9, "Score 00000000000", false},
        {"across the row", 11, "Score000000000000000000000000", false},
    };
    for (const Case& c : cases) {
        labels[static_cast<std::size_t>(c.label)]->SetText(c.text);
        // Updates the canvases directly instead of running a frame, so the counters read next
        // belong to this one text change.
        rig.ui().UpdateCanvases();
        EXPECT_EQ(rig.ui().stats().patchedElements > 0, c.patched) << c.what;
        EXPECT_EQ(rig.ui().stats().rebatchedCanvases == 0, c.patched) << c.what;
        const auto patched = drawn();
        EXPECT_FALSE(patched.empty());
        EXPECT_EQ(patched, rebatched()) << c.what;
    }
    // The long label lies under its badge: drawn before it.
    const auto tris = drawn();
    // Images without a sprite share one texture, recognised here as the one that is not the
    // labels' font atlas. Every other triangle then counts as a glyph.
    const Texture* white = nullptr;
    for (const auto& t : tris)
        if (t.texture != labels[9]->font()->atlas().get()) white = t.texture;
    // badge starts at tris.size() to mean "not found yet", which the ASSERT below turns into a
    // failure.
    std::size_t lastGlyph = 0, badge = tris.size();
    const Vector3 badgeCentre = badges[9]->transform()->position();
    for (std::size_t k = 0; k < tris.size(); ++k) {
        if (tris[k].texture != white) lastGlyph = std::max(lastGlyph, k);
        else if (badge == tris.size() && std::abs(tris[k].corners[0].position.y - badgeCentre.y) < 25 &&
                 std::abs(tris[k].corners[0].position.x - badgeCentre.x) < 25)
            badge = k;
    }
    ASSERT_LT(badge, tris.size());
    EXPECT_LT(lastGlyph, badge);
}

}  // namespace

// An idle window draws again only when something reports a change: the UI reports its own.
TEST(UiChanges, ReachTheLoopWhenWhatIsDrawnChanges) {
    ui_test::Rig rig;
    tf::Image* box = rig.Box("Box", {100, 100}, {50, 50});
    // Runs the change and one frame, then tells whether the loop's counter moved. Only the
    // difference matters, since the counter carries on from earlier calls.
    auto reportedBy = [&](const std::function<void()>& change) {
        const auto before = rig.runner.loop().changesReported();
        change();
        rig.runner.Frame();
        return rig.runner.loop().changesReported() != before;
    };
    // The first frame reports its layout even without a change. It has to be used up here, or the
    // quiet check that follows would see it.
    EXPECT_TRUE(reportedBy([] {}));  // the first layout
    EXPECT_FALSE(reportedBy([] {}));
    EXPECT_TRUE(reportedBy([&] { box->SetColor({1, 0, 0, 1}); }));
    EXPECT_FALSE(reportedBy([] {}));
    // Disabling the canvas removes content rather than altering it, and must be reported too, or
    // an idle window would keep showing the old picture. The quiet frame after it shows that one
    // change is not reported again and again.
    EXPECT_TRUE(reportedBy([&] { rig.canvas->SetEnabled(false); }));
    EXPECT_FALSE(reportedBy([] {}));
}
