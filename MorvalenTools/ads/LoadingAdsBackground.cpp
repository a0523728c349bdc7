/*
 * Holds one pending callback from Activate until Close runs it or Deactivate drops it.
 */
#include "MorvalenTools/ads/LoadingAdsBackground.h"

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace MorvalenTools::VeskManager {

TF_REGISTER_TYPE(LoadingAdsBackground, "LoadingAdsBackground", "MorvalenTools.VeskManager.LoadingAdsBackground");

void LoadingAdsBackground::Awake() {
    if (_closeButton) _closeToken = _closeButton->onClick.Add([this] { Close(); });
}

void LoadingAdsBackground::OnDestroy() {
    // The listener captures this, so it must leave the button before the component is gone.
    if (_closeButton && _closeToken) _closeButton->onClick.Remove(_closeToken);
}

void LoadingAdsBackground::Activate(std::function<void()> callback) {
    gameObject()->SetActive(true);
    _callback = std::move(callback);
}

void LoadingAdsBackground::Close() {
    // Taken out first: the callback may activate the background again with a new one.
    auto callback = std::move(_callback);
    _callback = nullptr;
    if (callback) callback();
    // A callback set during the call means the background was activated again, so it stays up.
    if (!_callback) Deactivate();
}

void LoadingAdsBackground::Deactivate() {
    gameObject()->SetActive(false);
    _callback = nullptr;
}

}  // namespace MorvalenTools::VeskManager
