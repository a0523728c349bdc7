// Hostile content: the shipped content with one mutation per row, as a modder or a damaged download
// would leave it. Each row goes through --check-content, which must name the file and the fault, and a
// headless run, which must end normally: no crash, no sanitizer report, no file read outside the
// content root (a decoy beside the root would be refused by name, never opened).
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// How one run of the game ended. The defaults describe a run that never started: no exit code, no
// signal and no output.
struct Outcome {
    // Stays -1 when the process could not be started or did not exit normally, so it matches
    // neither the 1 expected of the check nor the 0 expected of the play run.
    int code = -1;
    // Set only from a wait status, so a failed popen leaves it false and shows up through `code`
    // alone.
    bool signalled = false;
    std::string output;
};

// Runs the binary through a shell that first changes into `dir`, so a file written to a relative
// path lands where the test later lists the entries. If the cd fails, && keeps the game from
// starting and the shell's own failure becomes the code. Paths are wrapped in single quotes, so
// they must not contain one themselves. The display variables are unset and stderr is merged into
// the output, where sanitizer reports go.
Outcome RunGame(const std::string& args, const std::string& dir) {
    std::string cmd = "cd '" + dir + "' && env -u DISPLAY -u WAYLAND_DISPLAY '" TF_GAME_BINARY "' " + args + " 2>&1";
    Outcome r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) r.output.append(buf.data(), n);
    // pclose waits for the child and returns its wait status, not a plain exit code. The pipe has
    // been read to its end by now, so the child cannot be blocked on a full one.
    const int status = pclose(p);
    // The status belongs to the shell. A shell may also report a killed child as an ordinary exit
    // code of 128 plus the signal number, which is why the test compares `code` as well as this
    // flag.
    r.signalled = !WIFEXITED(status);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Reads the whole file without newline translation, as the binary formats need. A file that cannot
// be opened gives an empty string, not an error.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The copy's files are hard links to the source tree: a mutated file is unlinked first, never written
// through.
void Write(const fs::path& file, const std::string& bytes) {
    // Removing a file that does not exist is not an error, so the same call serves for replacing
    // content and for creating a decoy.
    fs::remove(file);
    fs::create_directories(file.parent_path());
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before the next step or the game reads it.
    std::ofstream(file, std::ios::binary) << bytes;
}
// Parses the file, lets `edit` change the tree in place and writes it back through Write. The
// ordered Json type keeps the members in their order. A file that does not parse throws, which
// fails the row.
void EditJson(const fs::path& file, const std::function<void(Json&)>& edit) {
    Json j = Json::parse(Bytes(file));
    edit(j);
    Write(file, j.dump(1));
}
// The rows put this bare JSON text under a .glb name, without the binary container around it.
std::string Gltf(const Json& j) { return j.dump(); }
// Edits the first object, depth first, that has the member `key`.
bool EditFirstWith(Json& j, const char* key, const std::function<void(Json&)>& edit) {
    // The object itself is tried before its children, so the outermost match on a path wins, and
    // the search stops after one edit.
    if (j.is_object() && j.contains(key)) return edit(j), true;
    // True for arrays and objects alike; iterating over an object visits its member values.
    if (j.is_structured())
        for (Json& child : j)
            if (EditFirstWith(child, key, edit)) return true;
    return false;
}

