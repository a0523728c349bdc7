// GltfImporter: reads a glTF 2.0 model (.glb, or .gltf with embedded or neighbouring buffers) into a
// prefab whose objects are the file's nodes, with the meshes, materials, textures and animation clips
// as sub-assets of it. Registered as the asset loader of ".glb" and ".gltf", so
//   {"$prefab": "Art/Characters/Player"}          // a scene instance of _Game/Art/Characters/Player.glb
//   AssetDatabase::Load<AnimationClip>("Art/Characters/Humanoid#Idle")
// work like any other asset. The prefab's root is named after the file; below it are the scene's root
// nodes. glTF is right-handed and our world left-handed: z is mirrored on import, so a model that looks
// along glTF's +z looks along ours.
// Sub-assets are named after the file's parts: meshes, materials and clips by their names (or "Mesh<i>",
// "Material<i>", "Animation<i>" when unnamed), textures "Texture<i>". Rigid meshes get a MeshFilter and a
// MeshRenderer, skinned ones a SkinnedMeshRenderer with the skin's joints as bones. Base colour is the
// toon material's colour; a material's extras may give "shadowColor" [r, g, b] for _SColor.
// A file that is cut or refers past its arrays gives null and one error naming the file. Buffer URIs
// are resolved below the content root (data: URIs are read in place); one that leaves it is refused.
#pragma once

#include "engine/assets/Prefab.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace tf {

class GltfImporter {
public:
    // Node chains deeper than this are refused (the prefab is built by recursion).
    static constexpr int kMaxNodeDepth = 128;
    // A neighbouring buffer file larger than this is refused before it is kept.
    static constexpr std::size_t kMaxBufferBytes = 64u << 20;

    // `file` names the source in errors (and, for .gltf, where neighbouring buffers are looked up,
    // below the content root); `bytes` is its content.
    static std::shared_ptr<Prefab> Import(const std::string& file, std::string_view bytes, std::string& error);
};

}  // namespace tf
