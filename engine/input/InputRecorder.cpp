/*
 * Subscribes to the input system's polled event and turns each poll into recording data: the
 * frame's unscaled time and the touches that changed. The data gathers in memory and reaches the
 * file only through Save, called directly or by the destructor when something new was recorded.
 */
#include "engine/input/InputRecorder.h"

#include "engine/app/EngineLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"

#include <fstream>

namespace tf {

InputRecorder::InputRecorder(std::string path) : path_(std::move(path)) {
    recording_.screenWidth = Screen::width();
    recording_.screenHeight = Screen::height();
    InputSystem* system = Engine::Find<InputSystem>();
    if (!system) {
        Log::Errorf("[Input] cannot record input to {}: no engine is running", path_);
        return;
    }
    InputSystem& input = *system;
    serial_ = input.serial();
    token_ = input.polled().Add([this] { OnPolled(); });
}

InputRecorder::~InputRecorder() {
    // The subscribed callback holds `this`, so it must be removed before the members go away.
    Stop();
    if (dirty_) Save();
}

bool InputRecorder::Listening() const {
    // Another input system may have become current since; the token belongs to the one subscribed
    // to, so the serials must match.
    return serial_ != 0 && InputSystem::current() && InputSystem::current()->serial() == serial_;
}

void InputRecorder::Stop() {
    if (Listening()) InputSystem::current()->polled().Remove(token_);
    serial_ = 0;
}

void InputRecorder::OnPolled() {
    const float dt = Time::unscaledDeltaTime();
    auto& runs = recording_.deltaTimes;
    // Equal neighbours share a run: 0.5, 0.5, 0.25 become (0.5, 2), (0.25, 1).
    if (!runs.empty() && runs.back().first == dt)
        ++runs.back().second;
    else
        runs.emplace_back(dt, 1);

    InputRecording::Frame frame;
    // Counts polls without touches too; the first one is frame 0.
    frame.frame = recording_.frames++;
    for (const Touch& t : InputSystem::current()->touches())
        if (t.phase != TouchPhase::Stationary) frame.touches.push_back(t);
    if (!frame.touches.empty()) recording_.touchFrames.push_back(std::move(frame));
    dirty_ = true;
}

bool InputRecorder::Save() {
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    if (out) out << recording_.ToJson();
    // Pushes buffered text out, so that a late write error shows in the check below.
    out.flush();
    // Tried once for what was recorded: a failure is reported here, not again on destruction.
    dirty_ = false;
    if (!out) {
        Log::Errorf("[Input] could not write the input recording to {}", path_);
        return false;
    }
    Log::Infof("[Input] recorded {} frames of input to {}", recording_.frames, path_);
    return true;
}

}  // namespace tf
