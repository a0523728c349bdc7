/*
 * Gives each component access to its object and keeps one shared list of components in creation
 * order. Add appends a component and records its index in it; the destructor calls Remove, which
 * leaves a null hole there. Readers of the list must therefore skip nulls.
 */
#include "engine/object/Component.h"

#include "engine/object/ComponentList.h"
#include "engine/object/GameObject.h"

namespace tf {

Component::~Component() { ComponentList::Remove(this); }

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::tag() const {
    static const std::string untagged = "Untagged";
    return gameObject_ ? gameObject_->tag() : untagged;
}

bool Component::CompareTag(std::string_view tag) const { return gameObject_ && gameObject_->CompareTag(tag); }

void Component::Visit(FieldVisitor&) {}

// ---- creation-ordered list of every live component ----
namespace {
struct List {
    std::vector<Component*> items;
    std::size_t holes = 0;
};
List& L() {
    static List l;
    return l;
}
}  // namespace

void ComponentList::Add(Component* c) {
    auto& l = L();
    // Compacts once there are over 64 holes and they fill more than half the list: 70 holes in 130
    // entries trigger it, 70 in 200 don't. Survivors keep their order but get new indices.
    if (l.holes > 64 && l.holes * 2 > l.items.size()) {
        std::size_t w = 0;
        for (Component* x : l.items)
            if (x) {
                x->creationIndex_ = static_cast<int>(w);
                l.items[w++] = x;
            }
        l.items.resize(w);
        l.holes = 0;
    }
    c->creationIndex_ = static_cast<int>(l.items.size());
    l.items.push_back(c);
}

void ComponentList::Remove(Component* c) {
    auto& l = L();
    int i = c->creationIndex_;
    // A component never added, or already removed, has index -1 and falls through.
    if (i >= 0 && static_cast<std::size_t>(i) < l.items.size() && l.items[static_cast<std::size_t>(i)] == c) {
        l.items[static_cast<std::size_t>(i)] = nullptr;
        l.holes++;
    }
    c->creationIndex_ = -1;
}

const std::vector<Component*>& ComponentList::All() { return L().items; }

namespace detail {
const std::vector<Component*>& ComponentsInCreationOrder() { return ComponentList::All(); }
}  // namespace detail

}  // namespace tf
