// Billboard: keeps its object turned toward the camera manager's camera every frame: copying the
// camera's orientation (Free) or turning only about its own up (Y) or right (X) axis.
#pragma once

#include "engine/core/Math.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "engine/reflect/FieldVisitor.h"

namespace tf {
class Camera;
}

namespace Game::Scripts::Combat {

enum class PivotAxis { Free = 0, X = 1, Y = 2 };

class Billboard final : public tf::Behaviour {
public:
    PivotAxis pivotAxis = PivotAxis::Free;

    tf::Camera* Cam();
    tf::Quaternion DefaultRotation() const { return _defaultRotation; }

    template <class V> void Fields(V& v) { v("pivotAxis", pivotAxis); }
    TF_VISIT_FIELDS

    void Awake() override;
    void Update() override;

private:
    tf::Ref<tf::Camera> _cam;
    tf::Quaternion _defaultRotation;
};

}  // namespace Game::Scripts::Combat
