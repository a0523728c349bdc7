// MeshRenderer: draws the MeshFilter's mesh on the same object, submesh i with material i.
// In scene files: {"$type": "MeshRenderer", "materials": ["Materials/TileFace"]} (asset paths by submesh).
#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <string_view>

namespace tf {

class MeshFilter;

class MeshRenderer final : public Renderer {
public:
    Bounds bounds() const override;
    MeshFilter* filter() const;

    // Renderer::Visit visits these; override it too when fields are added here.
    template <class V> void Fields(V& v) { Renderer::Fields(v); }
};

// Adds a MeshFilter with the primitive mesh and a MeshRenderer with a white "Toon" material to a new
// object (no collider: physics adds its own).
class GameObject;
GameObject* CreatePrimitive(PrimitiveType type, std::string_view name = {});

}  // namespace tf
