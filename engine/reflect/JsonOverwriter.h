// JsonOverwriter: reads JSON into an object that already holds values.
// Every member present replaces the field of that name; a list takes exactly the file's elements; a
// nested record is overwritten member by member; a field without a member keeps its value; unknown
// members are ignored (or reported, with ReadOptions::reportUnknown). Malformed or truncated text fails with the reason and leaves the object as it
// was. A member of the wrong kind is a problem ("saveConfig.fileName: expected a string"): that field
// keeps its value and the rest is read.
// Besides the writer's forms the reader takes vectors as arrays ([1, 2, 3]) and colours as "#RRGGBB" or
// "#RRGGBBAA", which is handier for authored content.
#pragma once

#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/JsonDocument.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tf {

// What the file loaders add to plain reading: object references by id.
class ReadHooks {
public:
    virtual ~ReadHooks() = default;
    // A {"$id": n} member for the ref field; `path` names the member for messages.
    virtual void ObjectRef(const RefSlot& slot, std::int64_t id, const std::string& path) = 0;
};

struct ReadOptions {
    ReadHooks* hooks = nullptr;
    // Load the assets that AssetRef members name, reporting the ones that cannot be loaded.
    bool resolveAssets = true;
    // Put before every problem's path ("objects[3].components[1]").
    std::string pathPrefix;
    // Report members that name no field ("unknown member 'dammage'"): authored content is strict, saves
    // are not (a newer build may have written them). Members starting with '$' belong to the file format.
    bool reportUnknown = false;
};

struct ReadResult {
    bool ok = true;                     // false: not readable at all, nothing was changed
    std::string error;                  // why, when !ok
    std::vector<std::string> problems;  // "path: message" for members that could not be read
    explicit operator bool() const { return ok; }
};

class JsonOverwriter final : public FieldVisitor {
public:
    JsonOverwriter(std::vector<std::string>& problems, const ReadOptions& options);

    // Overwrites the record from JSON text.
    template <class T>
    static ReadResult Overwrite(std::string_view text, T& object, const ReadOptions& options = {}) {
        return Overwrite(text, RecordRef::Of(object), options);
    }
    static ReadResult Overwrite(std::string_view text, RecordRef record, const ReadOptions& options = {});
    // Overwrites the record from an already parsed value (which must be an object).
    static ReadResult Overwrite(JsonNode value, RecordRef record, const ReadOptions& options = {});

    // Applies an object's members to the record.
    void Apply(JsonNode object, RecordRef record);

    void VisitBool(std::string_view name, bool& v) override;
    void VisitInt(std::string_view name, int& v) override;
    void VisitInt64(std::string_view name, std::int64_t& v) override;
    void VisitUInt(std::string_view name, std::uint32_t& v) override;
    void VisitFloat(std::string_view name, float& v) override;
    void VisitDouble(std::string_view name, double& v) override;
    void VisitString(std::string_view name, std::string& v) override;
    void VisitRecord(std::string_view name, RecordRef record) override;
    void VisitList(std::string_view name, ListRef list) override;
    void VisitAsset(std::string_view name, AssetRefBase& ref) override;
    void VisitObjectRef(std::string_view name, RefSlot ref) override;
    void VisitVector2(std::string_view name, Vector2& v) override;
    void VisitVector3(std::string_view name, Vector3& v) override;
    void VisitVector4(std::string_view name, Vector4& v) override;
    void VisitVector2Int(std::string_view name, Vector2Int& v) override;
    void VisitQuaternion(std::string_view name, Quaternion& v) override;
    void VisitColor(std::string_view name, Color& v) override;
    void VisitRect(std::string_view name, Rect& v) override;

private:
    struct Frame {
        JsonNode value;
        bool element;  // a list element: the value itself, whatever the name
    };
    struct Segment {
        std::string_view name;
        std::size_t index;
        bool isIndex;
    };
    JsonNode Take(std::string_view name) const;
    void Problem(std::string_view name, std::string_view message);
    std::string PathOf(std::string_view leaf) const;
    bool Integer(std::string_view name, JsonNode j, std::int64_t lo, std::int64_t hi, std::int64_t& out);
    bool Number(std::string_view name, JsonNode j, double& out);
    template <class Rec>
    bool Compound(std::string_view name, float* parts, int n, const char* kind, Rec rec);
    void ApplyNamed(std::string_view name, JsonNode object, RecordRef record);
    void VisitObject(JsonNode object, RecordRef record);

    std::vector<std::string>& problems_;
    const ReadOptions& options_;
    std::vector<Frame> frames_;
    std::vector<Segment> segments_;
    mutable std::vector<std::string_view> seen_;  // field names asked for, per open object (reportUnknown)
};

}  // namespace tf
