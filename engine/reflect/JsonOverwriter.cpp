/*
 * Drives a record's field visit from a JSON object, storing the members that fit and collecting a
 * message for those that do not. Overwrite parses if needed and calls Apply; the record then calls
 * back one Visit method per field, and Take finds the JSON value for it. Three stacks follow the
 * nesting: frames_ holds the value being read, segments_ the path for messages, and seen_ the
 * field names asked for. What is pushed for a nested value must be popped after it, or later
 * lookups and paths would refer to the wrong place.
 */
#include "engine/reflect/JsonOverwriter.h"

#include <fmt/format.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace tf {

// Both arguments are kept by reference and must outlive the reader.
JsonOverwriter::JsonOverwriter(std::vector<std::string>& problems, const ReadOptions& options)
    : problems_(problems), options_(options) {}

// Parsing finishes before the record is touched, which is why malformed text leaves it unchanged.
// The document must stay alive through the read, since the nodes point into it.
ReadResult JsonOverwriter::Overwrite(std::string_view text, RecordRef record, const ReadOptions& options) {
    JsonDocument document;
    ReadResult result;
    if (!document.Parse(text, result.error)) {
        result.ok = false;
        return result;
    }
    return Overwrite(document.root(), record, options);
}

ReadResult JsonOverwriter::Overwrite(JsonNode value, RecordRef record, const ReadOptions& options) {
    ReadResult result;
    if (!value.IsObject()) {
        result.ok = false;
        result.error = "expected a JSON object";
        return result;
    }
    // An exception is recorded as a problem and ok stays true: fields may already have been
    // written, while a false ok promises that nothing changed.
    try {
        JsonOverwriter reader(result.problems, options);
        reader.Apply(value, record);
    } catch (const std::exception& e) {
        // Only allocation failures get here; report rather than let it reach the caller.
        result.problems.push_back(std::string("read stopped: ") + e.what());
    }
    return result;
}

void JsonOverwriter::Apply(JsonNode object, RecordRef record) { VisitObject(object, record); }

void JsonOverwriter::VisitObject(JsonNode object, RecordRef record) {
    // Names from here on in seen_ belong to this object. Nested objects cut seen_ back to their
    // own start, so after the visit the tail holds exactly this object's fields.
    const std::size_t first = seen_.size();
    frames_.push_back({object, false});
    record.Visit(*this);
    frames_.pop_back();
    if (options_.reportUnknown) {
        for (std::size_t k = 0; k < object.size(); ++k) {
            std::string_view key = object.KeyAt(k);
            if (!key.empty() && key.front() == '$') continue;
            if (std::find(seen_.begin() + static_cast<std::ptrdiff_t>(first), seen_.end(), key) != seen_.end()) continue;
            std::string shown(key.substr(0, 80));
            if (key.size() > 80) shown += "...";
            Problem({}, "unknown member '" + shown + "'");
        }
    }
    seen_.resize(first);
}

// Needs an open frame, so the Visit methods work only beneath Apply. A list element is returned
// whatever the name; otherwise a missing member gives an invalid node, which callers take as "keep
// the field".
JsonNode JsonOverwriter::Take(std::string_view name) const {
    const Frame& f = frames_.back();
    if (f.element) return f.value;
    if (options_.reportUnknown) seen_.push_back(name);
    return f.value.Find(name);
}

// With prefix "objects[3]", segments items and [2], and leaf count, the result is
// "objects[3].items[2].count".
std::string JsonOverwriter::PathOf(std::string_view leaf) const {
    std::string path = options_.pathPrefix;
    auto addName = [&](std::string_view n) {
        if (!path.empty()) path += '.';
        path.append(n);
    };
    for (const Segment& s : segments_) {
        if (s.isIndex)
            path += fmt::format("[{}]", s.index);
        else
            addName(s.name);
    }
    if (!leaf.empty()) addName(leaf);
    return path;
}

