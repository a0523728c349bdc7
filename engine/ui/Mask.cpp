/*
 * Marks an object's UI node as stale whenever one of its masks is switched on or off, and does
 * nothing while no UI module exists.
 */
#include "engine/ui/Mask.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/UiModule.h"

namespace tf {

TF_REGISTER_TYPE(Mask, "Mask");
TF_REGISTER_TYPE(RectMask2D, "RectMask2D");

namespace {
void Invalidate(const Component& c) {
    if (auto* m = UiModule::current()) m->InvalidateNode(c.gameObject());
}
}  // namespace

void Mask::OnEnable() { Invalidate(*this); }
void Mask::OnDisable() { Invalidate(*this); }
void RectMask2D::OnEnable() { Invalidate(*this); }
void RectMask2D::OnDisable() { Invalidate(*this); }

}  // namespace tf
