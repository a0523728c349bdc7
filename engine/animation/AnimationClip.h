// AnimationClip: keyframed motion of named bones, read from a glTF animation. Each channel moves one
// bone's translation, rotation or scale with linear, step or cubic-spline interpolation; rotations take
// the shortest way round. Sampling writes the local pose of the bones a clip is bound to:
//   Vector4 q = clip.Sample(channel, 0.25f);        // at 0.25 s; a rotation as (x, y, z, w)
// A clip is a sub-asset of its model ("Art/Characters/Humanoid#Idle").
#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace tf {

enum class ClipPath { Translation = 0, Rotation = 1, Scale = 2 };
enum class ClipInterpolation { Linear = 0, Step = 1, CubicSpline = 2 };

struct ClipChannel {
    std::string target;  // the bone's (node's) name
    ClipPath path = ClipPath::Translation;
    ClipInterpolation interpolation = ClipInterpolation::Linear;
    std::vector<float> times;    // seconds, increasing
    // Per key: the value (3 floats, or 4 for a rotation as x, y, z, w); for a cubic spline three of
    // them: in-tangent, value, out-tangent.
    std::vector<Vector4> values;
};

// A bone's local transform.
struct BonePose {
    Vector3 position{0};
    Quaternion rotation;
    Vector3 scale{1};
};

class AnimationClip final : public Asset {
public:
    // False, with the reason, when the keys do not fit (times not increasing, value count wrong).
    bool AddChannel(ClipChannel channel, std::string& error);
    const std::vector<ClipChannel>& channels() const { return channels_; }
    // The time of the last key of any channel.
    float length() const { return length_; }

    // The channel's value at `time` (clamped to its keys).
    Vector4 Sample(int channel, float time) const;
    // Writes the channel's value into the pose.
    void Apply(int channel, float time, BonePose& pose) const;

private:
    std::vector<ClipChannel> channels_;
    float length_ = 0;
};

}  // namespace tf
