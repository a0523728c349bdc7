/*
 * Presents the engine's value types to visitors as records, and makes dotted type names from C++
 * ones. The default Visit methods wrap the value in a small adapter and pass it to VisitRecord, so
 * a visitor that handles records handles these too. Type names are demangled, dotted and then
 * respelled by the registered prefixes.
 */
#include "engine/reflect/FieldVisitor.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace tf {

void FieldVisitor::VisitVector2(std::string_view name, Vector2& v) {
    // The adapter refers to v, so writes reach it directly, but it dies with this call: a visitor
    // must not keep the RecordRef.
    fields::Vector2F r{v};
    VisitRecord(name, RecordRef::Of(r));
}
void FieldVisitor::VisitVector3(std::string_view name, Vector3& v) {
    fields::Vector3F r{v};
    VisitRecord(name, RecordRef::Of(r));
}
void FieldVisitor::VisitVector4(std::string_view name, Vector4& v) {
    fields::Vector4F r{v};
    VisitRecord(name, RecordRef::Of(r));
}
void FieldVisitor::VisitVector2Int(std::string_view name, Vector2Int& v) {
    fields::Vector2IntF r{v};
    VisitRecord(name, RecordRef::Of(r));
}
void FieldVisitor::VisitQuaternion(std::string_view name, Quaternion& v) {
    fields::QuaternionF r{v};
    VisitRecord(name, RecordRef::Of(r));
}
void FieldVisitor::VisitColor(std::string_view name, Color& v) {
    fields::ColorF r{v};
    VisitRecord(name, RecordRef::Of(r));
}
void FieldVisitor::VisitRect(std::string_view name, Rect& v) {
    fields::RectF r{v};
    VisitRecord(name, RecordRef::Of(r));
}
void FieldVisitor::VisitCurve(std::string_view name, AnimationCurve& v) {
    // This adapter visits a copy of the keys and sets them on the curve afterwards if they
    // changed.
    fields::CurveF r{v};
    VisitRecord(name, RecordRef::Of(r));
}
void FieldVisitor::VisitGradient(std::string_view name, Gradient& v) {
    fields::GradientF r{v};
    VisitRecord(name, RecordRef::Of(r));
}

namespace detail {
std::string DemangledDottedName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> raw(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && raw ? std::string(raw.get()) : std::string(type.name());
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out += '.';
            ++i;
        } else {
            out += name[i];
        }
    }
    return TextNamespaceOf(std::move(out));
}

namespace {
std::vector<std::pair<std::string, std::string>>& Spellings() {
    static std::vector<std::pair<std::string, std::string>> s;
    return s;
}
}  // namespace

// Call this before the first TypeNameOf of an affected type, which caches the demangled name. A
// prefix given again gets the new text.
void SetTextNamespace(std::string_view codePrefix, std::string_view textPrefix) {
    for (auto& [code, text] : Spellings())
        if (code == codePrefix) {
            text = textPrefix;
            return;
        }
    Spellings().emplace_back(std::string(codePrefix), std::string(textPrefix));
}

std::string TextNamespaceOf(std::string dotted) {
    for (const auto& [code, text] : Spellings())
        if (dotted.rfind(code, 0) == 0) return text + dotted.substr(code.size());
    return dotted;
}
}  // namespace detail

}  // namespace tf
