// RenderWorld: the live cameras, renderers, lights and particle systems of the engine run, an engine
// module made at start. Components enter it when they are enabled and active and leave it when they
// stop being so; the renderer and Camera::main read it.
#pragma once

#include "engine/app/EngineLoop.h"

#include <vector>

namespace tf {

class Camera;
class Light;
class ParticleSystem;
class Renderer;

class RenderWorld final : public EngineService {
public:
    RenderWorld();
    ~RenderWorld() override;

    // The running engine's lists (empty when no engine runs).
    static std::vector<Camera*>& cameras();
    static std::vector<Renderer*>& renderers();
    static std::vector<Light*>& lights();
    static std::vector<ParticleSystem*>& particleSystems();

    static void Add(Renderer* r);
    static void Remove(Renderer* r);
    template <class T> static void AddTo(std::vector<T*>& list, T* item) {
        for (T* x : list)
            if (x == item) return;
        list.push_back(item);
    }
    template <class T> static void RemoveFrom(std::vector<T*>& list, T* item) {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i] == item) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
    }

private:
    static inline RenderWorld* current_ = nullptr;
    std::vector<Camera*> cameras_;
    std::vector<Renderer*> renderers_;
    std::vector<Light*> lights_;
    std::vector<ParticleSystem*> particleSystems_;
};

}  // namespace tf
