#include "engine/render/RenderWorld.h"

#include "engine/render/Renderer.h"

namespace tf {

std::vector<Camera*>& RenderWorld::cameras() {
    static std::vector<Camera*> v;
    return v;
}
std::vector<Renderer*>& RenderWorld::renderers() {
    static std::vector<Renderer*> v;
    return v;
}
std::vector<Light*>& RenderWorld::lights() {
    static std::vector<Light*> v;
    return v;
}
std::vector<ParticleSystem*>& RenderWorld::particleSystems() {
    static std::vector<ParticleSystem*> v;
    return v;
}

// Renderers are many: they keep their index for a constant-time removal.
void RenderWorld::Add(Renderer* r) {
    if (r->worldIndex_ >= 0) return;
    auto& list = renderers();
    r->worldIndex_ = static_cast<int>(list.size());
    list.push_back(r);
}

void RenderWorld::Remove(Renderer* r) {
    if (r->worldIndex_ < 0) return;
    auto& list = renderers();
    auto i = static_cast<std::size_t>(r->worldIndex_);
    list[i] = list.back();
    list[i]->worldIndex_ = static_cast<int>(i);
    list.pop_back();
    r->worldIndex_ = -1;
}

}  // namespace tf
