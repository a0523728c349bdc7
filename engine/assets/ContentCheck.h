// The content check (tileforge --check-content): loads every asset, prefab and scene under a content
// root without running anything, and lists each problem ("Scenes/Level01.scene.json: objects[3]...").
// Scenes and prefabs are built into a scratch scene that is thrown away; nothing wakes.
#pragma once

#include <string>
#include <vector>

namespace tf {

class Asset;

// The problems found; empty when the content is sound. `root` is the content folder (_Game).
// Besides what loading reports (parse errors, unknown members, the range rules of each class), the
// check asks for the files the game cannot start without and runs the rules added below.
std::vector<std::string> CheckContent(const std::string& root);

// A content file the game needs ("Resources/SaveMaster.json", "it lists the game's saves"): missing, or
// a folder, it is a problem. Call at start-up (a static registration in the .cpp of the class).
void RequireContentFile(std::string file, std::string why);
// A rule for the check alone (never at run time), run on every asset file it loads: for what is allowed
// but unwise, such as a save location outside the data folder. Adds "field: message" problems.
using ContentRule = void (*)(Asset& asset, std::vector<std::string>& problems);
void AddContentRule(ContentRule rule);

}  // namespace tf
