// GpuHandle: the device's name for the GPU copy of a mesh or texture. The device that made it is
// remembered, so a resource that outlives its device (or was only ever used headless) frees nothing.
#pragma once

#include <cstdint>

namespace tf {

struct GpuHandle {
    std::uint32_t id = 0;
    std::uint32_t device = 0;        // the generation of the device that made it
    std::uint64_t uploadedVersion = 0;
    explicit operator bool() const { return id != 0; }
};

enum class GpuResourceKind { Mesh, Texture, RenderTarget };

// Frees a handle if the device that made it is still the current one.
void ReleaseGpuHandle(GpuResourceKind kind, GpuHandle& handle);

}  // namespace tf
