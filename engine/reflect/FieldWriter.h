// FieldWriter: walks an object's fields and hands each value to a sink (compact JSON text, the binary
// encoding). Members come in field declaration order with the names as declared; enums as integers;
// a nested record is always an object (an absent record is written with its defaults); a list is an
// array. An asset reference is its path, an object reference {"$id": n} when the caller numbers objects,
// otherwise null.
#pragma once

#include "engine/reflect/FieldVisitor.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace tf {

class ValueSink {
public:
    virtual ~ValueSink() = default;
    virtual void Key(std::string_view name) = 0;
    virtual void BeginObject() = 0;
    virtual void EndObject() = 0;
    virtual void BeginArray() = 0;
    virtual void EndArray() = 0;
    virtual void Null() = 0;
    virtual void Bool(bool v) = 0;
    virtual void Int(std::int64_t v) = 0;
    virtual void UInt(std::uint64_t v) = 0;
    virtual void Float(float v) = 0;
    virtual void Double(double v) = 0;
    virtual void String(std::string_view v) = 0;
};

struct WriteOptions {
    // Numbers the objects that Ref fields point at ({"$id": n}); without it those fields are null.
    std::function<std::int64_t(const Object*)> idOf;
};

class FieldWriter final : public FieldVisitor {
public:
    FieldWriter(ValueSink& sink, const WriteOptions& options) : sink_(sink), options_(options) {}

    // Writes the record as one object.
    void WriteObject(RecordRef record);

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

private:
    void Key(std::string_view name);
    ValueSink& sink_;
    const WriteOptions& options_;
    std::vector<bool> inArray_;
};

}  // namespace tf
