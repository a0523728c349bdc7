// StringsCheck: what the content check (--check-content) asks of the strings tables. Every language
// must have every English key (a missing one shows English, with a warning), no key English lacks,
// and the same {0} arguments; every key a Text in a scene or prefab names, or the code declares, must
// be in English; an English key nothing uses is reported too.
//   static const bool k = MorvalenTools::Localization::DeclareKeys({"menu.start.level"});  // keys set from code
//   for (auto& p : MorvalenTools::Localization::CheckStrings(root)) ...
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace MorvalenTools::Localization {

// Keys the code shows (Text::SetKey, Strings::Get); returns true, for a static initialiser.
bool DeclareKeys(std::initializer_list<const char*> keys);

// The problems, as "Localization/de.json: ..." lines; `root` is the content folder.
std::vector<std::string> CheckStrings(const std::string& root);

}  // namespace MorvalenTools::Localization
