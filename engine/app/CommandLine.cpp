/*
 * Turns argv into option values, checked against a list of declared options. Declarations must
 * come before Parse, which matches each argument against them and stores its text by name without
 * the dashes. The typed getters convert that text only when asked, so a malformed number surfaces
 * there and not in Parse. Parse and the typed getters report failure by returning false and
 * leaving a message in error_.
 */
#include "engine/app/CommandLine.h"

#include <fmt/format.h>

#include <charconv>
#include <locale>
#include <sstream>

namespace tf {

void CommandLine::Option(std::string name, std::string value, std::string help) {
    decls_.push_back({std::move(name), std::move(value), std::move(help)});
}

bool CommandLine::Parse(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string inlineValue;
        bool hasInline = false;
        // Splits at the first '=' only, so "--out=a=b" gives the name "--out" and the value "a=b".
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasInline = true;
        }
        const Decl* decl = nullptr;
        for (const auto& d : decls_)
            if ("--" + d.name == arg) decl = &d;
        if (!decl) {
            error_ = fmt::format("unknown option '{}'", argv[i]);
            return false;
        }
        if (decl->value.empty()) {
            // The empty entry marks the flag as present: Get then returns an empty string instead
            // of nullopt.
            values_[decl->name] = "";
            continue;
        }
        if (hasInline) {
            values_[decl->name] = inlineValue;
        } else if (i + 1 < argc) {
            // The next argument is taken as it stands, even with a leading dash, so "--offset -5"
            // works; advancing i keeps it from being parsed as an option.
            values_[decl->name] = argv[++i];
        } else {
            error_ = fmt::format("option '--{}' needs a value ({})", decl->name, decl->value);
            return false;
        }
    }
    return true;
}

std::optional<std::string> CommandLine::Get(const std::string& name) const {
    auto it = values_.find(name);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool CommandLine::GetInt(const std::string& name, long long& out, long long min, long long max) const {
    auto v = Get(name);
    // An absent option counts as success and leaves out untouched, so the caller's default
    // survives.
    if (!v) return true;
    long long n = 0;
    auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
    // from_chars stops at the first character it can't use, so "12px" leaves p short of the end.
    // On overflow p still passes all the digits, which lets a too large number get the range
    // message.
    const bool whole = !v->empty() && p == v->data() + v->size();
    if (ec == std::errc::result_out_of_range && whole) {
        error_ = fmt::format("option '--{}': {} is out of range ({} to {})", name, *v, min, max);
        return false;
    }
    if (ec != std::errc() || !whole) {
        error_ = fmt::format("option '--{}' expects a whole number, got '{}'", name, *v);
        return false;
    }
    if (n < min || n > max) {
        error_ = fmt::format("option '--{}': {} is out of range ({} to {})", name, *v, min, max);
        return false;
    }
    out = n;
    return true;
}

bool CommandLine::GetFloat(const std::string& name, float& out, float min, float max) const {
    auto v = Get(name);
    if (!v) return true;
    // A stream in the classic locale rather than from_chars: the browser's library has no float parser.
    float f = 0;
    std::istringstream in(*v);
    in.imbue(std::locale::classic());
    in >> std::noskipws >> f;
    // fail() is read before peek(), because peeking at the end of the stream can itself set the
    // fail bit.
    const bool whole = !in.fail() && in.peek() == std::char_traits<char>::eof();
    // Written as a negated range test so that NaN, which fails every comparison, is rejected too.
    if (!whole || v->empty() || !(f >= min && f <= max)) {
        error_ = fmt::format("option '--{}' expects a number from {} to {}, got '{}'", name, min, max, *v);
        return false;
    }
    out = f;
    return true;
}

bool CommandLine::GetSize(const std::string& name, int& w, int& h) const {
    auto v = Get(name);
    if (!v) return true;
    auto x = v->find_first_of("xX");
    int a = 0, b = 0;
    if (x != std::string::npos) {
        auto r1 = std::from_chars(v->data(), v->data() + x, a);
        auto r2 = std::from_chars(v->data() + x + 1, v->data() + v->size(), b);
        // For "540x960" x is 3: the first number must end there and the second at the end of the
        // text. "540x960x2" stops early and falls through to the format message.
        if (r1.ec == std::errc() && r2.ec == std::errc() && r1.ptr == v->data() + x && x > 0 &&
            r2.ptr == v->data() + v->size() && x + 1 < v->size()) {
            if (a > 0 && b > 0) {
                w = a;
                h = b;
                return true;
            }
            error_ = fmt::format("option '--{}' needs a positive width and height, got '{}'", name, *v);
            return false;
        }
        if ((r1.ec == std::errc::result_out_of_range || r2.ec == std::errc::result_out_of_range)) {
            error_ = fmt::format("option '--{}': '{}' is out of range", name, *v);
            return false;
        }
    }
    error_ = fmt::format("option '--{}' expects WIDTHxHEIGHT in pixels (such as 540x960), got '{}'", name, *v);
    return false;
}

std::string CommandLine::Help(const std::string& program) const {
    std::string out = fmt::format("Usage: {} [options]\n\nOptions:\n", program);
    for (const auto& d : decls_) {
        // Text longer than the 24 columns isn't cut; it pushes its help to the right.
        std::string left = "--" + d.name + (d.value.empty() ? "" : " " + d.value);
        out += fmt::format("  {:<24} {}\n", left, d.help);
    }
    return out;
}

}  // namespace tf
