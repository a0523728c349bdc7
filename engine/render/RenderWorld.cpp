#include "engine/render/RenderWorld.h"

#include "engine/render/Renderer.h"

namespace tf {

TF_ENGINE_MODULE(RenderWorld, ModuleOrder::Render);

namespace {
// What the lists read as between engine runs: always empty, since nothing is enabled without an engine.
template <class T>
std::vector<T*>& None() {
    static std::vector<T*> v;
    v.clear();
    return v;
}
}  // namespace

RenderWorld::RenderWorld() {
    current_ = this;
    cameras_.reserve(8);
    lights_.reserve(4);
}

RenderWorld::~RenderWorld() {
    if (current_ == this) current_ = nullptr;
}

std::vector<Camera*>& RenderWorld::cameras() { return current_ ? current_->cameras_ : None<Camera>(); }
std::vector<Renderer*>& RenderWorld::renderers() { return current_ ? current_->renderers_ : None<Renderer>(); }
std::vector<Light*>& RenderWorld::lights() { return current_ ? current_->lights_ : None<Light>(); }
std::vector<ParticleSystem*>& RenderWorld::particleSystems() {
    return current_ ? current_->particleSystems_ : None<ParticleSystem>();
}

// Renderers are many: they keep their index for a constant-time removal.
void RenderWorld::Add(Renderer* r) {
    if (r->worldIndex_ >= 0 || !current_) return;
    auto& list = renderers();
    r->worldIndex_ = static_cast<int>(list.size());
    list.push_back(r);
}

void RenderWorld::Remove(Renderer* r) {
    if (r->worldIndex_ < 0) return;
    auto& list = renderers();
    auto i = static_cast<std::size_t>(r->worldIndex_);
    if (i < list.size() && list[i] == r) {  // else the run that held it has ended
        list[i] = list.back();
        list[i]->worldIndex_ = static_cast<int>(i);
        list.pop_back();
    }
    r->worldIndex_ = -1;
}

}  // namespace tf
