// Layers and tags as the content declares them in Resources/TagsAndLayers.json.
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace tf::test {
namespace {

// The content path is global, so each test saves it and TearDown puts it back, even after a failed
// ASSERT. The scratch folder is deleted later, with the fixture, when the path no longer points at
// it.
class LayerMaskTest : public ::testing::Test {
protected:
    void SetUp() override { saved = Application::contentPath(); }
    void TearDown() override { Application::SetContentPath(saved); }
    // Points the content root at a scratch folder holding this TagsAndLayers.json (none when empty).
    void UseFile(const std::string& json) {
        std::filesystem::create_directories(dir.File("Resources"));
        if (!json.empty()) WriteFile(dir.File("Resources/TagsAndLayers.json"), json);
        Application::SetContentPath(dir.path());
    }
    std::string saved;
    TempDir dir;
};

TEST_F(LayerMaskTest, TheGamesFileNamesTheRigLayerAndTheCombatTags) {
    Application::SetContentPath(SourceContentDir());
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("AnimationRig"), 8);
    EXPECT_EQ(LayerMask::LayerToName(8), "AnimationRig");
    // Lookups that fail do not throw: an unknown name gives -1, and both an unnamed layer (31) and
    // an index past the end (32) give an empty string.
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::LayerToName(31), "");
    EXPECT_EQ(LayerMask::LayerToName(32), "");
    EXPECT_EQ(LayerMask::GetMask("Default", "AnimationRig"), 1 | (1 << 8));
    for (const char* tag : {"Untagged", "HitBox", "Enemy", "Player"}) EXPECT_TRUE(LayerMask::IsTagDefined(tag)) << tag;
    EXPECT_FALSE(LayerMask::IsTagDefined("Boss"));

    LogCapture logs;
    // An unknown name adds no bit and logs a warning; the known ones still count, here 1 << 8 =
    // 256.
    EXPECT_EQ(LayerMask::GetMask("AnimationRig", "Nope"), 1 << 8);
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "[Physics] No layer is named \"Nope\""));
    LayerMask rig = LayerMask::GetMask("AnimationRig");
    // Contains takes the layer's index, 8, not its bit, 256.
    EXPECT_TRUE(rig.Contains(8));
    EXPECT_FALSE(rig.Contains(0));
}

TEST_F(LayerMaskTest, AContentFolderDeclaresItsOwnLayersAndTags) {
    // A layer's number is its position in the array, so the empty strings hold places open and
    // "Top" lands on 31, the last one.
    UseFile(R"({"$type": "TagsAndLayers", "tags": ["Boss", "Boss", 3],
               "layers": ["Default", "Water", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
                          "", "", "", "", "", "", "", "", "", "", "", "", "", "", "Top"]})");
    // The file is read on the first lookup, so the capture has to start before it to see the
    // error.
    LogCapture logs;
    EXPECT_EQ(LayerMask::NameToLayer("Water"), 1);
    EXPECT_EQ(LayerMask::NameToLayer("Top"), 31);
    // Shifted as unsigned because bit 31 is the sign bit of an int.
    EXPECT_EQ(LayerMask::GetMask("Top"), static_cast<int>(1u << 31));
    EXPECT_EQ(LayerMask::NameToLayer("AnimationRig"), -1) << "the file replaces the defaults";
    // "Untagged" comes first although the file does not list it, the repeated "Boss" is kept once,
    // and the number 3 is dropped with an error.
    EXPECT_EQ(LayerMask::tags(), (std::vector<std::string>{"Untagged", "Boss"}));
    EXPECT_EQ(logs.Count(LogLevel::Error, "Resources/TagsAndLayers.json: tags[2]: expected a string"), 1);
}

TEST_F(LayerMaskTest, ALayerListedInLayerCollisionsMeetsOnlyTheLayersItNamesBothWays) {
    // By position: Default 0, Hit 1, Sphere 2, Zone 3. Two layers meet only if neither one's entry
    // leaves the other out; a layer without an entry excludes nobody.
    UseFile(R"({"$type": "TagsAndLayers", "layers": ["Default", "Hit", "Sphere", "Zone"],
               "layerCollisions": [{"layer": "Hit", "collidesWith": ["Sphere", "Nope"]},
                                   {"layer": "Zone", "collidesWith": ["Default", "Hit"]},
                                   {"layer": "Ghost", "collidesWith": []}]})");
    LogCapture logs;
    EXPECT_EQ(LayerMask::CollisionMask(1), 1u << 2) << "Hit meets Sphere only";
    // The & 0xF keeps the four named layers, since unlisted ones such as 31 would also set their
    // bits. 0b0111 is Default, Hit and Sphere itself.
    EXPECT_EQ(LayerMask::CollisionMask(2) & 0xF, 0b0111u) << "Sphere meets all but Zone, which does not name it";
    EXPECT_EQ(LayerMask::CollisionMask(3), 1u) << "Zone names Hit, but Hit does not name Zone";
    // Bits 0, 2 and 3: Default meets itself, Sphere, and Zone, which names it. Hit is missing
    // because its entry does not name Default.
    EXPECT_EQ(LayerMask::CollisionMask(0) & 0xF, 0b1101u);
    EXPECT_EQ(LayerMask::CollisionMask(31) & 0xF, 0b0101u) << "an unlisted layer meets the unrestricted ones";
    EXPECT_EQ(LayerMask::CollisionMask(32), 0u);
    // One unknown name costs only itself, so Hit still meets Sphere; an unknown "layer" drops its
    // whole entry.
    EXPECT_EQ(logs.Count(LogLevel::Error, "layerCollisions[0]: no layer is named \"Nope\""), 1);
    EXPECT_EQ(logs.Count(LogLevel::Error, "layerCollisions[2]: no layer is named \"Ghost\"; the entry is ignored"), 1);

    // Changing the content path is enough for the next lookup to use the other file; no Reload is
    // needed here.
    Application::SetContentPath(SourceContentDir());
    const int hitBox = LayerMask::NameToLayer("HitBox"), sphere = LayerMask::NameToLayer("AttackSphere");
    // Guards the shifts below: a missing layer would be -1, and shifting by a negative count is
    // undefined.
    ASSERT_GE(hitBox, 0);
    ASSERT_GE(sphere, 0);
    EXPECT_EQ(LayerMask::CollisionMask(hitBox), 1u << sphere) << "the game's hit boxes meet only attack spheres";
    EXPECT_EQ(LayerMask::CollisionMask(sphere), 1u << hitBox);
    EXPECT_EQ(LayerMask::CollisionMask(LayerMask::NameToLayer("Zone")), 1u << LayerMask::NameToLayer("Player"));
}

