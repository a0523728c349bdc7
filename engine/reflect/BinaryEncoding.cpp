/*
 * Turns a record's fields into a tagged byte stream and back. To write, FieldWriter walks the
 * record and calls the sink methods, which append to one shared byte vector behind a four-byte
 * header. To read, Decoder replays the bytes as the same kind of sink calls into a JsonDocument,
 * which JsonOverwriter then applies to the record. The two halves share only tag values and number
 * layouts, so a change to one must be mirrored in the other.
 */
#include "engine/reflect/BinaryEncoding.h"

#include "engine/core/CompatBit.h"

#include <fmt/format.h>

#include <cstring>

namespace tf {

namespace {
// These values are stored in the data, so renumbering one makes existing data unreadable. kEnd and
// kMember never start a value, which lets the decoder tell them from an element.
enum Tag : std::uint8_t {
    kNull = 0, kFalse = 1, kTrue = 2, kInt = 3, kUInt = 4, kFloat = 5, kDouble = 6, kString = 7,
    kArray = 8, kObject = 9, kEnd = 10, kMember = 11,
};
constexpr std::uint8_t kMagic[4] = {'T', 'F', 'B', '1'};
// Value calls itself for nested arrays and objects, so this bounds the stack that deep data can
// use. The root is depth 0, and depth 128 is still accepted.
constexpr int kMaxDepth = 128;

// pos_ must stay at or below data_.size(): the length checks subtract the two and would wrap round
// otherwise. After a failure the sink may already hold part of the values, so the caller has to
// discard them.
class Decoder {
public:
    explicit Decoder(std::span<const std::uint8_t> d) : data_(d) {}

