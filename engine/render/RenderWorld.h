// RenderWorld: the live cameras, renderers, lights and particle systems. Components enter it when they
// are enabled and active and leave it when they stop being so; the renderer and Camera::main read it.
#pragma once

#include <vector>

namespace tf {

class Camera;
class Light;
class ParticleSystem;
class Renderer;

struct RenderWorld {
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
};

}  // namespace tf
