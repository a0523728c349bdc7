// The strings tables: lookups with arguments, the English fallback and its one warning, the language
// a system code means, keyed texts following a change of language, and the content check's report of
// missing, stray and unused keys.
#include "MorvalenTools/localization/Strings.h"
#include "MorvalenTools/localization/StringsCheck.h"
#include "engine/app/EngineRunner.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

using MorvalenTools::Localization::Strings;

// Checks string lookups against throwaway JSON tables: a test writes its tables into a temporary
// content folder, starts an engine runner on that folder and then reads texts back through the
// static Strings calls. Tables are written before Start so that the boot finds them. The language
// chosen at boot comes from the override if one is set, else from the system language, else it is
// English. The override and the system language live outside the runner, so a test that restarts
// the runner carries them over until they are changed.
struct StringsTest : ::testing::Test {
    tf::test::TempDir content;
    std::unique_ptr<tf::EngineRunner> runner;
    // The system language is set after the runner is built but before the boot hooks run, so the
    // choice of language at boot can see it. Left empty, it leads to English.
    void Start(const std::string& systemLanguage = {}) {
        std::filesystem::create_directories(std::filesystem::path(content.path()) / "Localization");
        runner = std::make_unique<tf::EngineRunner>(tf::EngineConfig{.contentPath = content.path()});
        tf::Application::SetSystemLanguage(systemLanguage);
        runner->loop().RunBootHooks();
    }
    // Makes the folder itself because it is called before Start. A second call with the same code
    // replaces the earlier table.
    void Table(const std::string& code, const std::string& json) {
        std::filesystem::create_directories(std::filesystem::path(content.path()) / "Localization");
        tf::test::WriteFile(content.File("Localization/" + code + ".json"), json);
    }
    // The runner goes first, then the two static settings are cleared; left set, they would pick
    // the boot language of the next test in this process.
    void TearDown() override {
        runner.reset();
        Strings::SetOverride({});
        tf::Application::SetSystemLanguage({});
    }
};

TEST_F(StringsTest, ArgumentsFallbackToEnglishWithOneWarningAndUnknownKeys) {
    Table("en", R"({"level": "Level {0}", "pair": "{1} of {0}", "only.en": "Only English"})");
    Table("de", R"({"level": "Level {0}", "pair": "{1} von {0}"})");
    Start();
    EXPECT_EQ(Strings::Language(), "en");
    EXPECT_EQ(Strings::Format("level", 3), "Level 3");
    ASSERT_TRUE(Strings::SetLanguage("de"));
    // Arguments are matched by index, not by their order in the text: 5 fills {0} and "2" fills
    // {1}, so "{1} von {0}" reads "2 von 5".
    EXPECT_EQ(Strings::Format("pair", 5, "2"), "2 von 5");
    EXPECT_EQ(Strings::Get("level"), "Level {0}") << "an argument not given stays as written";
    tf::LogCapture log;
    EXPECT_EQ(Strings::Get("only.en"), "Only English");
    EXPECT_EQ(Strings::Get("only.en"), "Only English");
    EXPECT_EQ(log.Count(tf::LogLevel::Warning, "\"only.en\" has no de text"), 1) << "one warning per key";
    // A key that English lacks too comes back as its own name, and two lookups log one error.
    EXPECT_EQ(Strings::Get("no.such.key"), "no.such.key");
    Strings::Get("no.such.key");
    EXPECT_EQ(log.Count(tf::LogLevel::Error, "no.such.key"), 1);
    EXPECT_FALSE(Strings::SetLanguage("xx"));
    EXPECT_EQ(Strings::Language(), "de") << "an unknown language leaves the current one";
}

