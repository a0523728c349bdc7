// The content check (tileforge --check-content): loads every asset, prefab and scene under a content
// root without running anything, and lists each problem ("Scenes/Level01.scene.json: objects[3]...").
// Scenes and prefabs are built into a scratch scene that is thrown away; nothing wakes.
#pragma once

#include <string>
#include <vector>

namespace tf {

// The problems found; empty when the content is sound. `root` is the content folder (_Game).
std::vector<std::string> CheckContent(const std::string& root);

}  // namespace tf
