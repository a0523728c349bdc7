/*
 * Turns JSON text, or a run of ValueSink events, into one flat node array and answers lookups on
 * it. Parse hands the text to nlohmann's SAX parser, whose callbacks pass through Handler to the
 * same event methods a direct caller uses. Values wait in pending_ until their container closes;
 * Close then moves the children to nodes_ together, so a container needs just a first index and a
 * count. Names and string contents share chars_ as offsets. A JsonNode is a document pointer and
 * an index, usable only while that document lives unchanged.
 */
#include "engine/reflect/JsonDocument.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace tf {

using Type = JsonNode::Type;

// ---- JsonNode ----
Type JsonNode::type() const { return doc_->nodes_[index_].type; }

bool JsonNode::AsBool() const { return doc_ && type() == Type::Bool && doc_->nodes_[index_].b; }

// A node made by UInt() with type UInt is above INT64_MAX, so it comes back clamped:
// 9223372036854775808 reads as 9223372036854775807. Floats are not truncated but give 0, even 1.0.
std::int64_t JsonNode::AsInt() const {
    if (!doc_) return 0;
    const auto& n = doc_->nodes_[index_];
    if (n.type == Type::Int) return n.i;
    if (n.type == Type::UInt) return n.u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                                          ? std::numeric_limits<std::int64_t>::max()
                                          : static_cast<std::int64_t>(n.u);
    return 0;
}

// Negative Ints give 0 instead of wrapping: -5 reads as 0, not 18446744073709551611.
std::uint64_t JsonNode::AsUInt() const {
    if (!doc_) return 0;
    const auto& n = doc_->nodes_[index_];
    if (n.type == Type::UInt) return n.u;
    if (n.type == Type::Int) return n.i < 0 ? 0 : static_cast<std::uint64_t>(n.i);
    return 0;
}

double JsonNode::AsDouble() const {
    if (!doc_) return 0;
    const auto& n = doc_->nodes_[index_];
    switch (n.type) {
        case Type::Int: return static_cast<double>(n.i);
        case Type::UInt: return static_cast<double>(n.u);
        case Type::Float: return n.d;
        default: return 0;
    }
}

// The view points into chars_, so it must not outlive the next change to the document. For a
// string node, first is the offset there and size the length in bytes.
std::string_view JsonNode::AsString() const {
    if (!doc_ || type() != Type::String) return {};
    const auto& n = doc_->nodes_[index_];
    return std::string_view(doc_->chars_).substr(n.first, n.size);
}

std::size_t JsonNode::size() const {
    if (!doc_) return 0;
    const auto& n = doc_->nodes_[index_];
    return n.type == Type::Array || n.type == Type::Object ? n.size : 0;
}

// Children are adjacent in nodes_, so with first 2, element 1 is node 3. The size() test also
// turns away invalid nodes and scalars, whose size is 0.
JsonNode JsonNode::operator[](std::size_t index) const {
    if (index >= size()) return {};
    return JsonNode(doc_, doc_->nodes_[index_].first + static_cast<std::uint32_t>(index));
}

std::string_view JsonNode::KeyAt(std::size_t index) const {
    if (!IsObject() || index >= size()) return {};
    const auto& c = doc_->nodes_[doc_->nodes_[index_].first + index];
    return std::string_view(doc_->chars_).substr(c.keyOffset, c.keyLength);
}

// Scans the members one by one, so the cost grows with the object. Anything but an object gives an
// invalid node, so calls can be chained without a test between them.
JsonNode JsonNode::Find(std::string_view key) const {
    if (!IsObject()) return {};
    const auto& n = doc_->nodes_[index_];
    std::string_view chars(doc_->chars_);
    // The last of repeated names wins, as when a parser fills a map.
    for (std::uint32_t i = n.size; i-- > 0;) {
        const auto& c = doc_->nodes_[n.first + i];
        if (c.keyLength == key.size() && chars.substr(c.keyOffset, c.keyLength) == key) return JsonNode(doc_, n.first + i);
    }
    return {};
}

// ---- JsonDocument: building ----
void JsonDocument::Clear() {
    nodes_.clear();
    chars_.clear();
    pending_.clear();
    open_.clear();
    root_ = 0;
    complete_ = false;
    haveKey_ = false;
}

// Returns an offset, not a view, because chars_ may reallocate as it grows.
std::uint32_t JsonDocument::Store(std::string_view s) {
    auto offset = static_cast<std::uint32_t>(chars_.size());
    chars_.append(s);
    return offset;
}

// Attaches the waiting key, if there is one, and returns the node for the caller to fill in. The
// reference points into a vector, so it has to be used before another node is added.
JsonDocument::Node& JsonDocument::Add(Type type) {
    Node& n = pending_.emplace_back();
    n.type = type;
    if (haveKey_) {
        n.keyOffset = keyOffset_;
        n.keyLength = keyLength_;
        haveKey_ = false;
    }
    if (open_.empty()) {
        // A complete top-level value.
        nodes_.push_back(n);
        pending_.pop_back();
        root_ = static_cast<std::uint32_t>(nodes_.size() - 1);
        complete_ = true;
        return nodes_.back();
    }
    return n;
}

// The name waits here until the next Add or Open attaches it and clears haveKey_; otherwise later
// array elements would inherit it.
void JsonDocument::Key(std::string_view name) {
    keyOffset_ = Store(name);
    keyLength_ = static_cast<std::uint32_t>(name.size());
    haveKey_ = true;
}

void JsonDocument::Open(Type type) {
    Node& n = pending_.emplace_back();
    n.type = type;
    if (haveKey_) {
        n.keyOffset = keyOffset_;
        n.keyLength = keyLength_;
        haveKey_ = false;
    }
    open_.push_back(pending_.size() - 1);
}

