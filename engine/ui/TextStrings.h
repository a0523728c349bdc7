// TextStrings: the seam through which a Text shows a text by key. The engine keeps no strings of its
// own: the toolkit's strings service installs the resolver and bumps the generation when the language
// changes, and every keyed Text resolves its key again on its next layout.
//   TextStrings::SetResolver(&Lookup);        // std::string Lookup(std::string_view key, std::span<const std::string> args)
//   TextStrings::Changed();                   // the language changed
//   text->SetKey("menu.start.level", {"3"});  // "Level 3", "Nivel 3", "レベル 3"
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tf::TextStrings {

using Resolver = std::string (*)(std::string_view key, std::span<const std::string> args);

// Installs the resolver (null: keys show as themselves) and counts as a change.
void SetResolver(Resolver resolver);
std::string Resolve(std::string_view key, std::span<const std::string> args = {});
// Counts up on every change of language or resolver.
std::uint32_t Generation();
void Changed();

}  // namespace tf::TextStrings
