// AutoRotator: spins its object endlessly about an axis of its own, per physics step, per frame on
// game time or per frame on real time.
//   {"$type": "AutoRotator", "_mode": 2, "_axis": [0, 0, 1], "_angularSpeed": 90}
#pragma once

#include "engine/core/Math.h"
#include "engine/object/Behaviour.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/routine/Routine.h"

namespace MorvalenTools::Menus::Animations {

class AutoRotator final : public tf::Behaviour {
public:
    enum class Modes { FixedTime = 0, Time = 1, UnscaledTime = 2 };
    Modes _mode = Modes::FixedTime;
    tf::Vector3 _axis{0, 0, 1};
    float _angularSpeed = 60;
    bool _invert = false;
    bool IsRotating = false;

    template <class V> void Fields(V& v) {
        v("_mode", _mode); v("_axis", _axis); v("_angularSpeed", _angularSpeed); v("_invert", _invert);
    }
    TF_VISIT_FIELDS

    void Play();
    void Stop();

protected:
    void OnEnable() override { Play(); }

private:
    tf::Routine Spin();
    tf::RoutineHandle _routine;
};

}  // namespace MorvalenTools::Menus::Animations