    bool Run(ValueSink& out, std::string& error) {
        if (data_.size() < 4 || std::memcmp(data_.data(), kMagic, 4) != 0) {
            error = "not binary field data (bad header)";
            return false;
        }
        pos_ = 4;
        if (!Value(out, 0)) {
            error = error_;
            return false;
        }
        if (pos_ != data_.size()) {
            error = fmt::format("unexpected data after the end at byte {}", pos_);
            return false;
        }
        return true;
    }

private:
    bool Fail(std::string_view what) {
        if (error_.empty()) error_ = fmt::format("{} at byte {}", what, pos_);
        return false;
    }
    bool Byte(std::uint8_t& b) {
        if (pos_ >= data_.size()) return Fail("data ends too early");
        b = data_[pos_++];
        return true;
    }
    // Takes seven bits per byte, lowest group first, until a byte without the top bit: 0xAC 0x02
    // gives 0x2C + (2 << 7) = 300. A tenth byte that still has the top bit set is an error.
    bool Varint(std::uint64_t& v) {
        v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            std::uint8_t b;
            if (!Byte(b)) return false;
            v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return true;
        }
        return Fail("integer too long");
    }
    // n little-endian bytes.
    bool LittleEndian(std::uint64_t& v, std::size_t n) {
        if (data_.size() - pos_ < n) return Fail("data ends too early");
        v = 0;
        for (std::size_t i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(data_[pos_ + i]) << (8 * i);
        pos_ += n;
        return true;
    }
    bool Str(std::string& s) {
        std::uint64_t n;
        if (!Varint(n)) return false;
        // Compared with the bytes left, not as pos_ + n, which could overflow for a huge n. A
        // false length is thus caught before the string is allocated.
        if (n > data_.size() - pos_) return Fail("data ends too early");
        s.assign(reinterpret_cast<const char*>(data_.data() + pos_), static_cast<std::size_t>(n));
        pos_ += static_cast<std::size_t>(n);
        return true;
    }
    bool Value(ValueSink& out, int depth) {
        if (depth > kMaxDepth) return Fail("nesting too deep");
        std::uint8_t tag;
        if (!Byte(tag)) return false;
        switch (tag) {
            case kNull: out.Null(); return true;
            case kFalse: out.Bool(false); return true;
            case kTrue: out.Bool(true); return true;
            case kInt: {
                std::uint64_t z;
                if (!Varint(z)) return false;
                // Undoes the zigzag: the low bit is the sign, and ~(z & 1) + 1 is all ones for 1
                // and zero for 0. So 3 becomes 1 ^ all ones = -2, and 4 becomes 2.
                out.Int(static_cast<std::int64_t>((z >> 1) ^ (~(z & 1) + 1)));
                return true;
            }
            case kUInt: {
                std::uint64_t u;
                if (!Varint(u)) return false;
                out.UInt(u);
                return true;
            }
            case kFloat: {
                std::uint64_t bits;
                if (!LittleEndian(bits, 4)) return false;
                out.Float(tf::BitCast<float>(static_cast<std::uint32_t>(bits)));
                return true;
            }
            case kDouble: {
                std::uint64_t bits;
                if (!LittleEndian(bits, 8)) return false;
                out.Double(tf::BitCast<double>(bits));
                return true;
            }
            case kString: {
                std::string s;
                if (!Str(s)) return false;
                out.String(s);
                return true;
            }
            case kArray: {
                out.BeginArray();
                for (;;) {
                    // Only peeks, because a byte other than kEnd is the next element's tag, which
                    // Value has to read. When the data has run out, Value reports it.
                    if (pos_ < data_.size() && data_[pos_] == kEnd) {
                        ++pos_;
                        out.EndArray();
                        return true;
                    }
                    if (!Value(out, depth + 1)) return false;
                }
            }
            case kObject: {
                out.BeginObject();
                for (;;) {
                    std::uint8_t t;
                    if (!Byte(t)) return false;
                    if (t == kEnd) {
                        out.EndObject();
                        return true;
                    }
                    if (t != kMember) return Fail("expected a member");
                    std::string key;
                    if (!Str(key)) return false;
                    out.Key(key);
                    if (!Value(out, depth + 1)) return false;
                }
            }
            // Steps back so that the message gives the position of the tag itself.
            default: --pos_; return Fail(fmt::format("unknown tag {}", tag));
        }
    }

    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
    std::string error_;
};
}  // namespace

std::vector<std::uint8_t> BinaryEncoding::Write(RecordRef record, const WriteOptions& options) {
    std::vector<std::uint8_t> out(kMagic, kMagic + 4);
    BinaryEncoding sink(out);
    FieldWriter writer(sink, options);
    writer.WriteObject(record);
    return out;
}

bool BinaryEncoding::Decode(std::span<const std::uint8_t> data, JsonDocument& out, std::string& error) {
    // Cleared here and again on failure, so that a failed decode leaves no half-built document
    // behind.
    out.Clear();
    try {
        Decoder d(data);
        if (d.Run(out, error)) return true;
    } catch (const std::exception& e) {
        error = e.what();
    }
    out.Clear();
    return false;
}

ReadResult BinaryEncoding::Overwrite(std::span<const std::uint8_t> data, RecordRef record, const ReadOptions& options) {
    JsonDocument document;
    ReadResult result;
    // Decoding is complete before the record is touched, so undecodable data leaves it unchanged.
    if (!Decode(data, document, result.error)) {
        result.ok = false;
        return result;
    }
    return JsonOverwriter::Overwrite(document.root(), record, options);
}

void BinaryEncoding::Varint(std::uint64_t v) {
    while (v >= 0x80) {
        out_.push_back(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    out_.push_back(static_cast<std::uint8_t>(v));
}

void BinaryEncoding::Bytes(std::string_view s) {
    Varint(s.size());
    out_.insert(out_.end(), s.begin(), s.end());
}

void BinaryEncoding::Key(std::string_view name) {
    out_.push_back(kMember);
    Bytes(name);
}
void BinaryEncoding::BeginObject() { out_.push_back(kObject); }
void BinaryEncoding::EndObject() { out_.push_back(kEnd); }
void BinaryEncoding::BeginArray() { out_.push_back(kArray); }
void BinaryEncoding::EndArray() { out_.push_back(kEnd); }
void BinaryEncoding::Null() { out_.push_back(kNull); }
void BinaryEncoding::Bool(bool v) { out_.push_back(v ? kTrue : kFalse); }
void BinaryEncoding::Int(std::int64_t v) {
    out_.push_back(kInt);
    auto u = static_cast<std::uint64_t>(v);
    // Zigzag keeps small negatives short: -2 is ...FC after the shift, and ^ all ones gives 3, a
    // single byte. Its plain two's complement would take ten.
    Varint((u << 1) ^ (v < 0 ? ~std::uint64_t{0} : 0));
}
void BinaryEncoding::UInt(std::uint64_t v) {
    out_.push_back(kUInt);
    Varint(v);
}
void BinaryEncoding::Float(float v) {
    out_.push_back(kFloat);
    auto bits = tf::BitCast<std::uint32_t>(v);
    // Lowest byte first, whatever the machine's own order: 1.0f (0x3F800000) is stored as 00 00 80
    // 3F.
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}
void BinaryEncoding::Double(double v) {
    out_.push_back(kDouble);
    auto bits = tf::BitCast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i) out_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}
void BinaryEncoding::String(std::string_view v) {
    out_.push_back(kString);
    Bytes(v);
}

}  // namespace tf
