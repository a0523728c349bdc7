/*
 * Checks the exact JSON text that JsonWriter::Write produces for reflected records, and what
 * JsonOverwriter::Overwrite does when such text is laid over an object that already holds values.
 * The cases are mostly tables of a short input and an expected string, and several reading tests
 * write the object back, so that one comparison covers its whole state. Overwrite answers on two
 * levels: ok and error tell whether the text as a whole could be read, while problems lists
 * members that were read but didn't fit their field. Member names and their order come from the
 * Fields methods of the test records, so renaming or reordering a field there changes the strings
 * expected here.
 */
#include "ReflectTestTypes.h"
#include "engine/reflect/JsonOverwriter.h"
#include "engine/reflect/JsonWriter.h"
#include "engine/reflect/TypeRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace tf::test {
namespace {

// The comparison is byte for byte, so an added space or a changed member order fails it. _version
// leads because LevelSave::Fields calls the base's Fields first, and level is 3 because that is
// the record's default.
TEST(JsonWriter, WritesTheSaveLineExactly) {
    LevelSave save;
    EXPECT_EQ(JsonWriter::Write(save),
              R"({"_version":0,"saveConfig":{"directoryMode":0,"directory":"","fileName":"mySave","fileExtension":"save"},"level":3})");
}

// The "every kind" case holds values that expose a careless conversion. 9007199254740993 is 2^53 +
// 1, which a double can't represent, so passing big through a double would print ...992. The float
// 0.1f must come out as 0.1, not as the longer digits it gets when widened to double.
TEST(JsonWriter, WritesEveryKindCompactlyInDeclarationOrder) {
    struct Case {
        const char* what;
        // A function rather than a value, because the cases write different record types and some
        // change fields first.
        std::function<std::string()> write;
        const char* expected;
    };
    const Case cases[] = {
        {"empty lists", [] { PlayerSave s; return JsonWriter::Write(s); },
         R"({"_version":0,"saveConfig":{"directoryMode":0,"directory":"","fileName":"mySave","fileExtension":"save"},"level":0,"seenWeapons":[],"lastWeaponIndexInGroup":[]})"},
        {"filled lists", [] { PlayerSave s; s.seenWeapons = {4, 1}; s.lastWeaponIndexInGroup = {-1}; s._version = 2;
                              // An enum is written as its number, so FullPath appears as 1. The
                              // list elements keep their order: {4, 1} stays [4,1] and isn't
                              // sorted.
                              s.saveConfig.directoryMode = DirectoryMode::FullPath; return JsonWriter::Write(s); },
         R"({"_version":2,"saveConfig":{"directoryMode":1,"directory":"","fileName":"mySave","fileExtension":"save"},"level":0,"seenWeapons":[4,1],"lastWeaponIndexInGroup":[-1]})"},
        {"every kind", [] { Everything e; return JsonWriter::Write(e); },
         R"({"flag":true,"count":-7,"big":9007199254740993,"mask":4294967295,"ratio":0.1,"precise":0.1,)"
         R"("text":"a \"quoted\"\n)" "\u00e9" R"(","mode":1,"v2":{"x":1.5,"y":-2},"v3":{"x":1,"y":2,"z":3},)"
         R"("v4":{"x":1,"y":2,"z":3,"w":4},"cell":{"x":3,"y":-4},"rotation":{"x":0,"y":0,"z":0,"w":1},)"
         R"("tint":{"r":1,"g":0.5,"b":0,"a":1},"area":{"x":0,"y":0,"width":10,"height":20},)"
         R"("curve":{"keys":[{"time":0,"value":0,"inTangent":2,"outTangent":2},{"time":1,"value":2,"inTangent":2,"outTangent":2}]},)"
         R"("gradient":{"mode":0,"colorKeys":[{"color":{"r":1,"g":1,"b":1,"a":1},"time":0},{"color":{"r":1,"g":1,"b":1,"a":1},"time":1}],)"
         R"("alphaKeys":[{"alpha":1,"time":0},{"alpha":1,"time":1}]},"point":{"x":1,"y":2},"points":[{"x":1,"y":1},{"x":2,"y":2}],)"
         R"("names":["a","b"],"bits":[true,false,true],"grid":[[1,2],[],[3]],"weapon":null,"target":null})"},
        {"control characters and bad UTF-8", [] { FileConfiguration c; c.directory = "\x01\t\xff"; c.fileName = "\\";
                                                  return JsonWriter::Write(c); },
         R"({"directoryMode":0,"directory":"\u0001\t\ufffd","fileName":"\\","fileExtension":"save"})"},
        {"non-finite floats", [] { Everything e; e.ratio = NAN; e.precise = -INFINITY; std::string s = JsonWriter::Write(e);
                                   // JSON has no number form for NaN or infinity, so they are
                                   // written as strings. The cut takes 36 characters from "ratio":
                                   // 14 for its member with the comma and 22 for the precise
                                   // member with its comma.
                                   return s.substr(s.find("\"ratio\""), 36); },
         R"("ratio":"NaN","precise":"-Infinity",)"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.write(), c.expected) << c.what;
}

// Overwrite rules: each case starts from an object with authored values.
TEST(JsonOverwriter, AppliesTheOverwriteRules) {
    // Comparing the whole object after reading also catches a change to a field that the JSON
    // never mentioned.
    struct Case {
        const char* what;
        const char* json;
        const char* expected;  // the object written back after reading
    };
    // The values differ from the record's defaults, so a kept field can be told from a reset one:
    // level 5 would fall back to 0, and directory "saves" to an empty string.
    auto authored = [] {
        PlayerSave s;
        s._version = 1;
        s.saveConfig.directory = "saves";
        s.saveConfig.fileName = "player";
        s.level = 5;
        s.seenWeapons = {1, 2, 3};
        return s;
    };
    // A list is replaced as a whole, so [9] over {1, 2, 3} leaves one element, while a nested
    // record is merged and keeps the members the text leaves out. A skipped unknown member may
    // hold nested values, and level after it must still be read. 4.0 is accepted for an int
    // because it has no fraction.
    const Case cases[] = {
        {"a member replaces only its field", R"({"level":7})",
         R"({"_version":1,"saveConfig":{"directoryMode":0,"directory":"saves","fileName":"player","fileExtension":"save"},"level":7,"seenWeapons":[1,2,3],"lastWeaponIndexInGroup":[]})"},
        {"a list takes exactly the file's elements", R"({"seenWeapons":[9]})",
         R"({"_version":1,"saveConfig":{"directoryMode":0,"directory":"saves","fileName":"player","fileExtension":"save"},"level":5,"seenWeapons":[9],"lastWeaponIndexInGroup":[]})"},
        {"an empty array empties the list", R"({"seenWeapons":[]})",
         R"({"_version":1,"saveConfig":{"directoryMode":0,"directory":"saves","fileName":"player","fileExtension":"save"},"level":5,"seenWeapons":[],"lastWeaponIndexInGroup":[]})"},
        {"a nested record is overwritten member by member", R"({"saveConfig":{"fileName":"other","directoryMode":1}})",
         R"({"_version":1,"saveConfig":{"directoryMode":1,"directory":"saves","fileName":"other","fileExtension":"save"},"level":5,"seenWeapons":[1,2,3],"lastWeaponIndexInGroup":[]})"},
        {"unknown members are ignored", R"({"removedField":{"a":[1]},"level":2,"x":null})",
         R"({"_version":1,"saveConfig":{"directoryMode":0,"directory":"saves","fileName":"player","fileExtension":"save"},"level":2,"seenWeapons":[1,2,3],"lastWeaponIndexInGroup":[]})"},
        {"an empty object changes nothing", "{}",
         R"({"_version":1,"saveConfig":{"directoryMode":0,"directory":"saves","fileName":"player","fileExtension":"save"},"level":5,"seenWeapons":[1,2,3],"lastWeaponIndexInGroup":[]})"},
        {"whitespace and integral floats are fine", " {\n \"level\" : 4.0 ,\"_version\":-0 } ",
         R"({"_version":0,"saveConfig":{"directoryMode":0,"directory":"saves","fileName":"player","fileExtension":"save"},"level":4,"seenWeapons":[1,2,3],"lastWeaponIndexInGroup":[]})"},
    };
    // A fresh authored object per case keeps one case's changes out of the next.
    for (const Case& c : cases) {
        PlayerSave s = authored();
        ReadResult r = JsonOverwriter::Overwrite(c.json, s);
        EXPECT_TRUE(r.ok) << c.what << ": " << r.error;
        EXPECT_TRUE(r.problems.empty()) << c.what;
        EXPECT_EQ(JsonWriter::Write(s), c.expected) << c.what;
    }
}

// The object must stay as it was even where good members come before the fault. With
// "{\"level\":1} trailing", a reader that assigned fields while still parsing would leave level at
// 1 instead of 2.
TEST(JsonOverwriter, MalformedOrTruncatedTextFailsAndChangesNothing) {
    const std::string line =
        R"({"_version":0,"saveConfig":{"directoryMode":1,"directory":"d","fileName":"f","fileExtension":"e"},"level":9,"seenWeapons":[4,5],"lastWeaponIndexInGroup":[0]})";
    PlayerSave original;
    original.level = 2;
    original.seenWeapons = {7};
    const std::string before = JsonWriter::Write(original);
    // Every cut of a valid line (a file cut short by a crash during a write) and a few broken texts.
    std::vector<std::string> bad;
    // n stops one short of the full length, so the complete and valid line isn't among the bad
    // texts. n = 0 gives the empty text, and the last cut lacks just the closing brace.
    for (std::size_t n = 0; n < line.size(); ++n) bad.push_back(line.substr(0, n));
    // null, [], 7 and "text" are valid JSON but no objects, and a record can be read from nothing
    // but an object at the top level.
    for (const char* t : {"", "   ", "null", "[]", "7", "\"text\"", "{\"level\":}", "{'level':1}", "{\"level\":1,}",
                          "{\"level\":1} trailing", "{\"a\":\"\xff\"}"})
        bad.emplace_back(t);
    for (const std::string& text : bad) {
        PlayerSave s = original;
        ReadResult r = JsonOverwriter::Overwrite(text, s);
        // A failed read must also say why, so an empty error text counts as a failure of its own.
        EXPECT_FALSE(r.ok) << text;
        EXPECT_FALSE(r.error.empty()) << text;
        EXPECT_EQ(JsonWriter::Write(s), before) << text;
    }
    PlayerSave s;
    ReadResult r = JsonOverwriter::Overwrite(R"({"level":)", s);
    // The text is nine characters long, so the missing value would begin at column 10. rfind with
    // position 0 tests for a prefix, which leaves the rest of the message free to change.
    EXPECT_EQ(r.error.rfind("parse error at line 1, column 10", 0), 0u) << r.error;
}

// A value of the wrong kind isn't a parse failure: ok stays true and the problem names the member
// by its path, with dots between records and brackets for list indexes.
TEST(JsonOverwriter, WrongKindsAreNamedByPathAndTheRestIsRead) {
    struct Case {
        const char* json;
        const char* problem;
    };
    // 3000000000 is a whole number but exceeds the int maximum of 2147483647, so it gets a range
    // message instead of a kind message. A numeric string such as "7" isn't converted, and neither
    // is an enumerator's name.
    const Case cases[] = {
        {R"({"level":"7"})", "level: expected an integer"},
        {R"({"level":7.5})", "level: expected an integer"},
        {R"({"level":3000000000})", "level: integer out of range"},
        {R"({"level":true})", "level: expected an integer"},
        {R"({"saveConfig":{"fileName":3}})", "saveConfig.fileName: expected a string"},
        {R"({"saveConfig":[]})", "saveConfig: expected an object"},
        {R"({"saveConfig":null})", "saveConfig: expected an object"},
        {R"({"seenWeapons":[1,"x",3]})", "seenWeapons[1]: expected an integer"},
        {R"({"seenWeapons":{"0":1}})", "seenWeapons: expected an array"},
        {R"({"saveConfig":{"directoryMode":"FullPath"}})", "saveConfig.directoryMode: expected an integer"},
    };
    for (const Case& c : cases) {
        PlayerSave s;
        s._version = 4;
        std::string json = c.json;
        // Position 1 is just after the opening brace, so {"level":"7"} becomes
        // {"_version":8,"level":"7"}.
        json.insert(1, R"("_version":8,)");  // a good member before the bad one is still read
        ReadResult r = JsonOverwriter::Overwrite(json, s, {});
        EXPECT_TRUE(r.ok) << c.json;
        // An assertion, since the next line reads problems[0] and must not run on an empty list.
        ASSERT_EQ(r.problems.size(), 1u) << c.json;
        EXPECT_EQ(r.problems[0], c.problem);
        EXPECT_EQ(s._version, 8) << c.json;
    }
    PlayerSave s;
    ReadOptions options;
    // The prefix is joined to the member path with a dot, so a record nested in a larger file can
    // report where it sits in that file.
    options.pathPrefix = "objects[3].components[1]";
    ReadResult r = JsonOverwriter::Overwrite(R"({"level":"high"})", s, options);
    EXPECT_EQ(r.problems, std::vector<std::string>{"objects[3].components[1].level: expected an integer"});
}

// Covers the shapes a value may take in hand-written text: vectors as arrays or as objects, a
// colour as a hex string, and infinity as a string. Members that are left out of an object keep
// what Everything starts with.
TEST(JsonOverwriter, ReadsValueKindsInTheirAuthoredForms) {
    Everything e;
    ReadResult r = JsonOverwriter::Overwrite(
        R"({"flag":false,"count":-2147483648,"big":-9223372036854775808,"mask":0,"ratio":3,"precise":"Infinity",)"
        R"("text":null,"mode":0,"v2":[4,5],"v3":{"y":9},"v4":[1,1,1,1],"cell":[7,8],"rotation":[0,0.7071068,0,0.7071068],)"
        R"("tint":"#FF800040","area":{"width":3},"point":{"y":5},"points":[{"x":7}],"names":[],"bits":[false],)"
        R"("grid":[[5]],"weapon":"Data/Weapons/Axe1",)"
        R"("curve":{"keys":[{"time":1,"value":1},{"time":0,"value":5}]},"gradient":{"mode":1,"alphaKeys":[{"alpha":0.5,"time":0.5}]}})",
        e);
    ASSERT_TRUE(r.ok) << r.error;
    // The message reads problems[0] only when the expectation fails, and then the list has at
    // least one entry.
    EXPECT_TRUE(r.problems.empty()) << r.problems[0];
    EXPECT_FALSE(e.flag);
    // The lowest int, and below it the lowest 64-bit integer, must pass the range check.
    EXPECT_EQ(e.count, -2147483648);
    EXPECT_EQ(e.big, INT64_MIN);
    EXPECT_EQ(e.mask, 0u);
    EXPECT_EQ(e.ratio, 3.f);
    EXPECT_TRUE(std::isinf(e.precise));
    // null for a string gives an empty string; it doesn't keep the old text.
    EXPECT_EQ(e.text, "");
    EXPECT_EQ(e.mode, DirectoryMode::RelativeToPersistentDataPath);
    EXPECT_EQ(e.v2, Vector2(4, 5));
    // The text gives only y, so x and z keep 1 and 3 from the record.
    EXPECT_EQ(e.v3, Vector3(1, 9, 3));
    EXPECT_EQ(e.cell, Vector2Int(7, 8));
    EXPECT_NEAR(e.rotation.y, 0.7071068f, 1e-6f);
    EXPECT_NEAR(e.rotation.w, 0.7071068f, 1e-6f);
    // In #FF800040 the green pair 80 is 128 and the last pair, 40, is the alpha value 64; both are
    // divided by 255.
    EXPECT_NEAR(e.tint.g, 128 / 255.f, 1e-6f);
    EXPECT_NEAR(e.tint.a, 64 / 255.f, 1e-6f);
    // Only width was given, so the height of 20 stays.
    EXPECT_EQ(e.area, Rect(0, 0, 3, 20));
    EXPECT_EQ(e.point, (Point{1, 5}));
    EXPECT_EQ(e.points, (std::vector<Point>{{7, 0}}));  // fresh elements: y is the default, not the old 1
    EXPECT_TRUE(e.names.empty());
    EXPECT_EQ(e.bits, std::vector<bool>{false});
    EXPECT_EQ(e.grid, (std::vector<std::vector<int>>{{5}}));
    EXPECT_EQ(e.weapon.path(), "Data/Weapons/Axe1");
    // The text lists the key at time 1 before the one at time 0, so the first key below must be
    // the second one read. The assertion guards the indexing.
    ASSERT_EQ(e.curve.length(), 2);
    EXPECT_EQ(e.curve[0].time, 0.f);  // keys come back sorted
    EXPECT_EQ(e.curve[0].value, 5.f);
    EXPECT_EQ(e.gradient.mode(), GradientMode::Fixed);
    ASSERT_EQ(e.gradient.alphaKeys().size(), 1u);
    EXPECT_EQ(e.gradient.alphaKeys()[0].alpha, 0.5f);
    EXPECT_EQ(e.gradient.colorKeys().size(), 2u);  // absent member: kept
}

// Each text holds one fault and must give exactly one problem, with the path of the innermost
// value at fault: grid[1][1] for the string inside the second row.
TEST(JsonOverwriter, ReportsBadValueKindsAndReferences) {
    struct Case {
        const char* json;
        const char* problem;
    };
    // 1e300 is a valid JSON number but lies beyond the float maximum of about 3.4e38. The two
    // target cases differ in kind: {"$id":3} is well formed but refused in this setting, while
    // {"id":3} isn't a reference at all. "Missing/Sword" is refused by FakeAssetRef::Resolve,
    // whose error text becomes the problem.
    const Case cases[] = {
        {R"({"v3":[1,2]})", "v3: expected a Vector3 (an array of 3 numbers or an object)"},
        {R"({"v3":{"x":"a"}})", "v3.x: expected a number"},
        {R"({"ratio":1e300})", "ratio: number out of range"},
        {R"({"ratio":"fast"})", "ratio: expected a number"},
        {R"({"tint":"#12"})", "tint: expected a Color (\"#RRGGBB\", \"#RRGGBBAA\", an array of 4 numbers or an object)"},
        {R"({"cell":[1.5,2]})", "cell: expected an integer"},
        {R"({"mask":-1})", "mask: integer out of range"},
        {R"({"flag":1})", "flag: expected a boolean"},
        {R"({"points":[{"x":1},{"x":[]}]})", "points[1].x: expected an integer"},
        {R"({"grid":[[1],[2,"3"]]})", "grid[1][1]: expected an integer"},
        {R"({"weapon":5})", "weapon: expected an asset path"},
        {R"({"weapon":"Missing/Sword"})", "weapon: asset 'Missing/Sword' not found"},
        {R"({"target":{"$id":3}})", "target: object references are only allowed in scene and prefab files"},
        {R"({"target":{"id":3}})", "target: expected {\"$id\": n} or null"},
    };
    for (const Case& c : cases) {
        Everything e;
        ReadResult r = JsonOverwriter::Overwrite(c.json, e);
        EXPECT_TRUE(r.ok);
        ASSERT_EQ(r.problems.size(), 1u) << c.json;
        EXPECT_EQ(r.problems[0], c.problem);
    }
}

// The values are hard to carry through text: a third has no finite decimal form, 1e-300 is far
// below the float range, and the string mixes escapes with characters of several bytes.
TEST(JsonOverwriter, ReadsBackWhatTheWriterWrote) {
    Everything original;
    original.ratio = 1.f / 3.f;
    original.precise = 1e-300;
    original.big = INT64_MIN;
    original.text = "line\r\n\"tab\"\t\u65e5\u672c";
    original.rotation = Quaternion::Euler(10, 20, 30);
    original.points = {{5, 6}};
    original.weapon.SetPath("Data/Weapons/Axe1");
    std::string json = JsonWriter::Write(original);
    Everything copy;
    // The copy starts with an empty list where the original has one point and with three names
    // where it has two, so reading must both grow and shrink lists.
    copy.points.clear();
    copy.names = {"x", "y", "z"};
    ReadResult r = JsonOverwriter::Overwrite(json, copy);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.problems.empty());
    EXPECT_EQ(JsonWriter::Write(copy), json);
    EXPECT_EQ(copy.ratio, original.ratio);  // bit for bit
    EXPECT_EQ(copy.precise, original.precise);

    // NaN is unequal to itself, so the result is tested with isnan instead of a comparison.
    original.ratio = NAN;
    ASSERT_TRUE(JsonOverwriter::Overwrite(JsonWriter::Write(original), copy).ok);
    EXPECT_TRUE(std::isnan(copy.ratio));
}

}  // namespace
}  // namespace tf::test

namespace Game::Scripts::Combat {
// Left unregistered here, so its full name has to be derived from the C++ name.
struct NamedForTheGame {};
}  // namespace Game::Scripts::Combat

TEST(TypeNames, GameClassesKeepTheirUnderscoredNamespaceInTexts) {
    // The derived name starts with "Game." once :: is turned into dots, and this mapping replaces
    // that prefix with "_Game.". It must be set before FullNameOf is asked for the name.
    tf::detail::SetTextNamespace("Game.", "_Game.");  // as the game registers it
    EXPECT_EQ(tf::TypeRegistry::FullNameOf<Game::Scripts::Combat::NamedForTheGame>(),
              "_Game.Scripts.Combat.NamedForTheGame");
}
