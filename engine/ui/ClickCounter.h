// ClickCounter: counts the clicks of the Button on its object and writes the count into a label, with
// a log line per click; the gallery's button, and a quick way to see that touches reach a button.
// In scene files: {"$type": "ClickCounter", "label": {"$id": 7}, "format": "Clicked {} times"}
#pragma once

#include "engine/core/Event.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/ui/Text.h"

#include <string>

namespace tf {

class ClickCounter final : public Behaviour {
public:
    Ref<Text> label;
    std::string format = "Clicked {} times";
    int count() const { return count_; }

    template <class V> void Fields(V& v) { v("label", label); v("format", format); }
    TF_VISIT_FIELDS

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Clicked();
    int count_ = 0;
    EventToken token_ = 0;
};

}  // namespace tf
