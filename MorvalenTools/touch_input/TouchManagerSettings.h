// TouchManagerSettings: the touch manager's settings asset (_Game/Resources/TouchManagerSettings.json).
// The defaults are those of a newly created asset. TouchManager::ActivateMoveTypes writes useMoveType
// back into it, so every holder of the asset sees the switch.
#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Math.h"
#include "engine/reflect/FieldChecks.h"

#include <string>
#include <vector>

namespace MorvalenTools::TouchInput {

class TouchManagerSettings : public tf::Asset {
public:
    // No screen tracks more fingers; the slots are allocated up front.
    static constexpr int kMaxSimultaneousTouch = 10;

    bool useRectZone = true;                 // only touches inside (or, inverted, outside) the zone count
    bool touchZoneInverse = false;           // take the touches outside the zone instead
    tf::Rect touchRectArea{0, 0, 1, 1};      // the zone, in fractions of the screen
    int MaxSimultaneousTouch = 1;            // finger slots; identifiers at or above are ignored
    bool overrideDoubleTouchMode = true;     // touch by touch even while two or more fingers are down
    bool useTwoFingerTouch = false;          // pinch and turn in two-finger mode
    bool useMoveType = false;                // one movement type per touch
    float moveTypeSensitivity = 0.5f;        // 0..1, used by ActivateMoveTypes
    bool useDragRestriction = false;         // split the release into after-drag and no-drag events
    float dragTreshold = 0.1f;               // drag distance, fractions of the screen width and height
    float TapTreshold = 0.1f;                // longest hold, seconds, that is still a tap
    float swipeMaxDuration = 1.f;            // seconds after touch down before the swipe is cancelled
    float swipeMinLength = 500.f;            // shortest swipe, pixels

    template <class V>
    void Fields(V& v) {
        v("useRectZone", useRectZone);
        v("touchZoneInverse", touchZoneInverse);
        v("touchRectArea", touchRectArea);
        v("MaxSimultaneousTouch", MaxSimultaneousTouch);
        v("overrideDoubleTouchMode", overrideDoubleTouchMode);
        v("useTwoFingerTouch", useTwoFingerTouch);
        v("useMoveType", useMoveType);
        v("moveTypeSensitivity", moveTypeSensitivity);
        v("useDragRestriction", useDragRestriction);
        v("dragTreshold", dragTreshold);
        v("TapTreshold", TapTreshold);
        v("swipeMaxDuration", swipeMaxDuration);
        v("swipeMinLength", swipeMinLength);
    }
    TF_VISIT_FIELDS

    void Validate(std::vector<std::string>& problems) {
        tf::KeepInRange(problems, "MaxSimultaneousTouch", MaxSimultaneousTouch, 1, kMaxSimultaneousTouch);
    }
};

}  // namespace MorvalenTools::TouchInput
