/*
 * Builds rich-text tags and label strings by plain formatting, with no state between calls.
 * Colours go through Hex, and the iconed values combine size, sprite and offset tags around the
 * text. The int overloads convert the number and forward to the string versions.
 */
#include "MorvalenTools/menus/utils/RichText.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace MorvalenTools::Menus::Utils {

namespace {
// Clamps first, so out-of-range channels still fit two hex digits; 0.5 becomes 127.5, rounded to
// 128 (80 in hex).
int Byte(float c) { return static_cast<int>(std::lround(std::clamp(c, 0.f, 1.f) * 255.f)); }
}  // namespace

std::string RichText::GetTimeString(float time, TimeFormats format) {
    // Rounding up keeps a countdown from showing zero while time remains: 0.2 gives 0:01, and 59.1
    // gives 1:00. Minutes do not roll over into hours, so 3600 gives 60:00.
    const long long s = static_cast<long long>(std::ceil(static_cast<double>(time)));
    const long long m = s / 60, sec = s % 60;
    return format == TimeFormats::FourDigits ? fmt::format("{:02}:{:02}", m, sec) : fmt::format("{}:{:02}", m, sec);
}

std::string RichText::GetCurrencyString(double value, bool compressAtTenK, ClampTypes clamp) {
    // Rounding comes before the threshold test, so 9999.5 stays 9999 with Floor but becomes "10.0
    // K" with Ceil.
    double r = clamp == ClampTypes::Floor ? std::floor(value) : clamp == ClampTypes::Ceil ? std::ceil(value) : std::nearbyint(value);
    const long long n = static_cast<long long>(r);
    if (n < TEN_K_INT || !compressAtTenK) return fmt::format("{}", n);
    // The decimal is cut, not rounded: 12399 gives 12 and 399 / 100 = 3, so "12.3 K". K_FORMAT is
    // parsed at run time, so a malformed edit throws instead of failing the build.
    return fmt::format(fmt::runtime(K_FORMAT), n / K_INT, (n % K_INT) / C_INT);
}

std::string RichText::Align(TextAligns a) {
    switch (a) {
        case TextAligns::Left: return "<align=\"left\">";
        case TextAligns::Center: return "<align=\"center\">";
        case TextAligns::Right: return "<align=\"right\">";
        case TextAligns::BackToDefault: return "</align>";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "</align>";
}

std::string RichText::Hex(const tf::Color& c) {
    return fmt::format("{:02X}{:02X}{:02X}{:02X}", Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
}

std::string RichText::Color(const tf::Color& color) { return "<color=#" + Hex(color) + ">"; }

std::string RichText::Color(std::string_view text, const tf::Color& color) {
    return Color(color) + std::string(text) + std::string(BackToDefaultColor);
}

std::string RichText::Wrap(std::string_view tag, std::string_view text) { return fmt::format("<{0}>{1}</{0}>", tag, text); }

std::string RichText::Font(std::string_view text, std::string_view font) {
    return fmt::format("<font=\"{}\">{}</font>", font, text);
}

std::string RichText::Mark(std::string_view text, const tf::Color& c) { return "<mark=#" + Hex(c) + ">" + std::string(text) + "</mark>"; }

// Takes the percentage itself, while the float overload takes a factor: FontSize(150) and
// FontSize(1.5f) both give 150%, but FontSize(1) gives 1%.
std::string RichText::FontSize(int size) { return fmt::format("<size={}%>", size); }

std::string RichText::FontSize(float percentSize) {
    // Halves to even, as the rest of the formatting rounds.
    return fmt::format("<size={}%>", static_cast<long long>(std::nearbyint(static_cast<double>(percentSize) * 100.0)));
}

std::string RichText::VerticalOffset(float offset) {
    // Works in whole hundredths with the sign kept apart, because integer division would lose it:
    // -0.25 becomes -25, and -25 / 100 is 0. Here a = 25 gives "-0.25em".
    const long long hundredths = std::llround(static_cast<double>(offset) * 100.0);
    const long long a = hundredths < 0 ? -hundredths : hundredths;
    return fmt::format("<voffset={}{}.{:02}em>", hundredths < 0 ? "-" : "", a / 100, a % 100);
}

std::string RichText::GetTmpIcon(std::string_view name) { return fmt::format("<sprite name=\"{}\">", name); }
std::string RichText::GetTmpIcon(int index) { return fmt::format("<sprite index=\"{}\">", index); }

// The icon is drawn at 150% and the size reset before the value; the offset opens after the icon,
// so it does not move the icon.
std::string RichText::GetLeftIconedValue(std::string_view value, int icon, float v) {
    return fmt::format("<size=150%><sprite index=\"{0}\"><size=100%>{1} {2}", icon, VerticalOffset(v), value);
}
std::string RichText::GetLeftIconedValue(std::string_view value, std::string_view icon, float v) {
    return fmt::format("<size=150%><sprite name=\"{0}\"><size=100%>{1} {2}", icon, VerticalOffset(v), value);
}
std::string RichText::GetLeftIconedValue(int value, int icon, float v) { return GetLeftIconedValue(std::to_string(value), icon, v); }
std::string RichText::GetLeftIconedValue(int value, std::string_view icon, float v) {
    return GetLeftIconedValue(std::to_string(value), icon, v);
}
// The offset is closed before the icon, so only the value is shifted.
std::string RichText::GetRightIconedValue(std::string_view value, int icon, float v) {
    return fmt::format("{0}{1}{2} <size=150%><sprite index=\"{3}\"><size=100%>", VerticalOffset(v), value, EndVerticalOffset, icon);
}
std::string RichText::GetRightIconedValue(std::string_view value, std::string_view icon, float v) {
    return fmt::format("{0}{1}{2} <size=150%><sprite name=\"{3}\"><size=100%>", VerticalOffset(v), value, EndVerticalOffset, icon);
}
std::string RichText::GetRightIconedValue(int value, int icon, float v) { return GetRightIconedValue(std::to_string(value), icon, v); }
std::string RichText::GetRightIconedValue(int value, std::string_view icon, float v) {
    return GetRightIconedValue(std::to_string(value), icon, v);
}

}  // namespace MorvalenTools::Menus::Utils
