// characters — writes the game's characters, their clips and the weapon models as glTF binaries.
//
// Regenerate through the entry point (tools/README.md), which builds the tool and runs `characters OUT/_Game`:
//     tools/characters/regenerate [OUT]
// The files it writes are committed; the game never runs this tool.
// Output is deterministic: the same source gives the same bytes.
//
// Files, below the content root:
//   Art/Characters/Humanoid.glb        the shared skeleton and every clip (the controllers' "clips")
//   Art/Characters/<Name>.glb          Player, Brute, Rogue, Heavy: the skeleton and a skinned body
//   Art/Weapons3D/<Weapon>R.glb        the eighteen weapons for the right hand; daggers also <Weapon>L.glb
#include "Characters.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {
bool Write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "characters: cannot write %s\n", path.string().c_str());
        return false;
    }
    std::printf("%s (%zu bytes)\n", path.string().c_str(), bytes.size());
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    const fs::path root = argc > 1 ? fs::path(argv[1]) : fs::path("_Game");
    bool ok = Write(root / "Art/Characters/Humanoid.glb", characters::WriteGlb(characters::BuildClips()));
    for (const std::string& name : characters::CharacterNames())
        ok &= Write(root / "Art/Characters" / (name + ".glb"), characters::WriteGlb(characters::BuildCharacter(name)));
    for (const auto& [name, model] : characters::BuildWeapons())
        ok &= Write(root / "Art/Weapons3D" / (name + ".glb"), characters::WriteGlb(model));
    return ok ? 0 : 1;
}