void JsonOverwriter::Problem(std::string_view name, std::string_view message) {
    std::string path = PathOf(name);
    problems_.push_back(path.empty() ? std::string(message) : path + ": " + std::string(message));
}

// Sets out only when it returns true; on false the problem is already reported. A UInt node from
// the parser is above INT64_MAX and hi cannot be, so it ends as out of range.
bool JsonOverwriter::Integer(std::string_view name, JsonNode j, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
    if (j.IsUnsigned()) {
        auto u = j.AsUInt();
        if (u > static_cast<std::uint64_t>(hi)) {
            Problem(name, "integer out of range");
            return false;
        }
        out = static_cast<std::int64_t>(u);
        return true;
    }
    if (j.IsInteger()) {
        auto i = j.AsInt();
        if (i < lo || i > hi) {
            Problem(name, "integer out of range");
            return false;
        }
        out = i;
        return true;
    }
    // Whole floats count as integers: 1e3 gives 1000, 3.5 is refused. INT64_MAX as a double rounds
    // up to 2^63, so comparing with hi alone would let 2^63 through to an overflowing cast; the
    // separate 2^63 test stops it.
    if (j.IsFloat()) {
        double d = j.AsDouble();
        if (!std::isfinite(d) || d != std::floor(d)) {
            Problem(name, "expected an integer");
            return false;
        }
        // 2^63 as a double; every double below it converts.
        if (d < static_cast<double>(lo) || d >= 9223372036854775808.0 || d > static_cast<double>(hi)) {
            Problem(name, "integer out of range");
            return false;
        }
        out = static_cast<std::int64_t>(d);
        return true;
    }
    Problem(name, "expected an integer");
    return false;
}

bool JsonOverwriter::Number(std::string_view name, JsonNode j, double& out) {
    if (j.IsNumber()) {
        out = j.AsDouble();
        return true;
    }
    // JSON has no literals for these three values, so they arrive as strings.
    if (j.IsString()) {
        std::string_view s = j.AsString();
        if (s == "NaN") {
            out = std::numeric_limits<double>::quiet_NaN();
            return true;
        }
        if (s == "Infinity") {
            out = std::numeric_limits<double>::infinity();
            return true;
        }
        if (s == "-Infinity") {
            out = -std::numeric_limits<double>::infinity();
            return true;
        }
    }
    Problem(name, "expected a number");
    return false;
}

void JsonOverwriter::VisitBool(std::string_view name, bool& v) {
    JsonNode j = Take(name);
    if (!j) return;
    if (j.IsBool())
        v = j.AsBool();
    else
        Problem(name, "expected a boolean");
}

void JsonOverwriter::VisitInt(std::string_view name, int& v) {
    JsonNode j = Take(name);
    std::int64_t out;
    if (j && Integer(name, j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), out))
        v = static_cast<int>(out);
}

void JsonOverwriter::VisitInt64(std::string_view name, std::int64_t& v) {
    JsonNode j = Take(name);
    std::int64_t out;
    if (j && Integer(name, j, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(), out))
        v = out;
}

void JsonOverwriter::VisitUInt(std::string_view name, std::uint32_t& v) {
    JsonNode j = Take(name);
    std::int64_t out;
    if (j && Integer(name, j, 0, std::numeric_limits<std::uint32_t>::max(), out)) v = static_cast<std::uint32_t>(out);
}

void JsonOverwriter::VisitFloat(std::string_view name, float& v) {
    JsonNode j = Take(name);
    double d;
    if (!j || !Number(name, j, d)) return;
    // A finite value too large for a float is refused: 1e39 is a problem, while "Infinity" and
    // "NaN" pass through.
    if (std::isfinite(d) && std::fabs(d) > static_cast<double>(FLT_MAX)) {
        Problem(name, "number out of range");
        return;
    }
    v = static_cast<float>(d);
}

void JsonOverwriter::VisitDouble(std::string_view name, double& v) {
    JsonNode j = Take(name);
    double d;
    if (j && Number(name, j, d)) v = d;
}

