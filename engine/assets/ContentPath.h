// The one place a path read from content becomes a file on disk. Every content path (asset paths,
// model buffer URIs, clip, prefab, sound, scene and sequence paths) is joined to the content root here,
// and refused when it would leave it: an absolute path, a ".." step, or a link that resolves outside.
//   std::filesystem::path file;
//   if (!ResolveContentPath("Art/Fonts/Title.ttf", file, why)) ...;   // why: "... leaves the content root"
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tf {

// `relative` below the current content root (AssetDatabase::ContentRoot()); false with the reason
// (naming the path) when it is refused. A missing file is not refused: opening it fails as usual.
bool ResolveContentPath(std::string_view relative, std::filesystem::path& out, std::string& why);
// The same below an explicit root.
bool ResolveContentPath(const std::filesystem::path& root, std::string_view relative, std::filesystem::path& out,
                        std::string& why);

}  // namespace tf
