// JsonWriter: an object's fields as compact JSON on one line, no whitespace between tokens:
//   {"_version":0,"saveConfig":{"directoryMode":0,"directory":"","fileName":"mySave","fileExtension":"save"},"level":3}
// Floats are written in their shortest round-trip form; NaN and infinities, which JSON lacks, as the
// strings "NaN", "Infinity" and "-Infinity" (the reader takes them back).
#pragma once

#include "engine/reflect/FieldWriter.h"

#include <string>
#include <vector>

namespace tf {

class JsonWriter final : public ValueSink {
public:
    explicit JsonWriter(std::string& out) : out_(out) {}

    template <class T>
    static std::string Write(const T& object, const WriteOptions& options = {}) {
        // The writer only reads; the visitor interface hands out references for readers too.
        return Write(RecordRef::Of(const_cast<T&>(object)), options);
    }
    static std::string Write(RecordRef record, const WriteOptions& options = {});
    // A JSON string literal, quotes included (invalid UTF-8 becomes U+FFFD).
    static void AppendQuoted(std::string& out, std::string_view text);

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
    void BeforeValue();
    std::string& out_;
    std::vector<bool> needComma_{false};
    bool afterKey_ = false;
};

}  // namespace tf