// Null empties the string, whereas a missing member keeps it.
void JsonOverwriter::VisitString(std::string_view name, std::string& v) {
    JsonNode j = Take(name);
    if (!j) return;
    if (j.IsString())
        v = j.AsString();
    else if (j.IsNull())
        v.clear();
    else
        Problem(name, "expected a string");
}

// The segment puts the name in front of problems found inside the object. An empty name adds none,
// so a list element shows as its index alone.
void JsonOverwriter::ApplyNamed(std::string_view name, JsonNode object, RecordRef record) {
    if (!name.empty()) segments_.push_back({name, 0, false});
    VisitObject(object, record);
    if (!name.empty()) segments_.pop_back();
}

void JsonOverwriter::VisitRecord(std::string_view name, RecordRef record) {
    JsonNode j = Take(name);
    if (!j) return;
    if (!j.IsObject()) {
        Problem(name, "expected an object");
        return;
    }
    ApplyNamed(name, j, record);
}

void JsonOverwriter::VisitList(std::string_view name, ListRef list) {
    JsonNode j = Take(name);
    if (!j) return;
    if (!j.IsArray()) {
        Problem(name, "expected an array");
        return;
    }
    // Runs after the kind check, so a value that is not an array leaves the list untouched.
    list.Reset(j.size());
    if (!name.empty()) segments_.push_back({name, 0, false});
    for (std::size_t i = 0; i < j.size(); ++i) {
        segments_.push_back({{}, i, true});
        frames_.push_back({j[i], true});
        list.VisitElement(i, *this);
        frames_.pop_back();
        segments_.pop_back();
    }
    if (!name.empty()) segments_.pop_back();
}

void JsonOverwriter::VisitAsset(std::string_view name, AssetRefBase& ref) {
    JsonNode j = Take(name);
    if (!j) return;
    if (j.IsNull()) {
        ref.SetPath({});
        return;
    }
    if (!j.IsString()) {
        Problem(name, "expected an asset path");
        return;
    }
    // The path is stored before resolving, so an asset that fails to load still keeps its path and
    // adds a problem.
    ref.SetPath(std::string(j.AsString()));
    std::string error;
    if (options_.resolveAssets && ref.resolvesOnLoad() && !ref.path().empty() && !ref.Resolve(&error)) Problem(name, error);
}

void JsonOverwriter::VisitObjectRef(std::string_view name, RefSlot ref) {
    JsonNode j = Take(name);
    if (!j) return;
    if (j.IsNull()) {
        ref.Set(nullptr);
        return;
    }
    // Find gives an invalid node on anything but an object, so strings, numbers and a missing $id
    // all end in the message below.
    JsonNode id = j.Find("$id");
    if (!id.IsInteger() || id.IsUnsigned()) {
        Problem(name, "expected {\"$id\": n} or null");
        return;
    }
    if (!options_.hooks) {
        Problem(name, "object references are only allowed in scene and prefab files");
        return;
    }
    // The reader does not set the reference itself; the hook receives the slot, the id and the
    // path for its messages.
    options_.hooks->ObjectRef(ref, id.AsInt(), PathOf(name));
}

// Returns true only when parts is completely filled and the caller should assign it. False means
// the member is missing, was applied as an object through rec, or was reported. Keeping parts
// apart from the field means [1, "x", 3] changes nothing, while an object may overwrite some
// members and keep the others.
template <class Rec>
bool JsonOverwriter::Compound(std::string_view name, float* parts, int n, const char* kind, Rec rec) {
    JsonNode j = Take(name);
    if (!j) return false;
    if (j.IsObject()) {
        ApplyNamed(name, j, RecordRef::Of(rec));
        return false;
    }
    if (j.IsArray() && j.size() == static_cast<std::size_t>(n)) {
        bool ok = true;
        for (int i = 0; i < n && ok; ++i) {
            JsonNode e = j[static_cast<std::size_t>(i)];
            // Infinities and NaN fail this comparison, and the string forms that Number accepts
            // are not taken here.
            ok = e.IsNumber() && std::fabs(e.AsDouble()) <= static_cast<double>(FLT_MAX);
            if (ok) parts[i] = static_cast<float>(e.AsDouble());
        }
        if (ok) return true;
    }
    Problem(name, fmt::format("expected a {} (an array of {} numbers or an object)", kind, n));
    return false;
}

