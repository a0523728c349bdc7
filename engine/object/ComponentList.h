// Every live component in creation order (holes where components were removed), for Find lookups.
#pragma once

#include <vector>

namespace tf {

class Component;

class ComponentList {
public:
    static void Add(Component* c);
    static void Remove(Component* c);
    static const std::vector<Component*>& All();
};

}  // namespace tf
