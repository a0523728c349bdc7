// The clips every character plays, authored as a few key poses (Euler degrees per bone, a hips
// offset) eased into each other and written as dense linear keys. Signs in the game's space: a leg or
// arm swings forward with negative x, a knee or elbow bends with positive / negative x, the torso
// leans forward with positive x, turns right with positive y; arms go out sideways with -z (left) and
// +z (right).
#include "Characters.h"

#include <cmath>
#include <algorithm>
#include <map>

namespace characters {
namespace {

// One authored pose. `t` is in seconds and must rise from one key to the next, starting at 0.
// `hips` is an offset from the Hips rest position, not a position.
struct Key {
    float t;
    std::map<int, vec3> rot;  // bones not named hold the rest pose
    vec3 hips{0};
};

// Smoothstep: the slope is zero at both ends, so motion settles at every key instead of changing
// speed abruptly. A quarter of the way in time gives 0.0625 * 2.5 = 0.156 of the way in pose.
float Ease(float u) { return u * u * (3 - 2 * u); }

// Samples the keys at about 30 frames a second into one rotation channel per bone, plus a
// translation channel for Hips. `keys` must not be empty, and `firstBone` is what AddSkeleton
// returned, so that adding a Bone value gives its node index.
Clip Make(const std::string& name, const std::vector<Key>& keys, int firstBone, const std::vector<int>& bones = {}) {
    std::vector<int> which = bones;
    // An empty list means the whole skeleton. HitUpper passes its own list without Hips, so that
    // clip gets no leg channels and no translation channel, and leaves those nodes to whatever
    // plays underneath.
    if (which.empty())
        for (int b = 0; b < BoneCount; ++b) which.push_back(b);
    const float fps = 30;
    const float end = keys.back().t;
    // Rounded to whole frames, then the frames are spread over the exact length. A clip of 0.75 s
    // gives 22.5, rounded to 23, so its 24 samples lie 0.75 / 23 = 0.0326 s apart and the last one
    // still falls on the end. The last key must be late enough for at least one frame, because the
    // sample time is divided by this count.
    const int frames = static_cast<int>(std::lround(end * fps));
    Clip clip{name, {}};
    auto sample = [&](float t, int bone) -> std::pair<vec3, vec3> {
        // Finds the last key at or before `t`. Past the final key there is no successor, so `b`
        // below becomes the same key as `a`.
        std::size_t k = 0;
        while (k + 1 < keys.size() && keys[k + 1].t <= t) ++k;
        const Key& a = keys[k];
        const Key& b = keys[std::min(k + 1, keys.size() - 1)];
        // The test keeps the division away from a zero span, which occurs at the last key, where a
        // and b coincide; the pose is then exactly `a`.
        float u = b.t > a.t ? Ease(std::clamp((t - a.t) / (b.t - a.t), 0.f, 1.f)) : 0.f;
        auto rot = [&](const Key& key) {
            auto it = key.rot.find(bone);
            return it == key.rot.end() ? vec3(0) : it->second;
        };
        // The mix is done on Euler degrees, not on quaternions, so turns of more than half a
        // circle survive. Combo2 goes 0, 180, 360 on the hips and really spins; as quaternions its
        // first and last poses would be the same orientation.
        return {glm::mix(rot(a), rot(b), u), glm::mix(a.hips, b.hips, u)};
    };
    const auto& skeleton = Skeleton();
    for (int bone : which) {
        Channel rot{firstBone + bone, true, {}, {}};
        Channel pos{firstBone + bone, false, {}, {}};
        for (int f = 0; f <= frames; ++f) {
            float t = end * f / frames;
            auto [e, hips] = sample(t, bone);
            // The angles apply about x first, then y, then z. Because they change smoothly, so do
            // the quaternions: a 360 degree turn ends at w = -1 rather than jumping back to 1,
            // which keeps linear interpolation between samples on the short path.
            glm::quat q(glm::radians(e));
            rot.times.push_back(t);
            rot.values.emplace_back(q.x, q.y, q.z, q.w);
            // Only the hips move; the other bones keep their node's rest translation. An animated
            // translation replaces the node's own, so the rest offset has to be added in here.
            if (bone == Hips) {
                pos.times.push_back(t);
                pos.values.emplace_back(skeleton[Hips].offset + hips, 0);
            }
        }
        clip.channels.push_back(std::move(rot));
        if (bone == Hips) clip.channels.push_back(std::move(pos));
    }
    return clip;
}

using R = std::map<int, vec3>;

// A relaxed stance: arms a little out, elbows and knees soft.
R Stand(float breathe = 0) {
    // `breathe` runs from 0 to 1: at 1 the chest leans 5 degrees instead of 2 and the arms stand
    // out 11 instead of 8. The x angles of each leg, -4 + 8 - 4, sum to zero to keep the sole
    // level.
    return {{Chest, {2 + breathe * 3, 0, 0}}, {Head, {-2 + breathe * 3, 0, 0}},
            {UpperArmL, {0, 0, -8 - breathe * 3}}, {UpperArmR, {0, 0, 8 + breathe * 3}},
            {LowerArmL, {-12, 0, 0}}, {LowerArmR, {-12, 0, 0}},
            {UpperLegL, {-4, 0, -2}}, {UpperLegR, {-4, 0, 2}}, {LowerLegL, {8, 0, 0}}, {LowerLegR, {8, 0, 0}},
            {FootL, {-4, 0, 0}}, {FootR, {-4, 0, 0}}};
}

// Fists up, ready.
R Guard() {
    // Starts from Stand, so the chest, head and feet keep its angles. The left thigh goes forward
    // (-18) and the right one back (10), which staggers the feet.
    R r = Stand();
    r[Spine] = {6, 0, 0};
    r[UpperArmL] = {-35, 0, -18};
    r[UpperArmR] = {-35, 0, 18};
    r[LowerArmL] = {-95, 0, 0};
    r[LowerArmR] = {-95, 0, 0};
    r[UpperLegL] = {-18, 0, -6};
    r[UpperLegR] = {10, 0, 6};
    r[LowerLegL] = {22, 0, 0};
    r[LowerLegR] = {18, 0, 0};
    return r;
}

// Replaces a bone's three angles as a whole and adds nothing: giving UpperArmR {-10, 0, 30} over
// the guard drops its -35. `base` is a copy, so the shared poses stay unchanged.
R With(R base, const R& changes) {
    for (const auto& [b, e] : changes) base[b] = e;
    return base;
}

// Lying on the back, limbs thrown out.
R Lying() {
    // The -88 on the hips tips the whole body backwards. The pose does not lower the body; each
    // key that uses it has to supply a hips offset of about -0.44 as well.
    return {{Hips, {-88, 0, 0}}, {Spine, {-4, 0, 0}}, {Head, {-10, 8, 0}},
            {UpperArmL, {-20, 0, -75}}, {UpperArmR, {-10, 0, 80}}, {LowerArmL, {-25, 0, 0}}, {LowerArmR, {-15, 0, 0}},
            {UpperLegL, {-15, 0, -12}}, {UpperLegR, {-25, 0, 10}}, {LowerLegL, {20, 0, 0}}, {LowerLegR, {35, 0, 0}},
            {FootL, {30, 0, 0}}, {FootR, {30, 0, 0}}};
}

}  // namespace

// Kept by hand: the names and their order must match the clips pushed in BuildClips.
std::vector<std::string> ClipNames() {
    return {"Idle", "Run", "Attack1", "Attack2", "Attack3", "Combo1", "Combo2", "Combo3", "Mega", "Hit", "HitUpper",
            "Eject", "StandUp", "Victory"};
}

Model BuildClips() {
    Model model;
    const int first = AddSkeleton(model, "Armature", vec3(1));
    auto& clips = model.clips;

    // The first and last keys are equal, so the clip can loop without a jump. Run and Victory
    // close the same way.
    clips.push_back(Make("Idle", {{0, Stand(0)}, {1.1f, Stand(1), {0, -0.015f, 0}}, {2.2f, Stand(0)}}, first));

    // Left leg forward, with the right arm swinging forward against it. Spine and chest together
    // turn 12 degrees right and the head turns 10 back, so the face stays nearly straight ahead.
    R runA = {{Spine, {14, 6, 0}}, {Chest, {4, 6, 0}}, {Head, {-10, -10, 0}},
              {UpperLegL, {-45, 0, 0}}, {LowerLegL, {20, 0, 0}}, {FootL, {-10, 0, 0}},
              {UpperLegR, {35, 0, 0}}, {LowerLegR, {75, 0, 0}}, {FootR, {20, 0, 0}},
              {UpperArmL, {40, 0, -10}}, {LowerArmL, {-50, 0, 0}}, {UpperArmR, {-50, 0, 10}}, {LowerArmR, {-80, 0, 0}}};
    // The mirror image of runA: left and right bones trade places and the y and z angles change
    // sign. A change to one pose needs the same change in the other, or the run limps.
    R runB = {{Spine, {14, -6, 0}}, {Chest, {4, -6, 0}}, {Head, {-10, 10, 0}},
              {UpperLegR, {-45, 0, 0}}, {LowerLegR, {20, 0, 0}}, {FootR, {-10, 0, 0}},
              {UpperLegL, {35, 0, 0}}, {LowerLegL, {75, 0, 0}}, {FootL, {20, 0, 0}},
              {UpperArmR, {40, 0, 10}}, {LowerArmR, {-50, 0, 0}}, {UpperArmL, {-50, 0, -10}}, {LowerArmL, {-80, 0, 0}}};
    R runMid = {{Spine, {14, 0, 0}}, {Head, {-10, 0, 0}}, {UpperLegL, {-5, 0, 0}}, {LowerLegL, {70, 0, 0}},
                {UpperLegR, {-5, 0, 0}}, {LowerLegR, {25, 0, 0}}, {UpperArmL, {0, 0, -10}}, {UpperArmR, {0, 0, 10}},
                {LowerArmL, {-70, 0, 0}}, {LowerArmR, {-70, 0, 0}}};
    R runMid2 = runMid;
    // Swapping the knees is enough to mirror this pose, because its thighs, arms and torso are
    // already symmetrical.
    std::swap(runMid2[LowerLegL], runMid2[LowerLegR]);
    // The hips are low on both strides and high on both passing poses, so the body bobs twice in
    // each 0.6 s cycle.
    clips.push_back(Make("Run", {{0, runA, {0, -0.04f, 0}}, {0.15f, runMid, {0, 0.04f, 0}}, {0.3f, runB, {0, -0.04f, 0}},
                                 {0.45f, runMid2, {0, 0.04f, 0}}, {0.6f, runA, {0, -0.04f, 0}}},
                         first));

    // Every clip from Attack1 to Eject opens on this pose, so a change here shifts all of them,
    // including the poses derived from it through With.
    const R guard = Guard();
    // Attack1: a right jab.
    clips.push_back(Make("Attack1", {{0, guard},
                                     {0.2f, With(guard, {{Chest, {6, -25, 0}}, {UpperArmR, {-10, 0, 30}}, {LowerArmR, {-120, 0, 0}}})},
                                     {0.33f, With(guard, {{Spine, {12, 20, 0}}, {Chest, {6, 20, 0}}, {UpperArmR, {-92, 0, 5}}, {LowerArmR, {-5, 0, 0}}}), {0, -0.02f, 0.06f}},
                                     {0.5f, With(guard, {{Spine, {12, 15, 0}}, {Chest, {6, 15, 0}}, {UpperArmR, {-85, 0, 5}}, {LowerArmR, {-15, 0, 0}}}), {0, -0.02f, 0.05f}},
                                     {0.8f, guard}},
                         first));
    // Attack2: a left hook.
    clips.push_back(Make("Attack2", {{0, guard},
                                     {0.2f, With(guard, {{Chest, {4, 30, 0}}, {UpperArmL, {-40, 0, -75}}, {LowerArmL, {-80, 0, 0}}})},
                                     {0.35f, With(guard, {{Spine, {10, -25, 0}}, {Chest, {6, -25, 0}}, {UpperArmL, {-85, -40, -30}}, {LowerArmL, {-70, 0, 0}}}), {0, -0.03f, 0.04f}},
                                     {0.5f, With(guard, {{Spine, {10, -20, 0}}, {Chest, {6, -20, 0}}, {UpperArmL, {-80, -40, -30}}, {LowerArmL, {-70, 0, 0}}}), {0, -0.03f, 0.04f}},
                                     {0.8f, guard}},
                         first));
    // Attack3: both fists raised and brought down.
    R raise = With(guard, {{Spine, {-12, 0, 0}}, {Chest, {-8, 0, 0}}, {UpperArmL, {-170, 0, -10}}, {UpperArmR, {-170, 0, 10}},
                           {LowerArmL, {-30, 0, 0}}, {LowerArmR, {-30, 0, 0}}});
    // The deeper knee bend goes with the -0.09 hips offset in the keys below; change them
    // together, or the feet leave the ground or sink into it.
    R slam = With(guard, {{Spine, {30, 0, 0}}, {Chest, {15, 0, 0}}, {UpperArmL, {-70, 0, 5}}, {UpperArmR, {-70, 0, -5}},
                          {LowerArmL, {-20, 0, 0}}, {LowerArmR, {-20, 0, 0}}, {LowerLegL, {40, 0, 0}}, {LowerLegR, {40, 0, 0}},
                          {UpperLegL, {-35, 0, -6}}, {UpperLegR, {-10, 0, 6}}});
    // Two keys with the same pose and offset hold the blow still from 0.45 to 0.6 s. Mega holds
    // its impact in the same way.
    clips.push_back(Make("Attack3", {{0, guard}, {0.3f, raise, {0, 0.03f, 0}}, {0.45f, slam, {0, -0.09f, 0.06f}},
                                     {0.6f, slam, {0, -0.09f, 0.06f}}, {0.95f, guard}},
                         first));
    // Combo1: a rising uppercut with a hop.
    clips.push_back(Make("Combo1", {{0, guard},
                                    {0.15f, With(guard, {{Spine, {20, -15, 0}}, {UpperArmR, {10, 0, 20}}, {LowerArmR, {-110, 0, 0}}}), {0, -0.08f, 0}},
                                    {0.3f, With(guard, {{Spine, {-10, 15, 0}}, {UpperArmR, {-165, 0, 5}}, {LowerArmR, {-30, 0, 0}},
                                                        {UpperLegL, {-30, 0, 0}}, {LowerLegL, {50, 0, 0}}}), {0, 0.12f, 0}},
                                    {0.7f, guard}},
                         first));
    // Combo2: a spinning kick.
    clips.push_back(Make("Combo2", {{0, With(guard, {{Hips, {0, 0, 0}}})},
                                    {0.3f, With(guard, {{Hips, {0, 180, 0}}, {UpperLegR, {-85, 0, 20}}, {LowerLegR, {5, 0, 0}},
                                                        {UpperArmL, {-20, 0, -70}}, {UpperArmR, {-20, 0, 70}}}), {0, 0.05f, 0}},
                                    {0.6f, With(guard, {{Hips, {0, 360, 0}}}), {0, 0, 0}},
                                    {0.75f, With(guard, {{Hips, {0, 360, 0}}})}},
                         first));
    // Combo3: a two-fisted shove.
    clips.push_back(Make("Combo3", {{0, guard},
                                    {0.2f, With(guard, {{Spine, {-5, 0, 0}}, {UpperArmL, {0, 0, -30}}, {UpperArmR, {0, 0, 30}},
                                                        {LowerArmL, {-120, 0, 0}}, {LowerArmR, {-120, 0, 0}}}), {0, 0, -0.05f}},
                                    {0.35f, With(guard, {{Spine, {25, 0, 0}}, {UpperArmL, {-88, 0, 8}}, {UpperArmR, {-88, 0, -8}},
                                                         {LowerArmL, {-5, 0, 0}}, {LowerArmR, {-5, 0, 0}}}), {0, -0.03f, 0.12f}},
                                    {0.75f, guard}},
                         first));
    // Mega: crouch, leap, slam the ground.
    R crouch = With(guard, {{Spine, {30, 0, 0}}, {UpperLegL, {-70, 0, -8}}, {UpperLegR, {-70, 0, 8}}, {LowerLegL, {100, 0, 0}},
                            {LowerLegR, {100, 0, 0}}, {FootL, {-30, 0, 0}}, {FootR, {-30, 0, 0}},
                            {UpperArmL, {40, 0, -20}}, {UpperArmR, {40, 0, 20}}});
    // Built on the guard and not on the crouch, so the feet return to the guard's angle in the
    // air.
    R leap = With(guard, {{Spine, {-15, 0, 0}}, {Chest, {-10, 0, 0}}, {UpperArmL, {-175, 0, -15}}, {UpperArmR, {-175, 0, 15}},
                          {LowerArmL, {-20, 0, 0}}, {LowerArmR, {-20, 0, 0}}, {UpperLegL, {-40, 0, 0}}, {LowerLegL, {80, 0, 0}},
                          {UpperLegR, {10, 0, 0}}, {LowerLegR, {60, 0, 0}}});
    // Built on the crouch, so the legs land folded exactly as they took off; only the torso and
    // arms differ.
    R impact = With(crouch, {{Spine, {45, 0, 0}}, {UpperArmL, {-75, 0, 10}}, {UpperArmR, {-75, 0, -10}},
                             {LowerArmL, {-10, 0, 0}}, {LowerArmR, {-10, 0, 0}}});
    // The last key keeps the 0.3 of forward travel: the clip ends in the guard pose, but with the
    // hips ahead of where they began.
    clips.push_back(Make("Mega", {{0, guard}, {0.35f, crouch, {0, -0.2f, 0}}, {0.7f, leap, {0, 0.55f, 0.1f}},
                                  {0.9f, impact, {0, -0.16f, 0.3f}}, {1.25f, impact, {0, -0.16f, 0.3f}}, {1.7f, guard, {0, 0, 0.3f}}},
                         first));
    // Hit: thrown back a step, then back on guard.
    R flinch = With(guard, {{Spine, {-18, 10, 0}}, {Chest, {-12, 0, 0}}, {Head, {-20, 0, 0}},
                            {UpperArmL, {-10, 0, -45}}, {UpperArmR, {-10, 0, 45}}, {LowerArmL, {-40, 0, 0}}, {LowerArmR, {-40, 0, 0}}});
    // Keys need not fall on a sample. 0.12 s lies between the samples at 0.1 and 0.133 s, which
    // reach about 93% and 99.6% of the flinch, so the full pose is very nearly but not exactly
    // written.
    clips.push_back(Make("Hit", {{0, guard}, {0.12f, flinch, {0, -0.03f, -0.06f}}, {0.5f, guard}}, first));
    // HitUpper: the same flinch on the upper body only, for a layer over the rest.
    clips.push_back(Make("HitUpper", {{0, guard}, {0.12f, flinch}, {0.5f, guard}}, first,
                         {Spine, Chest, Neck, Head, UpperArmL, LowerArmL, HandL, UpperArmR, LowerArmR, HandR}));
    // Eject: flung up and back, landing flat on the back (ends lying: the physics ragdoll takes it from there).
    R flung = {{Hips, {-45, 0, 0}}, {Spine, {-15, 0, 0}}, {Head, {-25, 0, 0}}, {UpperArmL, {-150, 0, -40}}, {UpperArmR, {-150, 0, 40}},
               {UpperLegL, {-40, 0, -10}}, {UpperLegR, {-20, 0, 10}}, {LowerLegL, {40, 0, 0}}, {LowerLegR, {60, 0, 0}}};
    // After landing, the key at 0.8 s lifts the hips by 0.04 and bends the spine slightly for a
    // small bounce.
    clips.push_back(Make("Eject", {{0, guard}, {0.3f, flung, {0, 0.45f, -0.2f}}, {0.65f, Lying(), {0, -0.44f, -0.35f}},
                                   {0.8f, With(Lying(), {{Spine, {2, 0, 0}}}), {0, -0.4f, -0.38f}}, {1.1f, Lying(), {0, -0.44f, -0.4f}}},
                         first));
    // StandUp: from lying on the back, sit up, crouch, stand.
    R sit = {{Hips, {-25, 0, 0}}, {Spine, {25, 0, 0}}, {Chest, {10, 0, 0}}, {UpperLegL, {-75, 0, -10}}, {UpperLegR, {-75, 0, 10}},
             {LowerLegL, {120, 0, 0}}, {LowerLegR, {110, 0, 0}}, {UpperArmL, {30, 0, -20}}, {UpperArmR, {30, 0, 20}}};
    // The first key repeats the pose and offset that end Eject, so the two clips join; keep them
    // equal. The last key is the stance that opens Idle, with the hips back at zero.
    clips.push_back(Make("StandUp", {{0, Lying(), {0, -0.44f, -0.4f}}, {0.45f, sit, {0, -0.38f, -0.35f}},
                                     {0.85f, crouch, {0, -0.2f, -0.15f}}, {1.3f, Stand(), {0, 0, 0}}},
                         first));
    // Victory: arms up, a little hop, again and again.
    R cheer = With(Stand(), {{UpperArmL, {-10, 0, -150}}, {UpperArmR, {-10, 0, 150}}, {LowerArmL, {-20, 0, 0}}, {LowerArmR, {-20, 0, 0}},
                             {Head, {-12, 0, 0}}, {Chest, {-6, 0, 0}}});
    // The low point of the cheer: arms lower and elbows more bent, while head and chest stay as in
    // `cheer`.
    R cheer2 = With(cheer, {{UpperArmL, {-10, 0, -120}}, {UpperArmR, {-10, 0, 120}}, {LowerArmL, {-60, 0, 0}}, {LowerArmR, {-60, 0, 0}}});
    clips.push_back(Make("Victory", {{0, cheer2}, {0.35f, cheer, {0, 0.12f, 0}}, {0.7f, cheer2}, {1.05f, cheer, {0, 0.12f, 0}}, {1.4f, cheer2}},
                         first));
    return model;
}

}  // namespace characters