void JsonOverwriter::VisitVector2(std::string_view name, Vector2& v) {
    float p[2];
    if (Compound(name, p, 2, "Vector2", fields::Vector2F{v})) v = {p[0], p[1]};
}

void JsonOverwriter::VisitVector3(std::string_view name, Vector3& v) {
    float p[3];
    if (Compound(name, p, 3, "Vector3", fields::Vector3F{v})) v = {p[0], p[1], p[2]};
}

void JsonOverwriter::VisitVector4(std::string_view name, Vector4& v) {
    float p[4];
    if (Compound(name, p, 4, "Vector4", fields::Vector4F{v})) v = {p[0], p[1], p[2], p[3]};
}

void JsonOverwriter::VisitQuaternion(std::string_view name, Quaternion& q) {
    float p[4];
    if (Compound(name, p, 4, "Quaternion", fields::QuaternionF{q})) {
        q.x = p[0];
        q.y = p[1];
        q.z = p[2];
        q.w = p[3];
    }
}

void JsonOverwriter::VisitRect(std::string_view name, Rect& r) {
    float p[4];
    if (Compound(name, p, 4, "Rect", fields::RectF{r})) r = {p[0], p[1], p[2], p[3]};
}

// Goes through Integer instead of float parts, so 16777217, which a float would round to 16777216,
// stays exact.
void JsonOverwriter::VisitVector2Int(std::string_view name, Vector2Int& v) {
    JsonNode j = Take(name);
    if (!j) return;
    if (j.IsObject()) {
        fields::Vector2IntF rec{v};
        ApplyNamed(name, j, RecordRef::Of(rec));
        return;
    }
    constexpr auto lo = std::numeric_limits<int>::min();
    constexpr auto hi = std::numeric_limits<int>::max();
    std::int64_t x, y;
    if (j.IsArray() && j.size() == 2) {
        // v is assigned after both elements pass, so a bad second one cannot leave it half
        // changed. Integer has reported the failure, hence the plain return.
        if (Integer(name, j[0], lo, hi, x) && Integer(name, j[1], lo, hi, y))
            v = {static_cast<int>(x), static_cast<int>(y)};
        return;
    }
    Problem(name, "expected a Vector2Int (an array of 2 integers or an object)");
}

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

// Handles the string form and leaves the rest, a missing member included, to Compound, which calls
// Take again; a name listed twice in seen_ does no harm.
void JsonOverwriter::VisitColor(std::string_view name, Color& c) {
    JsonNode j = Take(name);
    if (j.IsString()) {
        std::string_view s = j.AsString();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            float parts[4] = {0, 0, 0, 1};
            bool ok = true;
            // i steps over digit pairs after the '#': 0, 2, 4 for seven characters, and also 6 for
            // nine. "#FF8000" gives 1, 128/255 (about 0.502) and 0, with alpha left at its preset
            // 1.
            for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
                int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
                if (hi < 0 || lo < 0) ok = false;
                else parts[i / 2] = static_cast<float>(hi * 16 + lo) / 255.f;
            }
            if (ok) {
                c = {parts[0], parts[1], parts[2], parts[3]};
                return;
            }
        }
        Problem(name, "expected a Color (\"#RRGGBB\", \"#RRGGBBAA\", an array of 4 numbers or an object)");
        return;
    }
    float p[4];
    if (Compound(name, p, 4, "Color", fields::ColorF{c})) c = {p[0], p[1], p[2], p[3]};
}

}  // namespace tf
