/*
 * Computes a shake's offset matrix from the clock. Create fills in the settings and Play hands
 * them to the manager; Initialize sets the start time and seeds that the later calculations read.
 * ComputeMatrix shapes the extents with Envelope, which follows Progress, and multiplies them by
 * Noise. Stop turns a running shake into a final ease-out, after which IsDone reports true.
 */
#include "MorvalenTools/camera/Shake.h"

#include "MorvalenTools/camera/CameraManager.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/noise.hpp>

#include <cmath>

namespace MorvalenTools::CameraManager {

TF_REGISTER_TYPE(Shake, "Shake", "MorvalenTools.CameraManager.Shake");

std::shared_ptr<Shake> Shake::Create(SmoothTypes smooth, NoiseTypes noise, tf::Vector3 moveExtent,
                                     tf::Vector3 rotateExtent, float speed) {
    // The zero duration is a placeholder: Initialize replaces it for a looping shake.
    return Create(smooth, noise, moveExtent, rotateExtent, speed, true, 0);
}

std::shared_ptr<Shake> Shake::Create(SmoothTypes smooth, NoiseTypes noise, tf::Vector3 moveExtent,
                                     tf::Vector3 rotateExtent, float speed, float duration) {
    return Create(smooth, noise, moveExtent, rotateExtent, speed, false, duration);
}

std::shared_ptr<Shake> Shake::Create(SmoothTypes smooth, NoiseTypes noise, tf::Vector3 moveExtent,
                                     tf::Vector3 rotateExtent, float speed, bool loop, float duration) {
    auto s = std::make_shared<Shake>();
    s->smooth = smooth;
    s->noise = noise;
    s->moveExtent = moveExtent;
    s->rotateExtent = rotateExtent;
    s->speed = speed;
    s->loop = loop;
    s->duration = duration;
    return s;
}

std::shared_ptr<Shake> Shake::Copy() const {
    auto copy = tf::Instantiate(*this);
    copy->SetName(name());
    return copy;
}

std::shared_ptr<Shake> Shake::Play() const { return CameraManager::ShakePlay(*this); }

void Shake::Initialize() {
    _startTime = tf::Time::timeAsDouble();
    // A separate seed per axis keeps the three axes from moving in step.
    for (int k = 0; k < 3; ++k) _seed[k] = tf::Random::Range(0.f, SeedRange);
    // A loop fades in over one second and then holds, as Progress stays at 1. An ease-out part
    // would hold it at zero instead, so it is removed.
    if (loop) {
        duration = 1;
        if (smooth == SmoothTypes::EaseInOut) smooth = SmoothTypes::EaseIn;
        else if (smooth == SmoothTypes::EaseOut) smooth = SmoothTypes::Constant;
    }
}

void Shake::Stop(bool immediate) {
    if (IsDone()) return;  // ended already: stopping must not start a fade-out
    // Also makes a second Stop harmless: it can't restart the fade.
    if (!loop && duration <= TransitionDuration) return;
    loop = false;
    smooth = SmoothTypes::EaseOut;
    duration = TransitionDuration;
    // Backdating the start by the whole fade puts an immediate stop at its end.
    _startTime = tf::Time::timeAsDouble() - (immediate ? TransitionDuration : 0.0);
}

float Shake::Progress() const {
    if (duration <= 0) return 1;
    double t = (tf::Time::timeAsDouble() - _startTime) / duration;
    if (t >= 1) return 1;  // exactly: an ease-out ends on zero
    if (t <= 0) return 0;
    // A sine curve, fast at first: 1 s into a 2 s shake gives sin(45°), about 0.71.
    return static_cast<float>(std::sin(t * tf::Mathf::PI / 2));
}

bool Shake::IsDone() const { return !loop && Progress() >= 1; }

tf::Vector3 Shake::Envelope(const tf::Vector3& extent) const {
    float p = Progress();
    switch (smooth) {
        case SmoothTypes::Constant: return extent;
        case SmoothTypes::EaseIn: return extent * p;
        case SmoothTypes::EaseOut: return extent * (1 - p);
        // Both halves meet at p = 0.5, a third of the way through the duration, with half the
        // extent.
        case SmoothTypes::EaseInOut: return p < 0.5f ? extent * p : extent * (1 - p);
    }
    return extent;
}

tf::Vector3 Shake::Noise(const tf::Vector3& amplitude, const tf::Vector3& c) const {
    tf::Vector3 out;
    for (int k = 0; k < 3; ++k) {
        if (noise == NoiseTypes::Sin) {
            out[k] = amplitude[k] * std::sin(c[k]);
        } else {
            // glm's Perlin noise lies in about -1..1; N = 0.5 + 0.5 x it lies in 0..1.
            float n = 0.5f + 0.5f * glm::perlin(glm::vec2(c[k], c[k]));
            // Maps 0..1 back to both sides of zero: n = 0.7 with amplitude 2 gives 0.8.
            out[k] = 2 * amplitude[k] * (n - 0.5f);
        }
    }
    return out;
}

tf::Matrix4x4 Shake::ComputeMatrix() const {
    const double now = tf::Time::timeAsDouble();
    tf::Vector3 c;
    // Summed as double before narrowing; time 10, seed 3 and speed 5 give 65.
    for (int k = 0; k < 3; ++k) c[k] = static_cast<float>((now + _seed[k]) * speed);
    tf::Matrix4x4 m(1);
    if (moveExtent != tf::Vector3(0)) m = glm::translate(m, Noise(Envelope(moveExtent), c));
    // Multiplied on the right, so the rotation doesn't turn the move offset.
    if (rotateExtent != tf::Vector3(0)) m = m * glm::mat4_cast(static_cast<glm::quat>(tf::Quaternion::Euler(Noise(Envelope(rotateExtent), c))));
    return m;
}

}  // namespace MorvalenTools::CameraManager
