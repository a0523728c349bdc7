/*
 * Forwards static input calls to whichever InputSystem is current, so callers need no reference to
 * one. The system is looked up again on each call and may be null when no engine runs. Queries
 * then give an empty answer (no touches, false or null), while the calls that install something
 * log an error and drop it. The state itself, including the touch source, lives in the
 * InputSystem.
 */
#include "engine/input/Input.h"

#include "engine/app/EngineLoop.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Platform.h"

namespace tf {

TF_ENGINE_MODULE(InputSystem, ModuleOrder::Input);

namespace {
// The platform's fingers and mouse, read through the input system's one source slot.
class PlatformTouchSource final : public TouchSource {
public:
    explicit PlatformTouchSource(Platform& platform) : platform_(platform) {}
    void Poll(std::vector<TouchEvent>& events) override { platform_.touches().Poll(events); }

private:
    Platform& platform_;
};
}  // namespace

InputSystem* Input::System() { return InputSystem::current(); }

void Input::UsePlatformTouches() {
    if (EngineLoop* loop = EngineLoop::current())
        SetSource(std::make_unique<PlatformTouchSource>(loop->platform()));
    else
        Log::Error("[Input] UsePlatformTouches needs a running engine");
}

int Input::touchCount() {
    InputSystem* s = System();
    return s ? static_cast<int>(s->touches().size()) : 0;
}

bool Input::GetKeyDown(KeyCode key) {
    InputSystem* s = System();
    return s && s->IsKeyDown(static_cast<int>(key));
}

void Input::PressKey(KeyCode key) {
    // Without a system the press is dropped silently, unlike the calls that install something.
    if (InputSystem* s = System()) s->PressKey(static_cast<int>(key));
}

Touch Input::GetTouch(int index) {
    InputSystem* s = System();
    // No system counts as 0 touches, which puts every index out of range, so `s` is never null
    // where the vector is read below.
    const int count = s ? static_cast<int>(s->touches().size()) : 0;
    if (index < 0 || index >= count) {
        Log::Errorf("[Input] GetTouch({}): index out of range, touchCount is {}", index, count);
        return Touch{};
    }
    return s->touches()[static_cast<std::size_t>(index)];
}

const std::vector<Touch>& Input::touches() {
    // Static, because the caller gets a reference that must outlive this call.
    static const std::vector<Touch> none;
    InputSystem* s = System();
    return s ? s->touches() : none;
}

TouchSource* Input::SetSource(std::unique_ptr<TouchSource> source) {
    InputSystem* s = System();
    if (!s) {
        Log::Error("[Input] SetSource needs a running engine; the source is dropped");
        return nullptr;
    }
    // Taken before the move empties `source`. The system owns the object, so the pointer dies when
    // the source is next replaced.
    TouchSource* raw = source.get();
    s->SetSource(std::move(source));
    return raw;
}

TouchSource* Input::source() {
    InputSystem* s = System();
    return s ? s->source() : nullptr;
}

bool Input::IsPointerOverUI(int fingerId) {
    InputSystem* s = System();
    return s && s->IsPointerOverUI(fingerId);
}

void Input::SetUIHitTest(std::function<bool(int fingerId)> hitTest) {
    if (InputSystem* s = System())
        s->SetUIHitTest(std::move(hitTest));
    else
        Log::Error("[Input] SetUIHitTest needs a running engine");
}

}  // namespace tf
