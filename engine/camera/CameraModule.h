// CameraModule: attaches the virtual-camera module to an engine loop (its Tick runs after LateUpdate).
// Idempotent; the first virtual camera or brain to come alive attaches it when nothing did before.
#pragma once

namespace tf {

class EngineLoop;
class CameraSystem;

class CameraModule {
public:
    static CameraSystem& Attach(EngineLoop& loop);
};

}  // namespace tf
