#include "engine/input/Cursor.h"

#include <SDL.h>

namespace tf {

void Cursor::SetLockState(CursorLockMode mode) {
    lockState_ = mode;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_SetRelativeMouseMode(mode == CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE);
}

}  // namespace tf
