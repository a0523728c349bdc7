/*
 * Start subscribes to the object's Button, and each click then raises the count, logs it and
 * rewrites the label. OnDestroy ends the subscription.
 */
#include "engine/ui/ClickCounter.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"

#include <fmt/format.h>

namespace tf {

TF_REGISTER_TYPE(ClickCounter, "ClickCounter");

namespace {
std::string Format(const std::string& pattern, int n) {
    try {
        return fmt::format(fmt::runtime(pattern), n);
    } catch (const fmt::format_error&) {
        // A malformed pattern from a scene file shows the bare number instead of throwing out of a
        // click.
        return std::to_string(n);
    }
}
}  // namespace

void ClickCounter::Start() {
    if (auto* b = gameObject()->GetComponent<Button>()) token_ = b->onClick.Add([this] { Clicked(); });
    if (label) label->SetText(Format(format, count_));
}

void ClickCounter::OnDestroy() {
    // The subscribed lambda holds this, so it must not outlive the counter.
    if (auto* b = gameObject()->GetComponent<Button>()) b->onClick.Remove(token_);
}

void ClickCounter::Clicked() {
    ++count_;
    Log::Infof("[UI] \"{}\" clicked {} time{}", gameObject()->name(), count_, count_ == 1 ? "" : "s");
    if (label) label->SetText(Format(format, count_));
}

}  // namespace tf
