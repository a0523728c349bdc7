/*
 * Counts frames in a coroutine and publishes a rate for each elapsed period. Create keeps a single
 * counter object alive across scenes, and GetFPS creates it on demand. Start and the focus handler
 * both launch Count, with running_ keeping it to one coroutine at a time.
 */
#include "_Game/services/FPS.h"

#include "engine/app/EngineLoop.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>

TF_REGISTER_TYPE(FPS, "FPS");

namespace {
[[maybe_unused]] const bool kReset = (tf::EngineLoop::AtShutdown([] { FPS::_instance.Reset(); }), true);
}  // namespace

const std::array<std::string, 300>& FPS::FpsStringMap() {
    static const std::array<std::string, 300> map = [] {
        std::array<std::string, 300> m;
        for (int i = 0; i < 300; ++i) m[static_cast<std::size_t>(i)] = std::to_string(i);
        return m;
    }();
    return map;
}

FPS* FPS::Create() {
    if (FPS* f = _instance.get()) return f;
    tf::GameObject* go = tf::GameObject::Create(FPS_NAME);
    tf::DontDestroyOnLoad(go);
    FPS* f = go->AddComponent<FPS>();
    f->_framesPerSecond = 60;
    _instance = f;
    return f;
}

int FPS::GetFPS() { return Create()->_framesPerSecond; }

const std::string& FPS::GetFPSToTstring() {
    // The table ends at 299, so a rate of 350 reads "299".
    return FpsStringMap()[static_cast<std::size_t>(std::clamp(GetFPS(), 0, 299))];
}

int FPS::FramesPerSecond(float frames, float period) {
    if (period <= 0) return 0;
    // Ties go to the even number: 5 frames over 2 seconds are 2.5 and give 2, while 7 frames are
    // 3.5 and give 4.
    return static_cast<int>(std::nearbyint(static_cast<double>(frames) / static_cast<double>(period)));
}

void FPS::Start() {
    running_ = true;
    routine_ = StartCoroutine(Count());
}

void FPS::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) {
        if (running_) StopCoroutine(routine_);
        running_ = false;
    } else if (!running_ && started()) {
        running_ = true;
        routine_ = StartCoroutine(Count());
    }
}

tf::Routine FPS::Count() {
    int frames = 0;
    float elapsed = 0;
    _framesPerSecond = 60;
    while (enabled()) {
        co_await tf::Wait::NextFrame();
        ++frames;
        elapsed += tf::Time::unscaledDeltaTime();
        if (elapsed >= Period) {
            _framesPerSecond = FramesPerSecond(float(frames), Period);
            // The excess is carried over: after 1.02 seconds, 0.02 count towards the next period.
            elapsed -= Period;
            frames = 0;
            Updated.Invoke(_framesPerSecond);
        }
    }
    // Reached when the component is disabled; clearing the flag lets a later focus gain start
    // counting again.
    running_ = false;
}