TEST_F(StringsTest, TheSystemLanguageAndTheOverridePickTheBootLanguage) {
    struct Case {
        const char* system;
        const char* expected;
    };
    // Case, the separator and an encoding suffix do not matter, and a region without its own table
    // falls back to the language: pt_PT gives pt-BR. No match gives an empty string.
    for (Case c : {Case{"de-AT", "de"}, Case{"pt_PT", "pt-BR"}, Case{"pt-BR", "pt-BR"}, Case{"ja_JP.UTF-8", "ja"},
                   Case{"RU", "ru"}, Case{"zh-CN", ""}, Case{"", ""}})
        EXPECT_EQ(Strings::Match(c.system), c.expected) << c.system;

    Table("en", R"({"k": "Hello"})");
    Table("de", R"({"k": "Hallo"})");
    Table("ja", R"({"k": "こんにちは"})");
    Start("de-DE");
    EXPECT_EQ(Strings::Language(), "de");
    EXPECT_EQ(Strings::Get("k"), "Hallo");
    // The temporary folder outlives the runner, so the next Start reads the same three tables.
    runner.reset();
    Strings::SetOverride("ja");  // --lang ja wins over the system
    Start("de-DE");
    EXPECT_EQ(Strings::Get("k"), "こんにちは");
    runner.reset();
    // Without this the ja override would still win and the fallback to English would not be
    // reached.
    Strings::SetOverride({});
    Start("zh-CN");
    EXPECT_EQ(Strings::Language(), "en") << "a language we do not ship: English";
}

TEST_F(StringsTest, AKeyedTextFollowsTheLanguage) {
    Table("en", R"({"menu.start.level": "Level {0}"})");
    Table("ru", R"({"menu.start.level": "Уровень {0}"})");
    Start();
    tf::GameObject* go = tf::GameObject::Create("Label");
    go->AddComponent<tf::RectTransform>();
    auto* text = go->AddComponent<tf::Text>();
    // The text keeps the key together with its arguments, so a change of language formats it again
    // without another SetKey.
    text->SetKey("menu.start.level", {"4"});
    EXPECT_EQ(text->text(), "Level 4");
    ASSERT_TRUE(Strings::SetLanguage("ru"));
    EXPECT_EQ(text->text(), "Уровень 4");
    // A literal text drops the key; otherwise the switch back to English would overwrite it.
    text->SetText("literal");
    EXPECT_TRUE(text->key().empty());
    ASSERT_TRUE(Strings::SetLanguage("en"));
    EXPECT_EQ(text->text(), "literal");
}

TEST_F(StringsTest, TheCheckReportsMissingStrayUnusedAndUnknownKeys) {
    Table("en", R"({"used": "Used {0}", "unused": "Nobody", "code.key": "From code"})");
    // The other languages get complete tables, so that what is reported comes from the faults
    // planted below.
    for (std::string_view code : Strings::kLanguages)
        if (code != "en") Table(std::string(code), R"({"used": "Used {0}", "unused": "x", "code.key": "y"})");
    // Replaces the German table with one holding three faults: code.key is absent, "used" has lost
    // its {0}, and "stray" is not in English.
    Table("de", R"({"used": "Benutzt", "unused": "x", "stray": "z"})");
    Table("pseudo", R"({"used": "Úšéd {0}", "unused": "x", "code.key": "y"})");
    std::filesystem::create_directories(std::filesystem::path(content.path()) / "Prefabs");
    // The unknown key sits on a child object, so the check has to walk down the prefab to find it.
    tf::test::WriteFile(content.File("Prefabs/Label.prefab.json"),
                        R"({"name": "L", "components": [{"$type": "Text", "key": "used"}],
                            "children": [{"name": "M", "components": [{"$type": "Text", "key": "not.in.tables"}]}]})");
    // Counts as a use of code.key, which no prefab mentions; undeclared, it would be reported as
    // unused.
    MorvalenTools::Localization::DeclareKeys({"code.key"});
    Start();
    auto problems = MorvalenTools::Localization::CheckStrings(content.path());
    auto has = [&](const std::string& s) {
        return std::any_of(problems.begin(), problems.end(), [&](const std::string& p) { return p == s; });
    };
    EXPECT_TRUE(has("Localization/de.json: code.key: missing (English is shown)"));
    EXPECT_TRUE(has("Localization/de.json: used: its arguments differ from English (\"Used {0}\")"));
    EXPECT_TRUE(has("Localization/de.json: stray: not an English key"));
    EXPECT_TRUE(has("Prefabs/Label.prefab.json: the key not.in.tables is in no strings table"));
    EXPECT_TRUE(has("Localization/en.json: unused: used by nothing"));
    // Besides these, only keys the linked code declares (the test ads') and these tables lack.
    const auto others = std::count_if(problems.begin(), problems.end(), [](const std::string& p) {
        // Searching backwards from position 0 can match at the start alone, so this is a test for
        // the prefix.
        return p.rfind("the code: the key ", 0) != 0;
    });
    // Three from the German table, one from the prefab and one unused English key.
    EXPECT_EQ(others, 5) << ::testing::PrintToString(problems);
}

}  // namespace
