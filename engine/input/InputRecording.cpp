/*
 * Turns an input recording into compact JSON text and reads it back, refusing text that breaks the
 * format with one readable message. Writing builds the text in a single pass. Reading streams
 * parser events into a reader that tracks how deep it is and which root member it is in, and fills
 * the caller's recording directly. Most problems are only noted during the parse, and a finishing
 * step then picks the one to report. The reader serves one parse, and its finishing step must
 * follow that parse; when it refuses, the recording is reset to its defaults, so no half-read data
 * stays behind.
 */
#include "engine/input/InputRecording.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <istream>
#include <limits>
#include <optional>

namespace tf {

using nlohmann::json;

// The header and frame-time runs go on the first line, then each touch frame takes a line of its
// own. Three frames of 0.5 s in one run come out as "deltaTimes":[[0.5,3]]. With no touch frames
// the list is just a line break between its brackets, which is still valid JSON.
std::string InputRecording::ToJson() const {
    json runs = json::array();
    for (const auto& [dt, count] : deltaTimes) runs.push_back(json::array({dt, count}));
    std::string out = fmt::format(R"({{"format":"{}","version":{},"screen":[{},{}],"frames":{},"deltaTimes":{},)",
                                  kFormat, kVersion, screenWidth, screenHeight, frames, runs.dump());
    out += "\"touches\":[";
    // The separator is written before each frame but the first, because JSON allows no comma after
    // the last element.
    bool first = true;
    for (const Frame& f : touchFrames) {
        json touches = json::array();
        for (const Touch& t : f.touches)
            touches.push_back(json::array({t.fingerId, TouchPhaseName(t.phase), t.position.x, t.position.y}));
        out += first ? "\n" : ",\n";
        out += json::array({f.frame, touches}).dump();
        first = false;
    }
    out += "\n]}\n";
    return out;
}

namespace {

using nlohmann::json;

constexpr const char* kTouchesShape = "\"touches\" must be a list of [frame, [[finger, phase, x, y], ...]]";
constexpr const char* kRunsShape = "\"deltaTimes\" must be a list of [seconds, frames]";

// A number as the reader sees it: integers keep their exact value, whatever their JSON form.
struct Number {
    enum class Kind { None, Signed, Unsigned, Float } kind = Kind::None;
    std::int64_t i = 0;
    std::uint64_t u = 0;
    double d = 0;
    bool IsInt() const { return kind == Kind::Signed || kind == Kind::Unsigned; }
    // The integer when it lies in [lo, hi].
    std::optional<std::int64_t> Int(std::int64_t lo, std::int64_t hi) const {
        // A Float never passes, even a whole one: 2.0 is refused wherever an integer is required.
        if (kind == Kind::Signed && i >= lo && i <= hi) return i;
        // The upper bound is compared unsigned before the cast, since 18446744073709551615 would
        // turn into -1 and could pass a negative lower bound. This needs hi to be zero or more, as
        // it is in the calls here.
        if (kind == Kind::Unsigned && u <= static_cast<std::uint64_t>(hi) && static_cast<std::int64_t>(u) >= lo)
            return static_cast<std::int64_t>(u);
        return std::nullopt;
    }
    // Integers count as reals too, so a time or coordinate may be written 1 as well as 1.0.
    std::optional<double> Real() const {
        if (kind == Kind::Float) return d;
        if (kind == Kind::Signed) return static_cast<double>(i);
        if (kind == Kind::Unsigned) return static_cast<double>(u);
        return std::nullopt;
    }
};

// Reads the recording as it streams past (the SAX events of nlohmann-json): memory follows the touches
// kept, not the size of the text. Checks are made in the order of the file's description, at the end,
// so that the first message is the same whatever order the members come in.
class Reader final : public nlohmann::json_sax<json> {
public:
    explicit Reader(InputRecording& out) : r_(out) {}

