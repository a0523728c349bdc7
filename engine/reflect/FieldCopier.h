// FieldCopier: a deep copy of one object's fields into another of the same class, through the field
// list (runtime copies of assets, clones of scene objects). Lists get the source's elements, records are
// copied member by member, asset references keep pointing at the same asset, and object references go
// through `remap` (a clone's references into its own hierarchy point at the clone's parts).
#pragma once

#include "engine/reflect/FieldVisitor.h"

#include <functional>
#include <string>

namespace tf {

class FieldCopier {
public:
    using Remap = std::function<Object*(Object*)>;

    template <class T>
    static bool Copy(const T& from, T& to, const Remap& remap = {}, std::string* error = nullptr) {
        return Copy(RecordRef::Of(const_cast<T&>(from)), RecordRef::Of(to), remap, error);
    }
    // False (with the reason) when the two field lists did not match; what matched was copied.
    static bool Copy(RecordRef from, RecordRef to, const Remap& remap = {}, std::string* error = nullptr);
};

}  // namespace tf
