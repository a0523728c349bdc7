/*
 * Serves the game's texts by key in the current language, falling back to English and then to the
 * key itself. Boot chooses the language from the override or the system and SetLanguage loads its
 * table; the engine's keyed texts reach Get through the resolver installed below. All of it shares
 * one State, where a table with an empty code counts as not loaded. SetLanguage and Reset tell
 * TextStrings when texts may have changed.
 */
#include "MorvalenTools/localization/Strings.h"

#include "engine/app/EngineLoop.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentCheck.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/reflect/JsonDocument.h"
#include "engine/ui/TextStrings.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <unordered_map>

namespace MorvalenTools::Localization {

namespace {

constexpr std::size_t kMaxTableBytes = 1 << 20;

struct Table {
    std::string code;
    std::unordered_map<std::string, std::string> texts;
};

struct State {
    Table english, current;
    std::string override;
    std::set<std::string> warned;  // "code:key" reported once
    bool englishTried = false;
    bool booted = false;
};

// Built on first use, so code that runs while other globals are still being initialised finds it
// ready.
State& S() {
    static State s;
    return s;
}

bool Shipped(std::string_view code) {
    return code == Strings::kPseudo ||
           std::find(Strings::kLanguages.begin(), Strings::kLanguages.end(), code) != Strings::kLanguages.end();
}

// Leaves `out` untouched on failure. The code is set only after a successful read, which is what
// marks the table as loaded.
bool Load(const std::string& code, Table& out) {
    std::vector<std::pair<std::string, std::string>> entries;
    std::string error;
    if (!Strings::ReadTable(code, entries, error)) {
        // The content check reports a missing table; the game goes on showing keys.
        tf::Log::Warningf("[Strings] {}", error);
        return false;
    }
    out.code = code;
    out.texts.clear();
    // If a key occurs twice among the entries, the later text wins.
    for (auto& [k, v] : entries) out.texts[std::move(k)] = std::move(v);
    return true;
}

// English, read once: every other language falls back to it.
bool English() {
    State& s = S();
    if (!s.english.code.empty()) return true;
    // A failed read is not repeated for each text asked for, so its warning appears once; Reset
    // allows another try.
    if (s.englishTried) return false;
    s.englishTried = true;
    return Load("en", s.english);
}

std::string Resolve(std::string_view key, std::span<const std::string> args) { return Strings::Get(key, args); }

}  // namespace

// On failure `out` may hold the entries read before the bad one, so callers must go by the return
// value.
bool Strings::ReadTable(const std::string& code, std::vector<std::pair<std::string, std::string>>& out, std::string& error) {
    out.clear();
    const std::string file = "Localization/" + code + ".json";
    std::string text;
    if (!tf::AssetDatabase::ReadContentFile(file, text, error)) return false;
    // Checked before parsing, so an oversized text never reaches the JSON parser.
    if (text.size() > kMaxTableBytes) {
        error = file + ": larger than a strings table may be (1 MiB)";
        return false;
    }
    tf::JsonDocument doc;
    if (!doc.Parse(text, error)) {
        error = file + ": " + error;
        return false;
    }
    const tf::JsonNode root = doc.root();
    if (!root.IsObject()) {
        error = file + ": must be an object of key -> text";
        return false;
    }
    for (std::size_t i = 0; i < root.size(); ++i) {
        if (!root[i].IsString()) {
            error = file + ": " + std::string(root.KeyAt(i)) + ": must be a text";
            return false;
        }
        out.emplace_back(std::string(root.KeyAt(i)), std::string(root[i].AsString()));
    }
    return true;
}

bool Strings::SetLanguage(std::string_view code) {
    State& s = S();
    if (!Shipped(code)) {
        tf::Log::Warningf("[Strings] No language \"{}\"; the game stays in {}", code, s.current.code.empty() ? "en" : s.current.code);
        return false;
    }
    // No language is set without the English table, since Get needs it for keys the other one
    // lacks.
    if (!English()) return false;
    // Already current: nothing is reloaded and no change is announced.
    if (code == s.current.code) return true;
    if (code == "en") {
        s.current = s.english;
    } else {
        // Loaded into a local first, so a missing or malformed table leaves the current language
        // in place.
        Table t;
        if (!Load(std::string(code), t)) return false;
        s.current = std::move(t);
    }
    tf::Log::Infof("[Strings] Language: {}", s.current.code);
    tf::TextStrings::Changed();
    return true;
}

const std::string& Strings::Language() {
    // Static because the function returns a reference; it is the answer before any language is
    // set.
    static const std::string en = "en";
    return S().current.code.empty() ? en : S().current.code;
}

// Reduces a system locale to a shipped code: "de_DE.UTF-8" becomes "de-DE", then "de". The result
// is empty when nothing matches, and Boot then takes English.
std::string Strings::Match(std::string_view system) {
    std::string code(system);
    std::replace(code.begin(), code.end(), '_', '-');
    if (auto dot = code.find_first_of(".@"); dot != std::string::npos) code.resize(dot);  // "de_DE.UTF-8"
    std::string lang = code.substr(0, code.find('-'));
    std::transform(lang.begin(), lang.end(), lang.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // The search below compares the bare language only, so a code with a region has to be mapped
    // here; "pt_PT" ends up as "pt-BR" too.
    if (lang == "pt") return "pt-BR";  // the one Portuguese shipped
    if (lang == "pseudo") return std::string(kPseudo);
    for (std::string_view l : kLanguages)
        if (l == lang) return lang;
    return {};
}

// Only stores the choice; it takes effect when Boot next runs.
void Strings::SetOverride(std::string code) { S().override = std::move(code); }
const std::string& Strings::Override() { return S().override; }

// Replaces {0} to {99} by the argument of that number: "{1}/{0}" with "a" and "b" gives "b/a". A
// brace that does not form such a number, or a number with no argument, is copied as it stands.
// Inserted arguments are not scanned again, so braces inside them stay plain text.
std::string Strings::Substitute(std::string_view pattern, std::span<const std::string> args) {
    std::string out;
    out.reserve(pattern.size() + 8);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            const std::size_t close = pattern.find('}', i);
            // Allows one or two digits between the braces: for "{12}" close - i is 3. This also
            // keeps n too small to overflow.
            if (close != std::string_view::npos && close > i + 1 && close - i <= 3) {
                std::size_t n = 0;
                bool digits = true;
                for (std::size_t k = i + 1; k < close; ++k) {
                    if (pattern[k] < '0' || pattern[k] > '9') digits = false;
                    else n = n * 10 + std::size_t(pattern[k] - '0');
                }
                if (digits && n < args.size()) {
                    out += args[n];
                    i = close;
                    continue;
                }
            }
        }
        out += pattern[i];
    }
    return out;
}

