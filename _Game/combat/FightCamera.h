// FightCamera: the virtual camera of a level's run and fights. It frames the player and the enemies it
// fights (those in its slots, else the nearest awake one of the zone) inside the screen layout's free
// rectangle (ScreenLayout::world), whatever the phone: it looks along a fixed direction, stands back as
// far as the fighters' bounds (their bodies and the health bars above them) need to fill `fill` of the
// rectangle at the framing field of view, and centres the view on the rectangle with a lens shift, the
// real field of view widened so that the rectangle itself spans `framingFieldOfView`.
// In scene files (with a ManagedVirtualCamera beside it):
//   {"$type": "FightCamera", "priority": 10, "player": {"$id": 3}, "viewDirection": [0.75, -0.32, 0.7],
//    "framingFieldOfView": 36, "fill": 0.8, "minExtent": 3.2, "body": {"damping": [0.5, 0.5, 0.5]}}
#pragma once

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Math.h"
#include "engine/object/Object.h"

#include <span>

namespace Game::Scripts::Combat {

class Player;

class FightCamera final : public tf::VirtualCamera {
public:
    tf::Ref<Player> player;
    tf::Vector3 viewDirection{0.75f, -0.32f, 0.7f};
    // Vertical field of view, in degrees, that the layout's free rectangle spans.
    float framingFieldOfView = 36;
    // The share of the rectangle (each way) the fighters' bounds may take.
    float fill = 0.8f;
    // The smallest width the framed bounds are given, so running alone does not zoom in on the player.
    float minExtent = 3.2f;
    // Enemies further than this from the player (thrown away, still coming) are not framed.
    float frameRadius = 9;

    // The pose that frames the points (world) in the screen rectangle `world` of a screen `screen`
    // (pixels), looking along `direction`.
    struct Framing {
        tf::Vector3 position{0};
        tf::Quaternion rotation{};
        float fieldOfView = 60;
        tf::Vector2 lensShift{0};
    };
    static Framing Frame(std::span<const tf::Vector3> points, tf::Vector3 direction, const tf::Rect& world,
                         tf::Vector2 screen, float framingFieldOfView, float fill);

    void UpdateCameraState(float dt, bool firstFrame) override;

    template <class V> void Fields(V& v) {
        VirtualCamera::Fields(v);
        v("player", player); v("viewDirection", viewDirection); v("framingFieldOfView", framingFieldOfView);
        v("fill", fill); v("minExtent", minExtent); v("frameRadius", frameRadius);
    }
    void Visit(tf::FieldVisitor& visitor) override;
};

}  // namespace Game::Scripts::Combat
