// Weapon: marks the root of a hand-held weapon model (the player adds it to the models it creates).
// Hide shrinks the model away and deactivates it.
#pragma once

#include "engine/object/Behaviour.h"
#include "engine/reflect/FieldVisitor.h"

namespace Game::Scripts::Combat {

class Weapon final : public tf::Behaviour {
public:
    void Hide();

    template <class V> void Fields(V&) {}
    TF_VISIT_FIELDS
};

}  // namespace Game::Scripts::Combat