// For {"a":[1,2]}, pending_ holds object, array, 1, 2 when the array closes. 1 and 2 become nodes
// 0 and 1, the array gets first 0 and size 2, and pending_ shrinks to object, array. Closing the
// object moves the array to node 2 and then the object itself to node 3, the root.
void JsonDocument::Close() {
    if (open_.empty()) return;
    std::size_t at = open_.back();
    open_.pop_back();
    // The children move to the node array side by side; the container stays pending as one value.
    auto first = static_cast<std::uint32_t>(nodes_.size());
    // What follows the container is its direct children alone: inner containers have closed
    // already and moved their own children out.
    nodes_.insert(nodes_.end(), pending_.begin() + static_cast<std::ptrdiff_t>(at) + 1, pending_.end());
    Node& container = pending_[at];
    container.size = static_cast<std::uint32_t>(pending_.size() - at - 1);
    container.first = first;
    pending_.resize(at + 1);
    if (open_.empty()) {
        nodes_.push_back(container);
        pending_.clear();
        root_ = static_cast<std::uint32_t>(nodes_.size() - 1);
        complete_ = true;
    }
}

void JsonDocument::Null() { Add(Type::Null); }
void JsonDocument::Bool(bool v) { Add(Type::Bool).b = v; }
void JsonDocument::Int(std::int64_t v) { Add(Type::Int).i = v; }
void JsonDocument::UInt(std::uint64_t v) {
    // Integers that fit an int64 are Ints, whatever the parser called them.
    if (v <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        Add(Type::Int).i = static_cast<std::int64_t>(v);
    else
        Add(Type::UInt).u = v;
}
void JsonDocument::Double(double v) { Add(Type::Float).d = v; }
void JsonDocument::String(std::string_view v) {
    std::uint32_t offset = Store(v);
    Node& n = Add(Type::String);
    n.first = offset;
    n.size = static_cast<std::uint32_t>(v.size());
}

// ---- parsing ----
namespace {
using Sax = nlohmann::json_sax<nlohmann::json>;

// Forwards parser callbacks to the document. Returning true continues the parse and false stops
// it; the comma operator supplies the true after a void call.
class Handler final : public Sax {
public:
    explicit Handler(JsonDocument& doc) : doc_(doc) {}
    std::string error;

    bool null() override { return doc_.Null(), true; }
    bool boolean(bool v) override { return doc_.Bool(v), true; }
    bool number_integer(number_integer_t v) override { return doc_.Int(v), true; }
    bool number_unsigned(number_unsigned_t v) override { return doc_.UInt(v), true; }
    bool number_float(number_float_t v, const string_t&) override { return doc_.Double(v), true; }
    bool string(string_t& v) override { return doc_.String(v), true; }
    bool binary(binary_t&) override { return true; }
    // Deeper() runs first, so a container past the limit stops the parse without being opened.
    bool start_object(std::size_t) override { return Deeper() && (doc_.BeginObject(), true); }
    bool key(string_t& v) override { return doc_.Key(v), true; }
    bool end_object() override { return --depth_, doc_.EndObject(), true; }
    bool start_array(std::size_t) override { return Deeper() && (doc_.BeginArray(), true); }
    bool end_array() override { return --depth_, doc_.EndArray(), true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        error = e.what();
        // "[json.exception.parse_error.101] parse error at line 1, ..." -> "parse error at line 1, ..."
        if (auto close = error.find("] "); error.rfind("[json.exception.", 0) == 0 && close != std::string::npos)
            error.erase(0, close + 2);
        // "...invalid literal; last read: 'ro'; expected ..." quotes the file's bytes: a save path may be
        // a link to anything, so no message carries them.
        if (auto quote = error.find("; last read: '"); quote != std::string::npos) {
            // 14 is the length of the marker searched for above. The cut runs through the closing
            // quote, so "invalid literal; last read: 'ro'; expected ..." becomes "invalid literal;
            // expected ...".
            auto end = error.find("'; expected", quote + 14);
            error.erase(quote, end == std::string::npos ? std::string::npos : end + 1 - quote);
        }
        return false;
    }

private:
    JsonDocument& doc_;
    int depth_ = 0;

    // With kMaxDepth at 256, the 257th nested container fails, and Parse reports the text set
    // here.
    bool Deeper() {
        if (++depth_ <= JsonDocument::kMaxDepth) return true;
        error = "nested deeper than " + std::to_string(JsonDocument::kMaxDepth) + " levels";
        return false;
    }
};
}  // namespace

// Counts brackets without checking that their kinds match, and a stray closer does not take depth
// below 0. For "[[1]]" with limit 1, the second '[' returns true at once.
bool JsonDocument::NestsDeeperThan(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Steps over the escaped character, so \" does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > limit) return true;
        } else if ((c == '}' || c == ']') && depth > 0) {
            --depth;
        }
    }
    return false;
}

bool JsonDocument::Parse(std::string_view text, std::string& error) {
    Clear();
    nodes_.reserve(text.size() / 16);
    chars_.reserve(text.size() / 2);
    Handler handler(*this);
    bool ok = false;
    try {
        ok = nlohmann::json::sax_parse(text.begin(), text.end(), &handler);
    } catch (const std::exception& e) {
        handler.error = e.what();
        ok = false;
    }
    if (!ok || !complete_) {
        error = handler.error.empty() ? "not a JSON value" : handler.error;
        Clear();
        return false;
    }
    pending_.clear();
    pending_.shrink_to_fit();
    return true;
}

}  // namespace tf
