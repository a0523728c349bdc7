// FPS: counts frames on real time and publishes the frames per second once per Period.
//   FPS::Create();  FPS::_instance->Updated.Add([](int fps) { ... });   FPS::GetFPSToTstring();
// It restarts (at 60) when the application regains focus, and stops while it has none.
#pragma once

#include "engine/core/Event.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"

#include <array>
#include <string>

class FPS final : public tf::Behaviour {
public:
    static constexpr const char* FPS_NAME = "[FPS]";
    static inline tf::Ref<FPS> _instance;

    tf::Event<int> Updated;
    int _framesPerSecond = 60;
    float Period = 1.0f;

    static bool exists() { return static_cast<bool>(_instance); }
    static FPS* Create();
    static int GetFPS();
    static const std::string& GetFPSToTstring();
    // Frames over a period, rounded to the nearest integer with ties to even.
    static int FramesPerSecond(float frames, float period);
    static const std::array<std::string, 300>& FpsStringMap();

    void Start() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    tf::Routine Count();
    tf::RoutineHandle routine_{};
    bool running_ = false;
};