bool Strings::Has(std::string_view key) {
    State& s = S();
    if (!English()) return false;
    // English alone decides whether a key exists.
    return s.english.texts.count(std::string(key)) != 0;
}

std::string Strings::Get(std::string_view key, std::span<const std::string> args) {
    State& s = S();
    const std::string k(key);
    if (!s.current.code.empty()) {
        auto it = s.current.texts.find(k);
        if (it != s.current.texts.end()) return Substitute(it->second, args);
    }
    // The result can be ignored: after a failed load the table is empty and the search below finds
    // nothing.
    English();
    auto it = s.english.texts.find(k);
    if (it != s.english.texts.end()) {
        // insert reports whether the entry is new, so each language and key pair is logged once
        // however often the text is drawn.
        if (!s.current.code.empty() && s.current.code != "en" && s.warned.insert(s.current.code + ":" + k).second)
            tf::Log::Warningf("[Strings] \"{}\" has no {} text; the English one is shown", k, s.current.code);
        return Substitute(it->second, args);
    }
    if (s.warned.insert("?:" + k).second) tf::Log::Errorf("[Strings] No text for the key \"{}\" in any language", k);
    // Returning the key keeps the gap visible on screen instead of showing a blank.
    return k;
}

void Strings::Boot() {
    State& s = S();
    std::string code = s.override;
    if (code.empty()) code = Match(tf::Application::systemLanguage());
    // English is the last resort, both when no language matched and when the chosen one could not
    // be set.
    if (code.empty() || !SetLanguage(code)) SetLanguage("en");
    // The flag survives Reset, so a second Boot does not add the shutdown step again.
    if (!s.booted) {
        s.booted = true;
        tf::EngineLoop::AtShutdown([] {
            const std::string keep = S().override;
            Reset();
            S().override = keep;
        });
    }
}

// Drops both tables, so the next text asked for reads English afresh, and clears the record of
// warnings so they can appear again.
void Strings::Reset() {
    State& s = S();
    s.english = {};
    s.current = {};
    s.warned.clear();
    s.englishTried = false;
    tf::TextStrings::Changed();
}

namespace {
// Registered during initialisation, so the content check knows of the file before any text is
// read.
[[maybe_unused]] const bool kRequired =
    (tf::RequireContentFile("Localization/en.json", "it holds the English texts every language falls back to"), true);
// Installed from the start, so keyed texts read English (loaded on first use) even before a boot.
[[maybe_unused]] const bool kResolver = (tf::TextStrings::SetResolver(&Resolve), true);
[[maybe_unused]] const bool kBoot = (tf::EngineLoop::AtBoot(&Strings::Boot, -50), true);
}  // namespace

}  // namespace MorvalenTools::Localization
