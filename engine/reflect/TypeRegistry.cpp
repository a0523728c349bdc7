/*
 * Holds the process-wide table of registered types and answers lookups by file name or by C++
 * type. Insert stores each TypeInfo once and points both maps at it; the Find overloads read those
 * maps, and FullName and Validate build on them. Validators are kept apart, keyed by type, so one
 * can be set whether or not the class is registered.
 */
#include "engine/reflect/TypeRegistry.h"

#include <deque>
#include <unordered_map>

namespace tf {

namespace {
struct Registry {
    std::deque<TypeInfo> types;  // stable addresses
    std::unordered_map<std::string, TypeInfo*> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
    std::vector<std::string> conflicts;
    std::unordered_map<std::type_index, TypeRegistry::Validator> validators;
};
// Built on first use, so registrations made during static initialisation in other source files
// find it ready.
Registry& R() {
    static Registry r;
    return r;
}
}  // namespace

TypeInfo& TypeRegistry::Insert(TypeInfo info, bool& inserted) {
    auto& r = R();
    inserted = false;
    std::type_index key(*info.type);
    // Registering a class again returns the first entry and drops the new info; inserted stays
    // false, so Register does not run the class's hook twice.
    if (auto it = r.byType.find(key); it != r.byType.end()) return *it->second;
    if (auto it = r.byName.find(info.name); it != r.byName.end()) {
        // Only the name lookup is contested: the second class is still stored below and can be
        // found by its type and through All.
        r.conflicts.push_back("type name '" + info.name + "' is registered for both " + it->second->fullName +
                              " and " + info.fullName);
    }
    r.types.push_back(std::move(info));
    TypeInfo* stored = &r.types.back();
    r.byName.emplace(stored->name, stored);  // the first class keeps a contested name
    r.byType.emplace(key, stored);
    inserted = true;
    return *stored;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& r = R();
    auto it = r.byName.find(std::string(name));
    return it == r.byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(const std::type_info& type) {
    auto& r = R();
    auto it = r.byType.find(std::type_index(type));
    return it == r.byType.end() ? nullptr : it->second;
}

std::string TypeRegistry::FullName(const std::type_info& type) {
    // Made names are spelled at the time of asking: the game may set its text namespace after some of
    // its types registered (static initialisation has no order across files).
    if (const TypeInfo* info = Find(type)) return info->fullNameGiven ? info->fullName : detail::DemangledDottedName(type);
    return detail::DemangledDottedName(type);
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (const auto& t : R().types) out.push_back(&t);
    return out;
}

const std::vector<std::string>& TypeRegistry::Conflicts() { return R().conflicts; }

void TypeRegistry::SetValidator(const std::type_info& type, Validator validator) {
    // Replaces any earlier rule for the type; a null one switches it off, since Validate tests the
    // pointer before calling.
    R().validators[std::type_index(type)] = validator;
}

bool TypeRegistry::Validate(Object& object, std::vector<std::string>& problems) {
    // The list may already hold problems from other objects, so success means that it did not
    // grow, not that it is empty.
    const std::size_t before = problems.size();
    if (const TypeInfo* info = Of(object); info && info->validate) info->validate(object, problems);
    auto& validators = R().validators;
    // Matches the exact dynamic type: a rule set for a base class does not run for classes derived
    // from it.
    if (auto it = validators.find(std::type_index(typeid(object))); it != validators.end() && it->second)
        it->second(object, problems);
    return problems.size() == before;
}

namespace detail {
std::string_view RegisteredNameOf(const std::type_info& type) {
    const TypeInfo* info = TypeRegistry::Find(type);
    return info ? std::string_view(info->name) : std::string_view{};
}
}  // namespace detail

}  // namespace tf
