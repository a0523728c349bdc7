// RewardedVideoButton: a MenuButton that plays a rewarded video and reports whether it earned the
// reward. While no video is available it shows its fetching object and cannot be pressed; it checks
// again every CHECK_DELAY real seconds and turns ready (ready object, pressable, RvBecameReady) as soon
// as one is. A press shows the video for PlacementName; RvSuccessed or RvFailed follows, once, when it
// ends, and the button waits for the next video. In free mode the reward comes without a video.
//   {"$type": "RewardedVideoButton", "PlacementName": "double_coins", "_readyObject": {"$id": 5}, ...}
//   rv->RvSuccessed.Add([] { GrantCoins(100); });
#pragma once

#include "MorvalenTools/menus/buttons/MenuButton.h"
#include "engine/object/GameObject.h"
#include "engine/routine/Routine.h"

#include <string>

namespace MorvalenTools::Menus::Buttons {

class RewardedVideoButton final : public MenuButton {
public:
    static constexpr float CHECK_DELAY = 0.75f;

    std::string PlacementName;
    tf::Ref<tf::GameObject> _readyObject;
    tf::Ref<tf::GameObject> _fetchingObject;
    tf::Ref<tf::GameObject> _freeObject;
    bool _simulateNoInternet = false;
    bool _simulateFreeRvMode = false;

    tf::Event<> RvSuccessed, RvFailed, RvBecameReady;

    template <class V> void Fields(V& v) {
        MenuButton::Fields(v);
        v("_freeRvMode", _freeRvMode); v("PlacementName", PlacementName); v("_readyObject", _readyObject);
        v("_fetchingObject", _fetchingObject); v("_freeObject", _freeObject);
        v("_simulateNoInternet", _simulateNoInternet); v("_simulateFreeRvMode", _simulateFreeRvMode);
    }
    TF_VISIT_FIELDS

    bool FreeRvMode() const { return _freeRvMode; }
    void SetFreeRvMode(bool value);
    bool IsReady() const { return _isReady; }
    // A video is being watched: the button waits for its end.
    bool IsWatching() const { return _isWatching; }
    void WatchRv();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void CheckReadiness();
    void BecomeReady();
    void OnVideoEnded(bool rewarded);
    tf::Routine RecheckLoop();
    static void SetShown(const tf::Ref<tf::GameObject>& object, bool shown);

    bool _freeRvMode = false;
    bool _isReady = false;
    bool _isWatching = false;
    tf::EventToken _watchToken{};
    tf::RoutineHandle _checkRoutine{};
};

}  // namespace MorvalenTools::Menus::Buttons
