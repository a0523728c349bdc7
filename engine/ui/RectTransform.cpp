/*
 * Turns anchors, pivot and offsets into a size and a Transform position. Setters store their
 * values and end in Changed, which lays out this rectangle first and then those below it, because
 * Layout reads the parent's finished size_. Lookups go through the UI module while there is one,
 * and the destructor tells it to forget the rectangle.
 */
#include "engine/ui/RectTransform.h"

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/UiModule.h"

namespace tf {

TF_REGISTER_TYPE(RectTransform, "RectTransform");

RectTransform::~RectTransform() {
    if (auto* m = UiModule::current()) m->ForgetRect(this);
}

RectTransform* RectTransform::Of(const GameObject* go) {
    if (!go) return nullptr;
    if (auto* m = UiModule::current()) return m->RectOf(go);
    return go->GetComponent<RectTransform>();
}

void RectTransform::Visit(FieldVisitor& visitor) {
    Fields(visitor);
    Changed();
}

void RectTransform::Changed() {
    // Before the component sits on an object its setters only store values, as there is no tree to
    // lay out.
    if (gameObject()) LayoutTree();
}

void RectTransform::SetOffsetMin(const Vector2& v) {
    // Moves one corner and leaves offsetMax alone. With pivot 0.5, size 100 and position 0, going
    // from -50 to -30 gives d = 20, size 80 and position 10, so offsetMax stays 50.
    Vector2 d = v - offsetMin();
    sizeDelta_ -= d;
    anchoredPosition_ += d * (Vector2(1) - pivot_);
    Changed();
}

void RectTransform::SetOffsetMax(const Vector2& v) {
    Vector2 d = v - offsetMax();
    sizeDelta_ += d;
    anchoredPosition_ += d * pivot_;
    Changed();
}

void RectTransform::Stretch(const Vector2& insetMin, const Vector2& insetMax) {
    anchorMin_ = Vector2(0);
    anchorMax_ = Vector2(1);
    sizeDelta_ = -(insetMin + insetMax);
    // offsetMin = anchoredPosition - sizeDelta * pivot must come out as insetMin.
    anchoredPosition_ = insetMin + sizeDelta_ * pivot_;
    Changed();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    RectTransform* parent = gameObject() ? Of(gameObject()->parent()) : nullptr;
    float parentSize = parent ? parent->size_[axis] : 0.f;
    // The size formula solved for sizeDelta: size 200 with anchors 0 and 1 in a parent 300 wide
    // needs -100.
    sizeDelta_[axis] = size - (anchorMax_[axis] - anchorMin_[axis]) * parentSize;
    Changed();
}

void RectTransform::SetWorldPosition(const Vector3& world) {
    GameObject* go = gameObject();
    if (!go) return;
    Layout();  // the Transform agrees with the anchored position before the move
    Transform* t = go->transform();
    const Vector3 before = t->localPosition();
    t->SetPosition(world);
    const Vector3 after = t->localPosition();
    SetAnchoredPosition(anchoredPosition_ + Vector2(after.x - before.x, after.y - before.y));
}

bool RectTransform::Layout() {
    GameObject* go = gameObject();
    RectTransform* parent = go ? Of(go->parent()) : nullptr;
    if (!parent) return false;  // a root keeps the size its canvas gives it
    const Vector2 ps = parent->size_;
    // The parent's lower-left corner seen from its pivot, the origin of the child's local
    // position: -100 for a width of 200 and pivot 0.5.
    const Vector2 pmin = -parent->pivot_ * ps;
    const Vector2 a0 = pmin + anchorMin_ * ps;
    const Vector2 a1 = pmin + anchorMax_ * ps;
    const Vector2 size = (anchorMax_ - anchorMin_) * ps + sizeDelta_;
    const Vector2 ref = a0 + (a1 - a0) * pivot_ + anchoredPosition_;
    Transform* t = go->transform();
    Vector3 lp = t->localPosition();
    // Written only on a difference, so a settled layout leaves the Transform untouched; z is kept.
    if (lp.x != ref.x || lp.y != ref.y) t->SetLocalPosition({ref.x, ref.y, lp.z});
    if (size != size_) {
        size_ = size;
        ++sizeVersion_;
        return true;
    }
    return false;
}

void RectTransform::LayoutTree() {
    // The result is ignored on purpose: children are laid out even if this size stayed the same. A
    // child without a RectTransform ends the descent on its branch.
    Layout();
    for (const auto& child : gameObject()->children())
        if (RectTransform* rt = Of(child.get())) rt->LayoutTree();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = rect();
    return {Vector3(r.xMin(), r.yMin(), 0), Vector3(r.xMin(), r.yMax(), 0), Vector3(r.xMax(), r.yMax(), 0),
            Vector3(r.xMax(), r.yMin(), 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto c = GetLocalCorners();
    const Matrix4x4& m = transform()->localToWorldMatrix();
    for (auto& p : c) p = Vector3(m * Vector4(p, 1));
    return c;
}

}  // namespace tf
