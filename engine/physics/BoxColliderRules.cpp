// The authored-content rule of BoxCollider: a box with an edge of zero or less catches no ray and no
// trigger (a puzzle of such tiles looks right and cannot be played), so it is a content problem.
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/TypeRegistry.h"

#include <fmt/format.h>

namespace tf {
namespace {

void CheckBoxSize(Object& object, std::vector<std::string>& problems) {
    auto& box = static_cast<BoxCollider&>(object);
    Vector3 size = box.size();
    if (size.x > 0 && size.y > 0 && size.z > 0) return;
    problems.push_back(fmt::format("size: ({}, {}, {}) must be positive on every axis; 1 is used for those",
                                   size.x, size.y, size.z));
    for (int i = 0; i < 3; ++i)
        if (!(size[i] > 0)) size[i] = 1;
    box.SetSize(size);
}

[[maybe_unused]] const bool kRule = (TypeRegistry::SetValidator(typeid(BoxCollider), &CheckBoxSize), true);

}  // namespace
}  // namespace tf
