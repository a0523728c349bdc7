/*
 * Keeps the render world's light list in step with which lights are enabled, and picks from it the
 * directional light that lights the scene.
 */
#include "engine/render/Light.h"

#include "engine/app/EngineLoop.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderWorld.h"

namespace tf {

TF_REGISTER_TYPE(Light, "Light");

Light::~Light() { RenderWorld::RemoveFrom(RenderWorld::lights(), this); }

void Light::OnEnable() {
    if (type_ != LightType::Directional)
        Log::Warning("Only directional lights are drawn; this light is ignored while it is not directional");
    RenderWorld::AddTo(RenderWorld::lights(), this);
}

void Light::OnDisable() { RenderWorld::RemoveFrom(RenderWorld::lights(), this); }

void RenderSettings::SetAmbientLight(const Color& c) {
    ambient_ = c;
    EngineLoop::AtShutdown(&RenderSettings::Reset);
}

Light* Light::sun() {
    Light* best = nullptr;
    for (Light* l : RenderWorld::lights()) {
        if (l->type() != LightType::Directional) continue;
        // The test is strict, so of two lights at intensity 1.2 the one earlier in the list is
        // kept.
        if (!best || l->intensity() > best->intensity()) best = l;
    }
    return best;
}

}  // namespace tf