// One row of the table: how to damage a copy of the content, and what the check has to print about
// it. `file` and `says` must appear on the same output line, in that order.
struct Mutation {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    // Changes the copy at `root`; `outside` is a folder beside it holding decoys.
    std::function<void(const fs::path& root, const fs::path& outside)> apply;
    const char* file;  // the file the check must name
    const char* says;  // and what it must say of it
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name; without it a
// failure would dump the struct's raw bytes.
void PrintTo(const Mutation& m, std::ostream* out) { *out << m.name; }

// Used both as the path below the root and as the name the check must print.
const char* kFont = "Art/Fonts/Quicksand-Bold.json";

// Builds the table before any test runs. The lambdas only touch files later, when a test calls
// `apply` on its own fresh copy, so the rows do not affect each other.
std::vector<Mutation> Mutations() {
    return {
        {"PngHeaderThenASecondSignature",  // the 2 GiB reallocation the fuzzer found
         [](const fs::path& r, const fs::path&) {
             // 33 bytes are the 8-byte PNG signature and the complete 25-byte IHDR chunk, so the
             // header still reads correctly and the fault begins at the next chunk.
             std::string png = Bytes(r / "Art/Feedbacks/FeedbackAtlas.png").substr(0, 33);
             // The reader takes the next four bytes as a big-endian chunk length: 0x89 'P' 'N' 'G'
             // is 0x89504E47, the 2303741511 expected below.
             png += std::string("\x89PNG\r\n\x1a\n", 8);
             // Pads with zeros to 100 bytes, so the chunk has some data behind its header but
             // nowhere near the length it claims.
             png.resize(100, '\0');
             Write(r / "Art/Feedbacks/FeedbackAtlas.png", png);
         },
         "Art/Feedbacks/FeedbackAtlas.png", "chunk 1 says 2303741511 bytes"},
        {"PngCutInItsPixels",
         [](const fs::path& r, const fs::path&) {
             const std::string png = Bytes(r / "Art/Feedbacks/FeedbackAtlas.png");
             Write(r / "Art/Feedbacks/FeedbackAtlas.png", png.substr(0, png.size() / 2));
         },
         "Art/Feedbacks/FeedbackAtlas.png", "not a readable picture"},
        {"GltfNodeChainTooDeep",
         [](const fs::path& r, const fs::path&) {
             Json nodes = Json::array();
             // Node i has node i + 1 as its only child and the last has none: one chain 100000
             // deep, without a cycle.
             for (int i = 0; i < 100000; ++i) nodes.push_back(i + 1 < 100000 ? Json{{"children", {i + 1}}} : Json::object());
             Write(r / "Art/Characters/Brute.glb", Gltf({{"asset", {{"version", "2.0"}}}, {"nodes", nodes}}));
         },
         "Art/Characters/Brute.glb", "nested deeper than 128 nodes"},
        {"GltfJsonNestedTooDeep",
         [](const fs::path& r, const fs::path&) {
             // The brackets balance, so the JSON is valid and only its depth is wrong. It is put
             // together as text because dumping a Json value that deep would itself recurse once
             // per level.
             Write(r / "Art/Characters/Brute.glb", R"({"asset":{"version":"2.0"},"extras":)" + std::string(100000, '[') +
                                                       std::string(100000, ']') + "}");
         },
         "Art/Characters/Brute.glb", "JSON nested deeper than 256 levels"},
        {"GltfBufferAtAnAbsolutePath",
         [](const fs::path& r, const fs::path&) {
             Write(r / "Art/Characters/Brute.glb",
                   Gltf({{"asset", {{"version", "2.0"}}}, {"buffers", {{{"uri", "/etc/passwd"}, {"byteLength", 4}}}}}));
         },
         "Art/Characters/Brute.glb", "buffers[0].uri: refused: '/etc/passwd' is an absolute path"},
        {"GltfBufferClimbingOutOfTheRoot",
         [](const fs::path& r, const fs::path& out) {
             // The decoy is 5 bytes long, the same as the byteLength declared below, so its size
             // gives no other reason to turn it down.
             Write(out / "Player.bin", "decoy");
             // Art/Characters lies two folders below the root, so the third "../" is the one that
             // steps above it.
             Write(r / "Art/Characters/Brute.glb",
                   Gltf({{"asset", {{"version", "2.0"}}},
                         {"buffers", {{{"uri", "../../../outside/Player.bin"}, {"byteLength", 5}}}}}));
         },
         "Art/Characters/Brute.glb", "leaves the content root"},
        {"GltfBufferInAFolderLinkedOutside",
         [](const fs::path& r, const fs::path& out) {
             Write(out / "Player.bin", "decoy");
             // The uri holds no "..", so its text looks harmless; only resolving the link shows
             // that it leaves the root. Folders in the copy are real ones, so the link does not
             // appear in the source tree.
             fs::create_directory_symlink(out, r / "Art/Characters/Linked");
             Write(r / "Art/Characters/Brute.glb",
                   Gltf({{"asset", {{"version", "2.0"}}}, {"buffers", {{{"uri", "Linked/Player.bin"}, {"byteLength", 5}}}}}));
         },
         "Art/Characters/Brute.glb", "leaves the content root (through a link)"},
        {"SoundFolderLinkedOutside",
         [](const fs::path& r, const fs::path& out) {
             // The data is copied out before the folder is removed and replaced by a link. The
             // same files stay readable through the link, so their place is the only thing wrong.
             // remove_all unlinks the copy's names; the source tree keeps its own.
             fs::copy(r / "Audio/Data", out / "Data", fs::copy_options::recursive);
             fs::remove_all(r / "Audio/Data");
             fs::create_directory_symlink(out / "Data", r / "Audio/Data");
         },
         "Audio/Data", "leaves the content root (through a link)"},
        {"SoundClipPathClimbingOut",
         [](const fs::path& r, const fs::path& out) {
             // A real sound stands at the target: the root is content/_Game, so "../../outside"
             // taken from there is the folder of decoys.
             fs::copy_file(r / "Audio/Music.ogg", out / "Music.ogg");
             EditJson(r / "Audio/Data/Music.json", [](Json& j) { j["audioClip"] = "../../outside/Music"; });
         },
         "Audio/Data/Music.json", "audioClip: asset '../../outside/Music': refused"},
        {"AnimationClipPathClimbingOut",
         [](const fs::path& r, const fs::path&) {
             EditJson(r / "Animation/Enemy.json", [](Json& j) { j["clips"] = "../outside/Humanoid"; });
         },
         "Animation/Enemy.json", "clips: asset '../outside/Humanoid': refused"},
        {"PrefabPathClimbingOut",
         [](const fs::path& r, const fs::path&) {
             EditJson(r / "Scenes/Level01.scene.json",
                      [](Json& j) { EditFirstWith(j, "$prefab", [](Json& o) { o["$prefab"] = "../outside/Player"; }); });
         },
         "Scenes/Level01.scene.json", "refused"},
        {"SceneNestedTooDeep",
         [](const fs::path& r, const fs::path&) {
             std::string scene = Bytes(r / "Scenes/Level01.scene.json");
             // Goes in right after the opening brace, with a trailing comma, so the rest of the
             // scene stays valid JSON and the depth is the only fault.
             scene.insert(scene.find('{') + 1, "\"deep\": " + std::string(100000, '[') + std::string(100000, ']') + ",");
             Write(r / "Scenes/Level01.scene.json", scene);
         },
         "Scenes/Level01.scene.json", "nested deeper than 256 levels"},
        // Fonts ship baked (a glyph table and its atlas picture): nothing parses a font file at run time.
        {"FontGlyphTableCut",
         [](const fs::path& r, const fs::path&) { Write(r / kFont, Bytes(r / kFont).substr(0, 20000)); },
         kFont, "parse error"},
        {"FontAtlasCut",
         [](const fs::path& r, const fs::path&) {
             // The picture is cut, but the check is expected to name the glyph table that uses it.
             Write(r / "Art/Fonts/LeagueSpartan-Bold.atlas.png", Bytes(r / "Art/Fonts/LeagueSpartan-Bold.atlas.png").substr(0, 30000));
         },
         "Art/Fonts/LeagueSpartan-Bold.json", "not a readable picture"},
        {"FontGlyphsNotAList",
         [](const fs::path& r, const fs::path&) {
             Json font = Json::parse(Bytes(r / "Art/Fonts/Quicksand-Medium.json"));
             font["glyphs"] = "garbage";
             Write(r / "Art/Fonts/Quicksand-Medium.json", font.dump());
         },
         "Art/Fonts/Quicksand-Medium.json", "glyphs: expected an array"},
        {"FontGlyphOutsideItsAtlas",
         [](const fs::path& r, const fs::path&) {
             Json font = Json::parse(Bytes(r / "Art/Fonts/Quicksand-Bold.json"));
             // All four numbers are valid JSON, so the file parses and only the comparison with
             // the atlas can refuse the glyph.
             font["glyphs"][6]["uv"] = {{"x", 1e30}, {"y", -1e30}, {"width", 5}, {"height", -3}};
             Write(r / "Art/Fonts/Quicksand-Bold.json", font.dump());
         },
         "Art/Fonts/Quicksand-Bold.json", "glyphs[6]: uv lies outside the atlas"},
        {"OggSaysItLasts2Pow31Samples",
         [](const fs::path& r, const fs::path&) {
             std::string ogg = Bytes(r / "Audio/Hit.ogg");
             // Every Ogg page starts with "OggS"; the last page's granule position gives the
             // length of the stream.
             const std::size_t last = ogg.rfind("OggS");
             // The granule position is 8 bytes, little-endian, at offset 6 of the page: 0x80 in
             // byte 3 is 0x80 << 24 = 2^31.
             for (int i = 0; i < 8; ++i) ogg[last + 6 + i] = i == 3 ? '\x80' : '\0';  // granule 2^31
             // The page's checksum over its bytes with the checksum field zero, as the reader checks it.
             for (int i = 0; i < 4; ++i) ogg[last + 22 + i] = '\0';
             // Without a fresh checksum the page would be refused as damaged, before its length
             // mattered. The last page runs to the end of the file, so the loop covers exactly
             // that page.
             std::uint32_t crc = 0;
             for (std::size_t i = last; i < ogg.size(); ++i) {
                 // Each byte enters at the top and is shifted out bit by bit. From a crc of 0, a
                 // byte of 1 gives 0x01000000, seven shifts make it 0x80000000, and the eighth
                 // drops that bit and leaves 0x04C11DB7.
                 crc ^= std::uint32_t(std::uint8_t(ogg[i])) << 24;
                 for (int b = 0; b < 8; ++b) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
             }
             // Stored little-endian, lowest byte first, in the field zeroed above.
             for (int i = 0; i < 4; ++i) ogg[last + 22 + i] = static_cast<char>(crc >> (8 * i));
             Write(r / "Audio/Hit.ogg", ogg);
         },
         "Audio/Hit.ogg", "a sound may last at most"},
        {"MusicCut",
         [](const fs::path& r, const fs::path&) {
             const std::string ogg = Bytes(r / "Audio/Music.ogg");
             // The headers at the front survive and the later pages are lost, so the fault lies in
             // the audio, not in recognising the format.
             Write(r / "Audio/Music.ogg", ogg.substr(0, ogg.size() * 2 / 3));
         },
         "Audio/Music.ogg", "the Ogg Vorbis file is cut"},
        {"SoundOnChannel99",
         [](const fs::path& r, const fs::path&) {
             EditJson(r / "Audio/Data/Hit.json", [](Json& j) { j["channel"] = 99; });
         },
         "Audio/Data/Hit.json", "channel: 99 is not one of 0 to 1"},
        {"SoundAtPitch0",
         [](const fs::path& r, const fs::path&) { EditJson(r / "Audio/Data/Hit.json", [](Json& j) { j["pitch"] = 0; }); },
         "Audio/Data/Hit.json", "pitch: 0 is out of range"},
        {"LevelAtBuildIndex99999",
         [](const fs::path& r, const fs::path&) {
             EditJson(r / "Data/Levels/Level01.json", [](Json& j) { j["_sceneReference"]["sceneBuildIndex"] = 99999; });
         },
         "Data/Levels/Level01.json", "_sceneReference.sceneBuildIndex: 99999 is not a scene of the build"},
        {"LevelAtANegativeBuildIndex",
         [](const fs::path& r, const fs::path&) {
             // The negative twin of the row above: a comparison with the upper bound alone would
             // let -1 through.
             EditJson(r / "Data/Levels/Level02.json", [](Json& j) { j["_sceneReference"]["sceneBuildIndex"] = -1; });
         },
         "Data/Levels/Level02.json", "_sceneReference.sceneBuildIndex: -1 is not a scene of the build"},
        {"AdModeUnknown",
         [](const fs::path& r, const fs::path&) {
             EditJson(r / "Resources/AdNetworkSettings.json", [](Json& j) { j["mode"] = 99; });
         },
         "Resources/AdNetworkSettings.json", "mode: 99 is out of range (0 to 3)"},
        {"AdDelayNegative",
         [](const fs::path& r, const fs::path&) {
             EditJson(r / "Resources/AdNetworkSettings.json", [](Json& j) { j["loadDelay"] = -5; });
         },
         "Resources/AdNetworkSettings.json", "loadDelay: -5 is out of range"},
        {"InterstitialTemplateMissing",
         [](const fs::path& r, const fs::path&) { fs::remove(r / "Prefabs/Ads/TestInterstitial.prefab.json"); },
         "Prefabs/Ads/TestInterstitial.prefab.json", "missing"},
        {"AnimatorWith100000States",
         [](const fs::path& r, const fs::path&) {
             EditJson(r / "Animation/Enemy.json", [](Json& j) {
                 Json& states = j["layers"][0]["states"];
                 // A copy, not a reference: push_back may reallocate the array and leave a
                 // reference to its element dangling.
                 const Json first = states[0];
                 for (int i = 0; i < 100000; ++i) {
                     Json s = first;
                     // Each state gets its own name, so the number of states is the fault and not
                     // a repeated name. The expected text stops at "100", the leading digits of
                     // the total, and so does not depend on how many states the controller ships
                     // with.
                     s["name"] = "S" + std::to_string(i);
                     states.push_back(s);
                 }
             });
         },
         "Animation/Enemy.json", "layers[0].states: 100"},
        {"PrefabWith100000Components",  // each Rigidbody looked through all the others: minutes to build
         [](const fs::path& r, const fs::path&) {
             EditJson(r / "Prefabs/Combat/EnemyBrute.prefab.json", [](Json& j) {
                 const Json first = j["components"][0];
                 // The expected 100002 is these 100000 and the two components the prefab ships
                 // with.
                 for (int i = 0; i < 100000; ++i) j["components"].push_back(first);
             });
         },
         "Prefabs/Combat/EnemyBrute.prefab.json", "100002 components; an object has at most 64"},
        {"LevelSequenceWithAnEmptyEntry",  // level 3 would send the player back to level 1
         [](const fs::path& r, const fs::path&) {
             EditJson(r / "Data/Levels/LevelSequence.json", [](Json& j) { j["_levelsData"][2] = ""; });
         },
         "Data/Levels/LevelSequence.json", "_levelsData[2]: names no level"},
        {"TransitionWith100000Conditions",  // each tried on every frame
         [](const fs::path& r, const fs::path&) {
             EditJson(r / "Animation/Enemy.json", [](Json& j) {
                 Json& conditions = j["layers"][0]["transitions"][1]["conditions"];
                 const Json first = conditions[0];
                 // Added to the one condition already there, which makes the 100001 the check
                 // reports.
                 for (int i = 0; i < 100000; ++i) conditions.push_back(first);
             });
         },
         "Animation/Enemy.json", "layers[0].transitions[1].conditions: 100001 entries; at most 64 are read"},
        {"PropScaledMinus2Pow31",  // out of sight, and past what the physics can hold
         [](const fs::path& r, const fs::path&) {
             // Only y is changed. The value is negative, yet the expected message says "larger
             // than 10000", so the limit applies to its magnitude.
             EditJson(r / "Scenes/Level02.scene.json",
                      [](Json& j) { EditFirstWith(j, "scale", [](Json& o) { o["scale"] = {1, -2147483648.0, 1}; }); });
         },
         "Scenes/Level02.scene.json", "scale: is larger than 10000"},
        {"SaveMovedOutOfTheDataFolder",
         [](const fs::path& r, const fs::path&) {
             EditJson(r / "Data/Saves/PlayerSave.json", [](Json& j) { j["saveConfig"]["directoryMode"] = 1; });
         },
         "Data/Saves/PlayerSave.json", "is outside the data folder"},
    };
}

// Carries no state: each row gets a new instance and builds its own folders in the test body.
class HostileShippedContent : public ::testing::TestWithParam<Mutation> {};

// Copies the shipped content, damages the copy, then runs the game on it twice: first as a content
// check that must fail and name the fault, then as a short headless play that must end normally on
// the same content.
TEST_P(HostileShippedContent, IsNamedByTheCheckAndNeverCrashesTheGame) {
    const Mutation& m = GetParam();
    tf::test::TempDir dir;
    // Two folders below the temporary one, so a path that climbs two levels from the root still
    // ends inside the temporary folder.
    const fs::path root = fs::path(dir.path()) / "content" / "_Game";
    const fs::path outside = fs::path(dir.path()) / "outside";
    // Only the parent is made here; the copy creates the root itself.
    fs::create_directories(root.parent_path());
    fs::create_directories(outside);
    // Hard links keep a full copy per row cheap, but exist only within one file system: with the
    // temporary folder on another one, the copy throws and the row fails.
    fs::copy(tf::test::SourceContentDir(), root, fs::copy_options::recursive | fs::copy_options::create_hard_links);
    m.apply(root, outside);

    const std::string content = " --content '" + root.string() + "'";
    Outcome check = RunGame("--check-content" + content, dir.path());
    // Exactly 1, so a crash or a run that never started does not pass for a fault found.
    EXPECT_EQ(check.code, 1) << check.output;
    bool named = false;
    // Goes through every mention of the file, since an earlier line may name it for another
    // reason. Only the text from the name to the end of its line is searched, so a message about
    // another file cannot count. On a last line without a newline, `end` is npos and substr stops
    // at the end of the output.
    for (std::size_t at = check.output.find(m.file); at != std::string::npos; at = check.output.find(m.file, at + 1)) {
        const std::size_t end = check.output.find('\n', at);
        if (check.output.substr(at, end - at).find(m.says) != std::string::npos) named = true;
    }
    EXPECT_TRUE(named) << "expected \"" << m.file << "\" ... \"" << m.says << "\" in:\n" << check.output.substr(0, 4000);

    // The game itself: it starts, loads level 1 behind its start menu (2.5 s) and ends by itself.
    Outcome play = RunGame("--headless --frames 150 --data '" + dir.File("data") + "'" + content, dir.path());
    EXPECT_FALSE(play.signalled) << play.output.substr(0, 4000);
    // Damaged content must not turn into an error exit here: the game has to get through its
    // frames and return 0.
    EXPECT_EQ(play.code, 0) << play.output.substr(0, 4000);
    // The exit code is not enough: by default the undefined-behaviour sanitizer prints "runtime
    // error:" and lets the program go on to a normal 0.
    for (const char* report : {"AddressSanitizer", "runtime error:", "LeakSanitizer"})
        EXPECT_EQ(play.output.find(report) + check.output.find(report), 2 * std::string::npos) << report;
    // Nothing was written beside the data folder (the working folder is `dir`), whatever the content said.
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_TRUE(entry.path().filename() == "content" || entry.path().filename() == "outside" ||
                    entry.path().filename() == "data")
            << entry.path();
}

// The last argument names each test after its row, as in
// Mutations/HostileShippedContent.IsNamedByTheCheckAndNeverCrashesTheGame/MusicCut, instead of by
// an index that shifts when a row is added.
INSTANTIATE_TEST_SUITE_P(Mutations, HostileShippedContent, ::testing::ValuesIn(Mutations()),
                         [](const ::testing::TestParamInfo<Mutation>& info) { return std::string(info.param.name); });

}  // namespace
