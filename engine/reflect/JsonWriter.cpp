/*
 * Turns a sequence of key, value, begin and end calls into one JSON string. Write lays a
 * JsonWriter over a local string and hands it to a FieldWriter, which walks the record. Commas and
 * colons come from shared state: a stack with one flag per open container, and a mark that a key
 * was just written. Calls must therefore nest properly, each Begin matched by its End, with Key
 * before each value inside an object.
 */
#include "engine/reflect/JsonWriter.h"

#include <fmt/format.h>

#include <cmath>
#include <iterator>

namespace tf {

std::string JsonWriter::Write(RecordRef record, const WriteOptions& options) {
    std::string out;
    out.reserve(256);
    JsonWriter sink(out);
    FieldWriter writer(sink, options);
    writer.WriteObject(record);
    return out;
}

// Runs before each value. After a key the comma is already settled, so only the mark is cleared.
// For {"a":1,"b":2}, Key("a") sets the flag, Int(1) adds nothing, and Key("b") finds the flag set
// and writes the comma.
void JsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (needComma_.back()) out_ += ',';
    needComma_.back() = true;
}

void JsonWriter::Key(std::string_view name) {
    if (needComma_.back()) out_ += ',';
    needComma_.back() = true;
    AppendQuoted(out_, name);
    out_ += ':';
    afterKey_ = true;
}

void JsonWriter::BeginObject() {
    BeforeValue();
    out_ += '{';
    needComma_.push_back(false);
}
void JsonWriter::EndObject() {
    out_ += '}';
    // The enclosing container's flag was set when this object began, so popping is enough for the
    // next sibling to get its comma.
    needComma_.pop_back();
}
void JsonWriter::BeginArray() {
    BeforeValue();
    out_ += '[';
    needComma_.push_back(false);
}
void JsonWriter::EndArray() {
    out_ += ']';
    needComma_.pop_back();
}
void JsonWriter::Null() {
    BeforeValue();
    out_ += "null";
}
void JsonWriter::Bool(bool v) {
    BeforeValue();
    out_ += v ? "true" : "false";
}
void JsonWriter::Int(std::int64_t v) {
    BeforeValue();
    fmt::format_to(std::back_inserter(out_), "{}", v);
}
void JsonWriter::UInt(std::uint64_t v) {
    BeforeValue();
    fmt::format_to(std::back_inserter(out_), "{}", v);
}

namespace {
// Keeps the caller's type, because the shortest form depends on it: 0.1f prints as 0.1, but
// widened to double it would print as 0.10000000149011612.
template <class F>
void AppendNumber(std::string& out, F v) {
    if (std::isnan(v))
        out += "\"NaN\"";
    else if (std::isinf(v))
        out += v > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    else
        fmt::format_to(std::back_inserter(out), "{}", v);
}
}  // namespace

void JsonWriter::Float(float v) {
    BeforeValue();
    AppendNumber(out_, v);
}
void JsonWriter::Double(double v) {
    BeforeValue();
    AppendNumber(out_, v);
}
void JsonWriter::String(std::string_view v) {
    BeforeValue();
    AppendQuoted(out_, v);
}

namespace {
// Length of the valid UTF-8 sequence starting at s[i], or 0.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    std::size_t n;
    std::uint32_t cp;
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) {
        n = 2;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    // Checked before the continuation bytes are read, so a sequence cut off by the end of the text
    // is never read past it.
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if ((n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}
}  // namespace

void JsonWriter::AppendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        char c = text[i];
        // Plain char may be signed, which would make bytes from 0x80 up negative and break the
        // range tests below.
        auto u = static_cast<unsigned char>(c);
        if (u >= 0x80) {
            std::size_t n = Utf8Length(text, i);
            if (n == 0) {
                out += "\\ufffd";
                // Skips just one byte, so a valid character right after a bad byte is still kept;
                // ED A0 80, an encoded surrogate, gives three replacements.
                ++i;
            } else {
                out.append(text.substr(i, n));
                i += n;
            }
            continue;
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (u < 0x20)
                    fmt::format_to(std::back_inserter(out), "\\u{:04x}", u);
                else
                    out += c;
        }
        ++i;
    }
    out += '"';
}

}  // namespace tf