TEST_F(LayerMaskTest, BadFilesAreReportedAndLeaveUsableLayersAndTags) {
    struct Case {
        const char* json;
        const char* error;  // a fragment of the logged reason, or "" for none
    };
    // Whatever the file, AnimationRig must stay on 8 and HitBox stay defined. The case with "A"
    // twice lists AnimationRig at index 8 itself; the others fall back on the defaults.
    const std::vector<Case> cases = {
        {"", ""},
        {"[1, 2]", "Resources/TagsAndLayers.json: expected a JSON object"},
        {"{not json", "Resources/TagsAndLayers.json: parse error"},
        {R"({"layers": {"8": "AnimationRig"}})", "Resources/TagsAndLayers.json: layers: expected an array"},
        {R"({"layers": ["Default", "A", "A", "", "", "", "", "", "AnimationRig"]})", "layer name \"A\" is used twice"},
        {R"({"tags": "Player"})", "Resources/TagsAndLayers.json: tags: expected an array"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        std::filesystem::remove_all(dir.File("Resources"));
        UseFile(c.json);
        // The path is the same for every case, so the tables are dropped by hand. Reload does not
        // read the file yet: the capture starts after it and still sees the error, logged by the
        // first lookup.
        LayerMask::Reload();
        LogCapture logs;
        EXPECT_EQ(LayerMask::NameToLayer("AnimationRig"), 8);
        EXPECT_TRUE(LayerMask::IsTagDefined("HitBox"));
        // A missing file is no error and must log nothing at all; a bad one is reported once,
        // however many lookups follow.
        if (*c.error)
            EXPECT_EQ(logs.Count(LogLevel::Error, c.error), 1);
        else
            EXPECT_TRUE(logs.entries().empty());
    }
    // Names L0 to L32 are 33 layers, one too many: L31 gets the last place and L32 is refused.
    std::string many = R"({"layers": [)";
    for (int i = 0; i < 33; ++i) many += (i ? ",\"L" : "\"L") + std::to_string(i) + "\"";
    UseFile(many + "]}");
    LayerMask::Reload();
    LogCapture logs;
    EXPECT_EQ(LayerMask::NameToLayer("L31"), 31);
    EXPECT_EQ(LayerMask::NameToLayer("L32"), -1);
    EXPECT_EQ(logs.Count(LogLevel::Error, "only 32 layers exist"), 1);
}

TEST_F(LayerMaskTest, AHundredThousandTagsAreHashedAndAFolderInPlaceOfTheFileIsReported) {
    std::string many = R"({"tags": [)";
    // Comparing each new tag with all earlier ones would take about five billion comparisons, so a
    // slow lookup shows up as a slow test.
    for (int i = 0; i < 100000; ++i) many += (i ? ",\"T" : "\"T") + std::to_string(i) + "\"";
    UseFile(many + "]}");
    LayerMask::Reload();
    EXPECT_TRUE(LayerMask::IsTagDefined("T99999"));
    EXPECT_TRUE(LayerMask::IsTagDefined("Untagged"));
    EXPECT_FALSE(LayerMask::IsTagDefined("T100000"));
    // The 100000 listed tags plus the built-in "Untagged".
    EXPECT_EQ(LayerMask::tags().size(), 100001u);

    std::filesystem::remove_all(dir.File("Resources"));
    // Creates a folder under the file's own name: the path exists but cannot be read as a file,
    // which is reported, unlike a missing file, and the defaults apply.
    std::filesystem::create_directories(dir.File("Resources/TagsAndLayers.json"));
    LayerMask::Reload();
    LogCapture logs;
    EXPECT_TRUE(LayerMask::IsTagDefined("HitBox"));
    EXPECT_EQ(logs.Texts(LogLevel::Error),
              std::vector<std::string>{
                  "Resources/TagsAndLayers.json: is not a file (a folder or something else has its name)"});
}

}  // namespace
}  // namespace tf::test
