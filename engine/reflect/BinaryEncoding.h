// BinaryEncoding: a compact, self-describing binary form of an object's fields, for the toolkit's
// binary saves. Every value carries a tag (null, bool, integer, float, double, string, array, object)
// and every member its name, so reading follows the same overwrite rules as JSON: members by name,
// unknown ones ignored, missing ones kept. Layout: "TFB1", then one object value.
//   value  := 0 null | 1 false | 2 true | 3 zigzag-varint | 4 varint | 5 f32 | 6 f64 | 7 string
//           | 8 value* 10 (array) | 9 (11 string value)* 10 (object)
//   string := varint length, UTF-8 bytes        (numbers little-endian)
#pragma once

#include "engine/reflect/FieldWriter.h"
#include "engine/reflect/JsonOverwriter.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tf {

class BinaryEncoding final : public ValueSink {
public:
    explicit BinaryEncoding(std::vector<std::uint8_t>& out) : out_(out) {}

    template <class T>
    static std::vector<std::uint8_t> Write(const T& object, const WriteOptions& options = {}) {
        return Write(RecordRef::Of(const_cast<T&>(object)), options);
    }
    static std::vector<std::uint8_t> Write(RecordRef record, const WriteOptions& options = {});

    template <class T>
    static ReadResult Overwrite(std::span<const std::uint8_t> data, T& object, const ReadOptions& options = {}) {
        return Overwrite(data, RecordRef::Of(object), options);
    }
    static ReadResult Overwrite(std::span<const std::uint8_t> data, RecordRef record, const ReadOptions& options = {});
    // Decodes to the equivalent JSON document; false with the reason when the data is not valid.
    static bool Decode(std::span<const std::uint8_t> data, JsonDocument& out, std::string& error);

    void Key(std::string_view name) override;
    void BeginObject() override;
    void EndObject() override;
    void BeginArray() override;
    void EndArray() override;
    void Null() override;
    void Bool(bool v) override;
    void Int(std::int64_t v) override;
    void UInt(std::uint64_t v) override;
    void Float(float v) override;
    void Double(double v) override;
    void String(std::string_view v) override;

private:
    void Varint(std::uint64_t v);
    void Bytes(std::string_view s);
    std::vector<std::uint8_t>& out_;
};

}  // namespace tf
