// engine/input: touches, computed once per frame from the events of the active touch source.
//
//   Input::UsePlatformTouches();                           // windowed: the platform's fingers and mouse
//   auto* script = Input::SetSource(std::make_unique<ScriptedTouches>());  // tests, the bot, replays
//   for (int i = 0; i < Input::touchCount(); ++i) { Touch t = Input::GetTouch(i); ... }
//   Input::IsPointerOverUI(fingerId);                     // answered by the UI's event system
//
// Positions are pixels with the origin at the bottom left. The touches are computed in the loop's poll
// phase, so every behaviour of the frame sees the same touches. InputRecorder writes them to a file
// and InputReplayer plays such a file back through ScriptedTouches.
#pragma once

#include "engine/input/Touch.h"
#include "engine/input/TouchSource.h"

#include <functional>
#include <memory>
#include <vector>

namespace tf {

class InputSystem;

// Keys by their character (as the platform's key codes give them).
enum class KeyCode { Return = 13, Escape = 27, Space = 32 };

class Input {
public:
    static int touchCount();
    // Touch i of this frame (0-based, by finger id). Out of range logs an error and gives fingerId -1.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    // Installs the source read from the next frame on (null: no touches). Needs a running engine.
    static TouchSource* SetSource(std::unique_ptr<TouchSource> source);
    template <class T>
    static T* SetSource(std::unique_ptr<T> source) {
        T* raw = source.get();
        SetSource(std::unique_ptr<TouchSource>(std::move(source)));
        return raw;
    }
    static TouchSource* source();
    // Installs the running platform's fingers and mouse as the source.
    static void UsePlatformTouches();

    // "Is finger n over a UI element": the UI's event system installs the answer; false without one.
    static bool IsPointerOverUI(int fingerId);

    // Whether the key went down since the previous frame (desktop windows; a debug aid, not gameplay).
    static bool GetKeyDown(KeyCode key);
    // The platform's report of a key press, read from the next poll on.
    static void PressKey(KeyCode key);
    static void SetUIHitTest(std::function<bool(int fingerId)> hitTest);

private:
    static InputSystem* System();  // null when no engine is running
};

}  // namespace tf
