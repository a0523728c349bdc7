/*
 * Remembers the requested lock state and passes it to the platform when a loop is running.
 */
#include "engine/input/Cursor.h"

#include "engine/app/EngineLoop.h"
#include "engine/platform/Platform.h"

namespace tf {

void Cursor::SetLockState(CursorLockMode mode) {
    lockState_ = mode;
    if (EngineLoop* loop = EngineLoop::current()) loop->platform().SetRelativeMouse(mode == CursorLockMode::Locked);
}

}  // namespace tf
