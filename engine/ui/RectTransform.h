// RectTransform: the rectangle of a UI object inside its parent's rectangle. It sits beside the
// object's Transform and drives that Transform's local position; rotation and scale stay free (menus
// punch and spin them). Layout follows the usual anchor rules:
//   size   = (anchorMax - anchorMin) * parentSize + sizeDelta
//   origin = lerp(parent corner at anchorMin, parent corner at anchorMax, pivot) + anchoredPosition
// so equal anchors pin a fixed-size box to a point of the parent, and spread anchors stretch it with
// offsets from the parent's edges. Setters re-lay the subtree at once; a change of the parent's size
// re-lays its children.
//   auto* rt = go->AddComponent<RectTransform>();
//   rt->SetAnchors({0, 1}, {0, 1}); rt->SetPivot({0, 1}); rt->SetSizeDelta({200, 80});
// In scene files: {"$type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
//                  "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}
#pragma once

#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/reflect/FieldVisitor.h"

#include <array>

namespace tf {

class GameObject;

class RectTransform final : public Component {
public:
    RectTransform() = default;
    ~RectTransform() override;

    // The RectTransform on an object (cached lookup), or nullptr.
    static RectTransform* Of(const GameObject* go);

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(const Vector2& v) { anchorMin_ = v; Changed(); }
    void SetAnchorMax(const Vector2& v) { anchorMax_ = v; Changed(); }
    void SetAnchors(const Vector2& min, const Vector2& max) { anchorMin_ = min; anchorMax_ = max; Changed(); }
    void SetPivot(const Vector2& v) { pivot_ = v; Changed(); }
    void SetAnchoredPosition(const Vector2& v) { anchoredPosition_ = v; Changed(); }
    void SetSizeDelta(const Vector2& v) { sizeDelta_ = v; Changed(); }

    // Lower-left and upper-right corners relative to the anchors.
    Vector2 offsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
    Vector2 offsetMax() const { return anchoredPosition_ + sizeDelta_ * (Vector2(1) - pivot_); }
    void SetOffsetMin(const Vector2& v);
    void SetOffsetMax(const Vector2& v);
    // Stretches over the parent with these insets from its edges (left-bottom, right-top).
    void Stretch(const Vector2& insetMin = Vector2(0), const Vector2& insetMax = Vector2(0));
    // Sets the size along one axis (0 = x, 1 = y), keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Puts the pivot on a world point by moving the anchored position (layout would undo a move of the
    // Transform alone); depth stays on the Transform.
    void SetWorldPosition(const Vector3& world);

    // The rectangle in local space (relative to the pivot), as last laid out.
    Rect rect() const { return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y}; }
    Vector2 size() const { return size_; }
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    std::array<Vector3, 4> GetLocalCorners() const;

    // Lays this rectangle out in its parent's (the canvas does this every frame, top-down); true when
    // its size changed.
    bool Layout();
    // Lays out this rectangle and every RectTransform below it.
    void LayoutTree();
    // Sets the size directly (canvas roots, which have no parent rectangle).
    void SetRootSize(const Vector2& size) { size_ = size; }
    // Bumped whenever the laid-out size changes.
    std::uint32_t sizeVersion() const { return sizeVersion_; }

    template <class V> void Fields(V& v) {
        v("anchorMin", anchorMin_); v("anchorMax", anchorMax_); v("pivot", pivot_);
        v("anchoredPosition", anchoredPosition_); v("sizeDelta", sizeDelta_);
    }
    void Visit(FieldVisitor& visitor) override;

private:
    void Changed();
    Vector2 anchorMin_{0.5f};
    Vector2 anchorMax_{0.5f};
    Vector2 pivot_{0.5f};
    Vector2 anchoredPosition_{0};
    Vector2 sizeDelta_{100};
    Vector2 size_{100};
    std::uint32_t sizeVersion_ = 0;
};

}  // namespace tf
