#include "_Game/combat/FightCamera.h"

#include "MorvalenTools/layout/ScreenLayout.h"
#include "_Game/combat/CombatManager.h"
#include "_Game/combat/Enemy.h"
#include "_Game/combat/Player.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Game::Scripts::Combat {

TF_REGISTER_TYPE(FightCamera, "FightCamera", "_Game.Scripts.Combat.FightCamera");

void FightCamera::Visit(tf::FieldVisitor& visitor) { Fields(visitor); }

using MorvalenTools::Layout::ScreenLayout;

namespace {
constexpr float kBodyRadius = 0.55f;  // half a fighter's depth
constexpr float kBarHalfWidth = 0.8f;  // half a health bar's width in the world
constexpr float kBarClearance = 0.35f;  // above the bar's centre
}  // namespace

FightCamera::Framing FightCamera::Frame(std::span<const tf::Vector3> points, tf::Vector3 direction,
                                        const tf::Rect& world, tf::Vector2 screen, float framingFov, float fill) {
    Framing out;
    if (glm::dot(direction, direction) < 1e-8f) direction = {0, 0, 1};
    const tf::Vector3 f = glm::normalize(direction);
    out.rotation = tf::Quaternion::LookRotation(f);
    const tf::Vector3 r = out.rotation * tf::Vector3(1, 0, 0), u = out.rotation * tf::Vector3(0, 1, 0);
    const float W = std::max(1.f, screen.x), H = std::max(1.f, screen.y);
    const float rw = std::max(1.f, world.width), rh = std::max(1.f, world.height);
    const float ty = std::tan(framingFov * 0.5f * tf::Mathf::Deg2Rad);
    const float tx = ty * rw / rh;
    // The real view: the rectangle spans the framing field of view and the axis goes through its centre.
    out.fieldOfView = 2 * std::atan(ty * H / rh) * tf::Mathf::Rad2Deg;
    out.lensShift = {(world.x + rw * 0.5f) / W - 0.5f, (world.y + rh * 0.5f) / H - 0.5f};
    if (points.empty()) return out;
    tf::Vector3 lo = points[0], hi = points[0];
    for (const tf::Vector3& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const tf::Vector3 c = (lo + hi) * 0.5f;
    // The distance at which every point lies within `fill` of the rectangle: for a point at (x, y, z)
    // in the view's frame around c, |x| <= (D + z) tx fill and |y| <= (D + z) ty fill.
    float D = 1;
    for (const tf::Vector3& p : points) {
        const tf::Vector3 d = p - c;
        const float x = std::abs(glm::dot(d, r)), y = std::abs(glm::dot(d, u)), z = glm::dot(d, f);
        D = std::max({D, x / (tx * fill) - z, y / (ty * fill) - z});
    }
    out.position = c - f * D;
    return out;
}

void FightCamera::UpdateCameraState(float dt, bool firstFrame) {
    const ScreenLayout::Frame& layout = ScreenLayout::Current();
    Player* p = player.get();
    // The fighters' bounds: bodies from the feet to above the health bar, the bars' width.
    std::array<tf::Vector3, 8 * 4 + 2> points;
    std::size_t n = 0;
    auto add = [&](const Fighter& fighter) {
        if (n + 8 > points.size() - 2) return;
        const tf::Vector3 at = fighter.transform()->position();
        const float top = fighter.healthBarHeight + kBarClearance;
        for (float sx : {-kBarHalfWidth, kBarHalfWidth})
            for (float sz : {-kBodyRadius, kBodyRadius})
                for (float sy : {0.f, top}) points[n++] = at + tf::Vector3(sx, sy, sz);
    };
    if (p) {
        add(*p);
        const tf::Vector3 at = p->transform()->position();
        int framed = 0;
        for (const auto& [slot, enemy] : p->EnemiesInRange())
            if (Enemy* e = enemy.get(); e && !e->IsDead() && framed < 3) {
                add(*e);
                ++framed;
            }
        if (framed == 0)
            if (CombatManager* manager = CombatManager::Existing()) {
                const Enemy* nearest = nullptr;
                float best = frameRadius * frameRadius;
                for (const auto& ref : manager->GetCurrentEnemies()) {
                    const Enemy* e = ref.get();
                    if (!e || e->IsDead() || e->State() == EnemyState::Idle) continue;
                    const tf::Vector3 d = e->transform()->position() - at;
                    if (glm::dot(d, d) < best) {
                        best = glm::dot(d, d);
                        nearest = e;
                    }
                }
                if (nearest) add(*nearest);
            }
        // A lone player is framed as if it had company: the distance stays put when enemies come in.
        tf::Vector3 lo = points[0], hi = points[0];
        for (std::size_t i = 0; i < n; ++i) {
            lo = glm::min(lo, points[i]);
            hi = glm::max(hi, points[i]);
        }
        const float lack = minExtent - (hi.x - lo.x);
        if (lack > 0 && n + 2 <= points.size()) {
            points[n++] = tf::Vector3(lo.x - lack * 0.5f, lo.y, at.z);
            points[n++] = tf::Vector3(hi.x + lack * 0.5f, lo.y, at.z);
        }
    }
    const Framing framing = Frame(std::span<const tf::Vector3>(points.data(), n), viewDirection, layout.world,
                                  {layout.screen.width, layout.screen.height}, framingFieldOfView, fill);
    SetFieldOfView(framing.fieldOfView);
    SetLensShift(framing.lensShift);
    tf::CameraPose pose = Track(n ? framing.position : transform()->position(), nullptr, dt, firstFrame);
    pose.rotation = framing.rotation;
    transform()->SetRotation(framing.rotation);
    pose.fieldOfView = framing.fieldOfView;
    pose.lensShift = framing.lensShift;
    PushPose(pose);
}

}  // namespace Game::Scripts::Combat