    // Judges the whole text once the parse has ended and sets error to the first problem found.
    // Values are copied into the recording along the way, so after a false result it may be partly
    // filled and the caller must reset it.
    bool Finish(bool parsed, std::string& error) {
        // Checked before the parse result, because giving up on depth also makes the parser return
        // false and would otherwise be reported as invalid JSON.
        if (tooDeep_) {
            error = "nested too deeply to be an input recording";
            return false;
        }
        if (!parsed) {
            error = "not valid JSON";
            return false;
        }
        if (!rootObject_ || format_ != InputRecording::kFormat) {
            error = fmt::format("not an input recording (\"format\" must be \"{}\")", InputRecording::kFormat);
            return false;
        }
        if (version_ != InputRecording::kVersion) {
            error = fmt::format("unsupported version (this build reads version {})", InputRecording::kVersion);
            return false;
        }
        // The size test catches a list that is too short; one element alone never sets the flag.
        if (screenBad_ || screen_.size() != 2) {
            error = "\"screen\" must be [width, height] in pixels";
            return false;
        }
        r_.screenWidth = static_cast<int>(screen_[0]);
        r_.screenHeight = static_cast<int>(screen_[1]);
        if (!frames_) {
            error = "\"frames\" must be a frame count";
            return false;
        }
        r_.frames = *frames_;
        if (runsBad_) {
            error = kRunsShape;
            return false;
        }
        // The first frame past the end comes before any later fault, as in the file.
        for (const InputRecording::Frame& f : r_.touchFrames) {
            // Kept frames have rising numbers, so the first hit is the earliest one past the end.
            // With 10 recorded frames the last valid number is 9. This check waits until now
            // because "frames" may come after "touches" in the text.
            if (f.frame >= r_.frames) {
                error = fmt::format("frame {} is out of order or beyond the {} recorded frames", f.frame, r_.frames);
                return false;
            }
        }
        // The frame that broke the touches was not kept, so the loop above missed it. If frame 12
        // of a 10-frame recording has a bad phase, the message is about 12 being beyond the end,
        // not about the phase.
        if (faultFrame_ && *faultFrame_ >= r_.frames) {
            error = fmt::format("frame {} is out of order or beyond the {} recorded frames", *faultFrame_, r_.frames);
            return false;
        }
        if (!touchesSeen_ && touchesError_.empty()) touchesError_ = kTouchesShape;
        // The marker stands for an order problem whose message needs the frame count, which may
        // not have been known when the problem was met.
        if (touchesError_ == "(order)") {
            touchesError_ = fmt::format("frame {} is out of order or beyond the {} recorded frames", badFrame_, r_.frames);
        }
        if (!touchesError_.empty()) {
            error = touchesError_;
            return false;
        }
        return true;
    }

    // A null, boolean or binary value is passed on with neither number nor text, so it fails
    // wherever a number or string is required but is harmless in an unknown member.
    bool null() override { return Scalar(Value{}); }
    bool boolean(bool) override { return Scalar(Value{}); }
    bool number_integer(number_integer_t v) override {
        Value x;
        x.number.kind = Number::Kind::Signed;
        x.number.i = v;
        return Scalar(x);
    }
    bool number_unsigned(number_unsigned_t v) override {
        Value x;
        x.number.kind = Number::Kind::Unsigned;
        x.number.u = v;
        return Scalar(x);
    }
    bool number_float(number_float_t v, const string_t&) override {
        Value x;
        x.number.kind = Number::Kind::Float;
        x.number.d = v;
        return Scalar(x);
    }
    bool string(string_t& s) override {
        Value x;
        x.isString = true;
        // The pointer refers to the parser's string and is used only during this call; whatever
        // must last is copied.
        x.text = &s;
        return Scalar(x);
    }
    bool binary(binary_t&) override { return Scalar(Value{}); }

