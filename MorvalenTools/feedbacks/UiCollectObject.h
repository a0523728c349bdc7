// UiCollectObject: the component on each icon of a collect burst. MoveTo flies it from where it
// stands to a target rectangle (followed every frame) along the data's move curve, arcing sideways by
// a random share of the layer's smaller side that the shift curves bring back to the straight path
// by the end. MoveEnd runs as it lands, then onEnd hands it back.
//   icon->MoveTo(counterRect, data, [](UiCollectObject* o) { ... }, layer->rectVector());
#pragma once

#include "MorvalenTools/feedbacks/UiCollectData.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <functional>
#include <memory>

namespace MorvalenTools::Menus::Feedbacks {

class UiCollectObject final : public tf::Behaviour {
public:
    std::function<void()> MoveEnd;

    tf::Image* image();  // own or first descendant's; may be null
    tf::RectTransform* rectTransform();

    tf::RoutineHandle MoveTo(const tf::RectTransform* target, std::shared_ptr<UiCollectData> data,
                             std::function<void(UiCollectObject*)> onEnd, tf::Vector2 layerSize);

    // Lands now where its target is: MoveEnd, then the flight's onEnd (back to the pool).
    void Land();

    void Awake() override { image(); }

    template <class V> void Fields(V&) {}
    TF_VISIT_FIELDS

private:
    static tf::Routine Moving(tf::Ref<UiCollectObject> self, tf::Ref<tf::RectTransform> target,
                              std::shared_ptr<UiCollectData> data, std::function<void(UiCollectObject*)> onEnd,
                              tf::Vector2 layerSize);
    void Arrive(tf::Vector2 point);
    bool _cached = false;
    tf::Image* m_image = nullptr;
    tf::RoutineHandle _flight;
    tf::Ref<tf::RectTransform> _target;
    std::function<void(UiCollectObject*)> _onEnd;
};

}  // namespace MorvalenTools::Menus::Feedbacks
