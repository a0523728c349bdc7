/*
 * Loads a recording from a file or from text and turns its parts into what a replay needs: a touch
 * script from the changed touches and a clock from the frame times. Load or Parse comes first,
 * since Install refuses to work without a loaded recording. Install hands the script to Input as
 * the new touch source; the clock is made separately.
 */
#include "engine/input/InputReplayer.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"

#include <fstream>

namespace tf {

bool InputReplayer::Load(const std::string& path) {
    // Cleared first, so an unreadable file also leaves the replayer unloaded, although recording_
    // then keeps its earlier content.
    loaded_ = false;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error_ = "[Input] cannot read the input recording " + path;
        return false;
    }
    error_.clear();
    loaded_ = recording_.FromStream(in, error_);
    if (!loaded_) {
        error_ = "[Input] " + path + ": " + error_;
        return false;
    }
    return true;
}

bool InputReplayer::Parse(std::string_view json) {
    error_.clear();
    loaded_ = recording_.FromJson(json, error_);
    return loaded_;
}

std::unique_ptr<ScriptedTouches> InputReplayer::MakeSource() const {
    auto script = std::make_unique<ScriptedTouches>();
    for (const InputRecording::Frame& f : recording_.touchFrames) {
        // Sets the frame before the calls that add its touches, so the order matters.
        script->At(f.frame);
        for (const Touch& t : f.touches) {
            switch (t.phase) {
                case TouchPhase::Began: script->Down(t.fingerId, t.position); break;
                case TouchPhase::Moved: script->Move(t.fingerId, t.position); break;
                case TouchPhase::Ended: script->Up(t.fingerId, t.position); break;
                case TouchPhase::Cancelled: script->Cancel(t.fingerId); break;
                // Nothing to script: a finger without an event in a frame simply stays where it
                // is.
                case TouchPhase::Stationary: break;
            }
        }
    }
    return script;
}

std::unique_ptr<ReplayClock> InputReplayer::MakeClock(double stepAfter) const {
    return std::make_unique<ReplayClock>(recording_.deltaTimes, stepAfter);
}

ScriptedTouches* InputReplayer::Install() const {
    if (!loaded_) {
        Log::Error("[Input] no input recording loaded; nothing to replay");
        return nullptr;
    }
    // Positions are replayed in the recorded pixels, not scaled, so another size only earns a
    // warning.
    if (Screen::width() != recording_.screenWidth || Screen::height() != recording_.screenHeight)
        Log::Warningf("[Input] the input was recorded on a {}x{} screen, this one is {}x{}; touches will land elsewhere",
                      recording_.screenWidth, recording_.screenHeight, Screen::width(), Screen::height());
    return Input::SetSource(MakeSource());
}

}  // namespace tf
