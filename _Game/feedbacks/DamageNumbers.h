// DamageNumbers: keeps the damage numbers showing at the same time apart, so each stays readable when
// several enemies are hit at once or one fighter takes blows in quick succession. It lives on the
// feedback layer (added by GameFeedbacks with the first number) and, after the numbers' play routines
// have placed them each frame, moves any number that would cover one already placed to the nearest
// free spot beside, above or below it (its feedback object's offset, so the move is kept as it rises).
// The mega attack's number is placed first and drawn last: it never moves for a small hit and stays on
// top. No number rises over the level's title and progress bar. Nothing of the fight changes.
//   DamageNumbers::Track(feedbackObject, /*mega*/ false);   // GameFeedbacks does this for every number
#pragma once

#include "engine/core/Math.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "engine/reflect/FieldVisitor.h"

#include <vector>

namespace MorvalenTools::Menus::Feedbacks {
class UiFeedbackObject;
}

namespace Game {

class DamageNumbers final : public tf::Behaviour {
public:
    // Starts keeping a number that has just started playing apart from the others on its layer.
    static void Track(MorvalenTools::Menus::Feedbacks::UiFeedbackObject* number, bool mega);

    // The area a number covers, in the layer's canvas units (its text's extent around its pivot).
    static tf::Rect Area(MorvalenTools::Menus::Feedbacks::UiFeedbackObject& number);

    void LateUpdate() override;

    template <class V> void Fields(V&) {}
    TF_VISIT_FIELDS

private:
    struct Entry {
        tf::Ref<MorvalenTools::Menus::Feedbacks::UiFeedbackObject> number;
        bool mega = false;
    };
    void Add(MorvalenTools::Menus::Feedbacks::UiFeedbackObject* number, bool mega);
    void Separate();
    std::vector<Entry> _numbers;  // in the order they started
    // Kept between frames, so a frame with numbers showing allocates nothing.
    std::vector<Entry*> _order;
    std::vector<tf::Rect> _placed;
};

}  // namespace Game
