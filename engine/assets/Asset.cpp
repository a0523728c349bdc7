/*
 * Gives assets no persisted fields by default and finds their type name by runtime class.
 */
#include "engine/assets/Asset.h"

#include "engine/reflect/TypeRegistry.h"

namespace tf {

void Asset::Visit(FieldVisitor&) {}

std::string_view Asset::TypeName() const {
    const TypeInfo* info = TypeRegistry::Of(*this);
    return info ? std::string_view(info->name) : std::string_view{};
}

}  // namespace tf
