/*
 * Supplies the defaults an asset class may override: no persisted fields, and a reread that
 * refuses with a message naming the file and type.
 */
#include "engine/assets/Asset.h"

#include "engine/reflect/TypeRegistry.h"

namespace tf {

void Asset::Visit(FieldVisitor&) {}

bool Asset::ReadAgain(const std::string& file, std::string& error) {
    error = file + ": a " + std::string(TypeName()) + " cannot be read again in place";
    return false;
}

std::string_view Asset::TypeName() const {
    const TypeInfo* info = TypeRegistry::Of(*this);
    return info ? std::string_view(info->name) : std::string_view{};
}

}  // namespace tf
