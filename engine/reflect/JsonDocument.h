// JsonDocument: a parsed JSON text, read-only, members kept in file order. Parsing goes through
// nlohmann-json's SAX interface into one flat array of nodes (a container's children sit side by side),
// which is several times faster to build and free than a tree of values; scenes of thousands of objects
// depend on that. A document can also be built from ValueSink events (the binary encoding's reader).
//   JsonDocument doc;
//   std::string error;
//   if (!doc.Parse(text, error)) ...;                      // "parse error at line 1, column 12: ..."
//   JsonNode level = doc.root().Find("level");             // invalid (false) when there is no member
//   if (level.IsInteger()) n = level.AsInt();
#pragma once

#include "engine/reflect/FieldWriter.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tf {

class JsonDocument;

class JsonNode {
public:
    enum class Type : std::uint8_t { Null, Bool, Int, UInt, Float, String, Array, Object };

    JsonNode() = default;
    // False for "no such member" (Find) or an empty document.
    explicit operator bool() const { return doc_ != nullptr; }

    Type type() const;
    bool IsNull() const { return doc_ && type() == Type::Null; }
    bool IsBool() const { return doc_ && type() == Type::Bool; }
    bool IsInteger() const { return doc_ && (type() == Type::Int || type() == Type::UInt); }
    bool IsUnsigned() const { return doc_ && type() == Type::UInt; }  // an integer above INT64_MAX
    bool IsFloat() const { return doc_ && type() == Type::Float; }
    bool IsNumber() const { return IsInteger() || IsFloat(); }
    bool IsString() const { return doc_ && type() == Type::String; }
    bool IsArray() const { return doc_ && type() == Type::Array; }
    bool IsObject() const { return doc_ && type() == Type::Object; }

    bool AsBool() const;
    std::int64_t AsInt() const;    // an Int (or a UInt that fits)
    std::uint64_t AsUInt() const;  // a UInt (or a non-negative Int)
    double AsDouble() const;       // any number
    std::string_view AsString() const;

    // Elements of an array, members of an object.
    std::size_t size() const;
    JsonNode operator[](std::size_t index) const;  // element, or member value
    std::string_view KeyAt(std::size_t index) const;  // member name
    JsonNode Find(std::string_view key) const;        // the member of that name (the last one if repeated)

private:
    friend class JsonDocument;
    JsonNode(const JsonDocument* doc, std::uint32_t index) : doc_(doc), index_(index) {}
    const JsonDocument* doc_ = nullptr;
    std::uint32_t index_ = 0;
};

class JsonDocument final : public ValueSink {
public:
    JsonDocument() = default;
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;
    JsonDocument(JsonDocument&&) = default;
    JsonDocument& operator=(JsonDocument&&) = default;

    // Replaces the contents; false with the reason on malformed text (the document is then empty).
    // Readers of the documents recurse over them: deeper nesting is a parse error.
    static constexpr int kMaxDepth = 256;
    // True when objects and arrays in `text` (strings skipped) nest deeper than `limit`; a quick scan
    // for readers that parse with another parser.
    static bool NestsDeeperThan(std::string_view text, int limit);
    bool Parse(std::string_view text, std::string& error);
    JsonNode root() const { return nodes_.empty() || !complete_ ? JsonNode() : JsonNode(this, root_); }
    void Clear();

    // Building from events: exactly one value at the top (Clear() first to reuse a document).
    void Key(std::string_view name) override;
    void BeginObject() override { Open(JsonNode::Type::Object); }
    void EndObject() override { Close(); }
    void BeginArray() override { Open(JsonNode::Type::Array); }
    void EndArray() override { Close(); }
    void Null() override;
    void Bool(bool v) override;
    void Int(std::int64_t v) override;
    void UInt(std::uint64_t v) override;
    void Float(float v) override { Double(v); }
    void Double(double v) override;
    void String(std::string_view v) override;

private:
    friend class JsonNode;
    struct Node {
        JsonNode::Type type = JsonNode::Type::Null;
        std::uint32_t keyOffset = 0, keyLength = 0;  // the member name (object members)
        std::uint32_t size = 0;                      // children, or string length
        union {
            bool b;
            std::int64_t i;
            std::uint64_t u;
            double d;
            std::uint32_t first;  // first child in nodes_, or string offset in chars_
        };
        Node() : u(0) {}
    };
    Node& Add(JsonNode::Type type);
    std::uint32_t Store(std::string_view s);
    void Open(JsonNode::Type type);
    void Close();

    std::vector<Node> nodes_;
    std::string chars_;
    std::uint32_t root_ = 0;
    bool complete_ = false;
    // While building: the nodes of open containers and their children, and where each container sits.
    std::vector<Node> pending_;
    std::vector<std::size_t> open_;
    bool haveKey_ = false;
    std::uint32_t keyOffset_ = 0, keyLength_ = 0;
};

}  // namespace tf
