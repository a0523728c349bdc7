// Shake: a procedural camera shake played on top of the view the virtual cameras give. An envelope
// (constant, ease in, ease out, ease in-out) scales movement and rotation extents; Perlin or sine noise
// drives them at `speed`, on game time. A shake runs for `duration` seconds or, looping, until stopped;
// stopping turns any shake into a one-second fade-out. The asset itself is never played: Play() runs a
// copy and returns it, the handle to stop.
//   auto hit = Shake::Create(Shake::SmoothTypes::EaseOut, Shake::NoiseTypes::Perlin, {0.2f, 0.2f, 0}, {0, 0, 2}, 20, 0.4f);
//   auto running = hit->Play();   ...   running->Stop();
// As a settings asset: {"$type": "Shake", "smooth": 2, "noise": 0, "moveExtent": [0.2, 0.2, 0],
//                       "rotateExtent": [0, 0, 2], "speed": 20, "loop": false, "duration": 0.4}
#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Math.h"

#include <memory>

namespace MorvalenTools::CameraManager {

class Shake : public tf::Asset {
public:
    enum class SmoothTypes { Constant = 0, EaseIn = 1, EaseOut = 2, EaseInOut = 3 };
    enum class NoiseTypes { Perlin = 0, Sin = 1 };

    static constexpr float TransitionDuration = 1.0f;  // the fade-out of a stopped shake
    static constexpr float SeedRange = 1000.0f;

    SmoothTypes smooth = SmoothTypes::EaseOut;
    NoiseTypes noise = NoiseTypes::Perlin;
    tf::Vector3 moveExtent{0};    // world units per axis
    tf::Vector3 rotateExtent{0};  // degrees per axis
    float speed = 1;
    bool loop = false;
    float duration = 1;

    // Looping (duration 0 until played).
    static std::shared_ptr<Shake> Create(SmoothTypes smooth, NoiseTypes noise, tf::Vector3 moveExtent,
                                         tf::Vector3 rotateExtent, float speed);
    // Timed.
    static std::shared_ptr<Shake> Create(SmoothTypes smooth, NoiseTypes noise, tf::Vector3 moveExtent,
                                         tf::Vector3 rotateExtent, float speed, float duration);
    static std::shared_ptr<Shake> Create(SmoothTypes smooth, NoiseTypes noise, tf::Vector3 moveExtent,
                                         tf::Vector3 rotateExtent, float speed, bool loop, float duration);
    std::shared_ptr<Shake> Copy() const;

    // Plays a copy through the camera manager and returns it.
    std::shared_ptr<Shake> Play() const;
    // Start of a played copy: start time, seeds, and a looping shake's envelope made never to decay.
    void Initialize();
    // A fade-out over one second, or an end on the next frame when immediate. A timed shake of one second
    // or less is left to end by itself.
    void Stop(bool immediate = false);

    // The eased progress: sin(clamp(elapsed / duration, 0, 1) x pi/2), exactly 1 at the end.
    float Progress() const;
    bool IsDone() const;
    // This frame's displacement: translation by the offset, then the rotation.
    tf::Matrix4x4 ComputeMatrix() const;
    // The two extents after the envelope, at this moment.
    tf::Vector3 CurrentMoveAmplitude() const { return Envelope(moveExtent); }
    tf::Vector3 CurrentRotateAmplitude() const { return Envelope(rotateExtent); }

    tf::Vector3 seed() const { return _seed; }
    double startTime() const { return _startTime; }

    template <class V> void Fields(V& v) {
        v("smooth", smooth); v("noise", noise); v("moveExtent", moveExtent); v("rotateExtent", rotateExtent);
        v("speed", speed); v("loop", loop); v("duration", duration);
    }
    TF_VISIT_FIELDS

private:
    tf::Vector3 Envelope(const tf::Vector3& extent) const;
    tf::Vector3 Noise(const tf::Vector3& amplitude, const tf::Vector3& coordinates) const;

    tf::Vector3 _seed{0};
    double _startTime = 0;
};

}  // namespace MorvalenTools::CameraManager
