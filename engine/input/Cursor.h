// Cursor: the system mouse cursor of a desktop window. Locked hides it and keeps it in place (the mouse
// then reports motion only); headless, the state is only remembered.
#pragma once

namespace tf {

enum class CursorLockMode { None = 0, Locked = 1 };

class Cursor {
public:
    static CursorLockMode lockState() { return lockState_; }
    static void SetLockState(CursorLockMode mode);

private:
    static inline CursorLockMode lockState_ = CursorLockMode::None;
};

}  // namespace tf