    bool start_object(std::size_t) override {
        // The 17th nested container ends the parse at once, so hostile or broken nesting cannot
        // make the stack grow without limit.
        if (stack_.size() >= kMaxDepth) return Deep();
        if (stack_.empty()) {
            rootObject_ = true;
        } else {
            Element(Kind::Object);
        }
        stack_.push_back({0});
        return true;
    }
    bool key(string_t& k) override {
        // Only names directly in the root object are kept. Keys of nested objects are ignored, so
        // key_ keeps naming the root member that everything below belongs to.
        if (stack_.size() == 1) key_ = k;
        return true;
    }
    bool end_object() override {
        stack_.pop_back();
        // A container counts as an element of its parent only once it closes, so while its
        // contents are read the parent's index still gives its place.
        if (!stack_.empty()) ++stack_.back().index;
        return true;
    }
    bool start_array(std::size_t) override {
        if (stack_.size() >= kMaxDepth) return Deep();
        if (!stack_.empty()) Element(Kind::Array);
        stack_.push_back({0});
        return true;
    }
    bool end_array() override {
        const std::size_t size = stack_.back().index;
        const std::size_t depth = stack_.size();
        stack_.pop_back();
        // A root array belongs to no member, so its closing is not examined; the missing root
        // object is reported at the end.
        if (depth > 1) Closed(depth, size);
        if (!stack_.empty()) ++stack_.back().index;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    static constexpr std::size_t kMaxDepth = 16;  // a recording is five deep
    bool Deep() {
        tooDeep_ = true;
        return false;
    }
    enum class Kind { Scalar, Object, Array };
    struct Level {
        std::size_t index;  // elements seen so far
    };
    struct Value {
        Number number;
        bool isString = false;
        const std::string* text = nullptr;
    };

    bool Scalar(const Value& v) {
        if (stack_.empty()) return true;  // a root that is not an object: reported at the end
        Element(Kind::Scalar, &v);
        ++stack_.back().index;
        return true;
    }

    bool Keeping() const { return touchesError_.empty(); }
    // Records only the first problem in the touches. The parse goes on so that the other members
    // can still be checked, but no more touches are kept. An order problem leaves faultFrame_
    // unset, since badFrame_ already holds its number.
    void TouchFault(std::string why) {
        if (!Keeping()) return;
        touchesError_ = std::move(why);
        if (frameSet_ && touchesError_ != "(order)") faultFrame_ = frame_.frame;
    }

    // A value (scalar or the start of a container) at the current place.
    void Element(Kind kind, const Value* v = nullptr) {
        // In "touches":[[7,[[0,phase,10,20]]]] the outer list arrives at depth 1, the pair at 2,
        // the 7 and its inner list at 3, the touch at 4, and its four fields at 5. The index tells
        // fields of one array apart. For a container v is null, so the kind must be tested before
        // v is used.
        const std::size_t depth = stack_.size();  // 1: a member of the root object
        const std::size_t index = stack_.back().index;
        if (depth == 1) {
            if (key_ == "format") {
                format_ = kind == Kind::Scalar && v->isString ? *v->text : std::string("(not a string)");
            } else if (key_ == "version") {
                auto n = kind == Kind::Scalar ? v->number.Int(INT32_MIN, INT32_MAX) : std::nullopt;
                // Anything that is not a 32-bit integer becomes -1, the same value as when the
                // member is absent.
                version_ = n ? static_cast<int>(*n) : -1;
            } else if (key_ == "frames") {
                auto n = kind == Kind::Scalar ? v->number.Int(0, INT64_MAX) : std::nullopt;
                frames_ = n;
            } else if (key_ == "screen") {
                screen_.clear();
                screenBad_ = kind != Kind::Array;
            } else if (key_ == "deltaTimes") {
                runsBad_ = kind != Kind::Array;
            } else if (key_ == "touches") {
                touchesSeen_ = true;
                if (kind != Kind::Array) TouchFault(kTouchesShape);
            }
            return;
        }
        if (key_ == "screen") {
            if (depth != 2) return;
            auto n = kind == Kind::Scalar ? v->number.Int(1, INT32_MAX) : std::nullopt;
            // A third element sets the flag instead of being stored, so the list never holds more
            // than two.
            if (n && screen_.size() < 2)
                screen_.push_back(*n);
            else
                screenBad_ = true;
        } else if (key_ == "deltaTimes") {
            if (runsBad_) return;
            if (depth == 2) {
                if (kind != Kind::Array) runsBad_ = true;
            } else if (depth == 3) {
                if (index == 0) {
                    // The negated comparison further down refuses NaN as well as negative times.
                    // Zero is allowed.
                    auto s = kind == Kind::Scalar ? v->number.Real() : std::nullopt;
                    // A frame time must survive the float it is kept in, so that it is written back as read.
                    if (!s || !(*s >= 0) || *s > std::numeric_limits<float>::max()) runsBad_ = true;
                    else runSeconds_ = static_cast<float>(*s);
                } else if (index == 1) {
                    auto n = kind == Kind::Scalar ? v->number.Int(1, INT64_MAX) : std::nullopt;
                    // The seconds were read just before as element 0; had they been bad, runsBad_
                    // would have stopped this element from getting here.
                    if (!n) runsBad_ = true;
                    else r_.deltaTimes.emplace_back(runSeconds_, *n);
                } else {
                    runsBad_ = true;
                }
            }
        } else if (key_ == "touches") {
            if (!Keeping()) return;
            if (depth == 2) {
                if (kind != Kind::Array) TouchFault(kTouchesShape);
                frame_ = InputRecording::Frame{};
                frameSet_ = false;
            } else if (depth == 3) {
                if (index == 0) {
                    auto n = kind == Kind::Scalar ? v->number.Int(INT64_MIN, INT64_MAX) : std::nullopt;
                    if (!n) return TouchFault(kTouchesShape);
                    frame_.frame = *n;
                    frameSet_ = true;
                    // Frame numbers must rise strictly. After frame 7 another 7 is refused, and as
                    // previous_ starts at -1, a first frame of 0 passes while a negative one does
                    // not.
                    if (*n <= previous_) {
                        badFrame_ = *n;
                        TouchFault("(order)");
                    }
                } else if (index == 1) {
                    if (kind != Kind::Array) TouchFault(kTouchesShape);
                } else {
                    TouchFault(kTouchesShape);
                }
            } else if (depth == 4) {
                if (kind != Kind::Array) return TouchFault(TouchShape());
                // Tested before a touch is read, so one frame cannot collect touches without
                // limit.
                if (frame_.touches.size() >= InputRecording::kMaxTouchesPerFrame)
                    return TouchFault(fmt::format("frame {}: more than {} touches (no screen delivers more)",
                                                  frame_.frame, InputRecording::kMaxTouchesPerFrame));
                touch_ = Touch{};
            } else if (depth == 5) {
                if (kind != Kind::Scalar) return TouchFault(TouchShape());
                if (index == 0) {
                    auto n = v->number.Int(0, INT32_MAX);
                    if (!n) {
                        // Separates a finger number that is merely too large from a value of the
                        // wrong sort. 3000000000 fits 64 bits but not an int and gets its own
                        // message; -1 or 1.5 gets the general shape message.
                        if (v->number.IsInt() && v->number.Int(0, INT64_MAX))
                            return TouchFault(fmt::format("frame {}: finger {} is out of range", frame_.frame,
                                                          v->number.kind == Number::Kind::Unsigned
                                                              ? std::to_string(v->number.u)
                                                              : std::to_string(v->number.i)));
                        return TouchFault(TouchShape());
                    }
                    touch_.fingerId = static_cast<int>(*n);
                } else if (index == 1) {
                    if (!v->isString) return TouchFault(TouchShape());
                    auto phase = TouchPhaseFromName(*v->text);
                    // A stationary touch is refused with the same message as an unknown phase
                    // name.
                    if (!phase || *phase == TouchPhase::Stationary)
                        return TouchFault(fmt::format("frame {}: unknown touch phase \"{}\"", frame_.frame,
                                                      Shorten(*v->text)));
                    touch_.phase = *phase;
                } else if (index == 2 || index == 3) {
                    auto x = v->number.Real();
                    // Tested after narrowing, because 1e39 is finite as a double but not as a
                    // float.
                    if (!x || !std::isfinite(static_cast<float>(*x))) return TouchFault(TouchShape());
                    (index == 2 ? touch_.position.x : touch_.position.y) = static_cast<float>(*x);
                } else {
                    TouchFault(TouchShape());
                }
            }
        }
    }

    // An array closed at `depth` (of the stack before it was popped) with `size` elements.
    void Closed(std::size_t depth, std::size_t size) {
        if (key_ == "deltaTimes") {
            if (depth == 3 && size != 2) runsBad_ = true;
        } else if (key_ == "touches" && Keeping()) {
            if (depth == 3) {
                // An empty pair reaches this point without a frame number, and [7] without its
                // touch list; both are refused. An empty touch list is accepted.
                if (size != 2 || !frameSet_) return TouchFault(kTouchesShape);
                // Moves on only when a frame is complete, so previous_ is always the number of the
                // last frame kept.
                previous_ = frame_.frame;
                r_.touchFrames.push_back(std::move(frame_));
                frame_ = InputRecording::Frame{};
            } else if (depth == 5) {
                if (size != 4) return TouchFault(TouchShape());
                frame_.touches.push_back(touch_);
            }
        }
    }

    std::string TouchShape() const { return fmt::format("frame {}: a touch must be [finger, phase, x, y]", frame_.frame); }
    static std::string Shorten(const std::string& s) { return s.size() <= 40 ? s : s.substr(0, 40) + "..."; }

    InputRecording& r_;
    std::vector<Level> stack_;
    std::string key_;
    bool rootObject_ = false;
    std::string format_;
    int version_ = -1;
    std::vector<std::int64_t> screen_;
    // Starts true so that a recording without "screen" is refused. runsBad_ starts false, so a
    // recording without "deltaTimes" is accepted with an empty list.
    bool screenBad_ = true;
    std::optional<std::int64_t> frames_;
    bool runsBad_ = false;
    float runSeconds_ = 0;
    bool touchesSeen_ = false;
    std::string touchesError_;
    std::int64_t previous_ = -1;
    std::int64_t badFrame_ = 0;
    InputRecording::Frame frame_;
    bool frameSet_ = false;
    std::optional<std::int64_t> faultFrame_;  // the frame number of the frame that broke the touches
    Touch touch_;
    bool tooDeep_ = false;

public:
    bool tooDeep() const { return tooDeep_; }
};

}  // namespace

// Clears the recording first, because the reader appends to its lists. The text must hold one JSON
// value and nothing after it, since the parser is strict by default.
bool InputRecording::FromJson(std::string_view text, std::string& error) {
    *this = InputRecording{};
    Reader reader(*this);
    bool parsed = json::sax_parse(text.begin(), text.end(), &reader);
    if (reader.Finish(parsed, error)) return true;
    *this = InputRecording{};
    return false;
}

// Works like FromJson but lets the parser pull from the stream, so the text is never held in
// memory as a whole.
bool InputRecording::FromStream(std::istream& in, std::string& error) {
    *this = InputRecording{};
    Reader reader(*this);
    bool parsed = json::sax_parse(in, &reader);
    if (reader.Finish(parsed, error)) return true;
    *this = InputRecording{};
    return false;
}

}  // namespace tf
