// SkyBackdrop: the sky behind a scene, a vertical gradient from `top` (the top of the view) to `bottom` (its
// middle) on a quad that rides with the camera just inside its far plane, so every view, blend and shake
// has it behind everything else. The camera's clear colour should be `bottom`.
//   {"$type": "SkyBackdrop", "top": "#6EC6FF", "bottom": "#D6F1FF", "distance": 180}
#pragma once

#include "engine/core/Math.h"
#include "engine/object/Behaviour.h"
#include "engine/reflect/FieldVisitor.h"

namespace Game::Scripts::CameraDemo {

class SkyBackdrop final : public tf::Behaviour {
public:
    tf::Color top{0.431f, 0.776f, 1, 1};
    tf::Color bottom{0.839f, 0.945f, 1, 1};
    float distance = 180;

    template <class V> void Fields(V& v) { v("top", top); v("bottom", bottom); v("distance", distance); }
    TF_VISIT_FIELDS

    void Awake() override;
};

}  // namespace Game::Scripts::CameraDemo
