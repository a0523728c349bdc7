// LoadingAdsBackground: a full-screen blocker with a close button, put up while an ad is on its way.
// Activate(callback) enables it; the close button calls the callback, then Deactivate() takes it down.
//   background->Activate([] { GoOn(); });
#pragma once

#include "engine/object/Behaviour.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/ui/Button.h"

#include <functional>

namespace MorvalenTools::VeskManager {

class LoadingAdsBackground final : public tf::Behaviour {
public:
    tf::Ref<tf::Button> _closeButton;

    template <class V> void Fields(V& v) { v("_closeButton", _closeButton); }
    TF_VISIT_FIELDS

    void Activate(std::function<void()> callback);
    void Deactivate();
    // What the close button does.
    void Close();

    void Awake() override;
    void OnDestroy() override;

private:
    std::function<void()> _callback;
    tf::EventToken _closeToken{};
};

}  // namespace MorvalenTools::VeskManager
