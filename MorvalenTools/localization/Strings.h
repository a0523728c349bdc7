// Strings: the strings tables, one per language (Localization/<code>.json under the content root, a
// flat object of key -> text), and the one way a player-visible text is looked up. "{0}", "{1}" in a
// text take the arguments. A key the language lacks shows the English text, with one warning per key;
// a key English lacks shows the key itself, with one error. Text components with a key resolve through
// here (tf::TextStrings), so a change of language redraws every keyed text.
// The language at boot: --lang (SetOverride), else the system's (Application::systemLanguage, the
// window and the browser only), else English; the options panel changes it and the game keeps it.
//   Strings::Get("menu.start.play")                 // "Tap to play" / "Tippen zum Spielen"
//   Strings::Format("menu.start.level", 3)          // "Level 3" / "レベル 3"
//   Strings::SetLanguage("pt-BR");
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace MorvalenTools::Localization {

class Strings {
public:
    // The shipped languages, in the options panel's order; "pseudo" (every text 40 % longer, accented)
    // is accepted too, to find overflow.
    static constexpr std::array<std::string_view, 8> kLanguages = {"en", "es", "pt-BR", "fr", "de", "it", "ru", "ja"};
    static constexpr std::string_view kPseudo = "pseudo";

    // Loads that language's table (English is always loaded beside it). False, and the language stays,
    // when the code is not shipped or its file cannot be read.
    static bool SetLanguage(std::string_view code);
    static const std::string& Language();
    // The shipped language a system or browser code means ("de-AT" -> "de", "pt_PT" -> "pt-BR",
    // "ja-JP" -> "ja"); empty when none.
    static std::string Match(std::string_view systemCode);
    // --lang: the language of this run, over the saved one. Empty clears it.
    static void SetOverride(std::string code);
    static const std::string& Override();

    static std::string Get(std::string_view key, std::span<const std::string> args = {});
    template <class... A> static std::string Format(std::string_view key, const A&... args) {
        const std::vector<std::string> list{ToText(args)...};
        return Get(key, list);
    }
    // "{0}" and "{1}" replaced; an index with no argument stays as written.
    static std::string Substitute(std::string_view pattern, std::span<const std::string> args);
    // Whether English has the key (for checks).
    static bool Has(std::string_view key);

    // The keys and texts of one language as its file holds them; false with the reason.
    static bool ReadTable(const std::string& code, std::vector<std::pair<std::string, std::string>>& out, std::string& error);

    // Installs the resolver and picks the boot language (an engine boot hook).
    static void Boot();
    // Back to nothing loaded (tests, engine shutdown).
    static void Reset();

private:
    static std::string ToText(const std::string& s) { return s; }
    static std::string ToText(const char* s) { return s; }
    static std::string ToText(std::string_view s) { return std::string(s); }
    template <class N> static std::string ToText(const N& n) { return std::to_string(n); }
};

}  // namespace MorvalenTools::Localization
