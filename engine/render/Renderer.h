// Renderer: the base of what draws an object's mesh with materials (MeshRenderer).
// Its materials are shared assets; material() gives this renderer its own copy the first time it is read
// after a shared material was assigned, so changing it touches no other object.
// In scene files the materials are asset paths: "materials": ["Materials/TileFace", "builtin:Default-Material"].
#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/core/Math.h"
#include "engine/object/Behaviour.h"
#include "engine/render/Material.h"
#include "engine/render/RenderWorld.h"

#include <memory>
#include <vector>

namespace tf {

// The axis-aligned box around a local box moved by a matrix.
Bounds TransformBounds(const Bounds& local, const Matrix4x4& m);

class Renderer : public Behaviour {
public:
    ~Renderer() override;

    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // The materials by submesh (each tests false when unset or missing; get() reads it without sharing).
    const std::vector<AssetRef<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

    // This renderer's own copy of its first material, made on the first read after a shared assignment.
    Material* material();
    // Makes `material` this renderer's own (no copy is made on the next read).
    void SetMaterial(std::shared_ptr<Material> material);
    // Every material made this renderer's own, as material() does for the first.
    std::vector<Material*> materials();

    // The world-space bounds of what is drawn.
    virtual Bounds bounds() const = 0;
    // Which renderer this is, so the frame needs no cast.
    RendererKind kind() const { return kind_; }

    template <class V> void Fields(V& v) { v("materials", materials_); }
    void Visit(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

    std::vector<AssetRef<Material>> materials_;
    std::vector<bool> owned_;  // made this renderer's own (material()); a material read from a file is shared
    RendererKind kind_ = RendererKind::Mesh;

private:
    friend class RenderWorld;
    int worldIndex_ = -1;
    std::uint64_t materialsVersion_ = 0;  // bumped when a slot is reassigned
};

}  // namespace tf
