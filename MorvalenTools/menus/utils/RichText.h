// RichText: builds the markup the UI's Text understands (colour, size, alignment, icons, vertical
// offset) and formats times and currency amounts for labels.
//   label->SetText(RichText::GetLeftIconedValue(coins, "coin"));   // big coin icon, then the amount
//   RichText::GetTimeString(61.2f)       -> "1:02"
//   RichText::GetCurrencyString(12345)   -> "12.3 K"
#pragma once

#include "engine/core/Math.h"

#include <string>
#include <string_view>

namespace MorvalenTools::Menus::Utils {

class RichText {
public:
    enum class TimeFormats { FourDigits = 0, ThreeDigits = 1 };
    enum class ClampTypes { Floor = 0, Round = 1, Ceil = 2 };
    enum class TextAligns { Left = 0, Center = 1, Right = 2, BackToDefault = 3 };

    static constexpr std::string_view K_FORMAT = "{0}.{1} K";
    static constexpr int TEN_K_INT = 10000;
    static constexpr int K_INT = 1000;
    static constexpr int C_INT = 100;
    static constexpr std::string_view BackToDefaultColor = "</color>";
    static constexpr std::string_view EndVerticalOffset = "</voffset>";

    // Seconds rounded up; "mm:ss" (FourDigits) or "m:ss" (ThreeDigits).
    static std::string GetTimeString(float time, TimeFormats format = TimeFormats::ThreeDigits);
    // The amount as an integer (floored, rounded half to even, or ceiled); from 10000 on "12.3 K".
    static std::string GetCurrencyString(double value, bool compressAtTenK = true, ClampTypes clamp = ClampTypes::Floor);

    static std::string Align(TextAligns alignment);
    static std::string Color(const tf::Color& color);
    static std::string Color(std::string_view text, const tf::Color& color);
    static std::string Italic(std::string_view text) { return Wrap("i", text); }
    static std::string Bold(std::string_view text) { return Wrap("b", text); }
    static std::string Strikethrough(std::string_view text) { return Wrap("s", text); }
    static std::string Underline(std::string_view text) { return Wrap("u", text); }
    static std::string Subscript(std::string_view text) { return Wrap("sub", text); }
    static std::string Superscript(std::string_view text) { return Wrap("sup", text); }
    static std::string Font(std::string_view text, std::string_view fontAssetName);
    static std::string Mark(std::string_view text, const tf::Color& markColor);
    static std::string FontSize(int size);
    static std::string FontSize(float percentSize);
    // "<voffset=0.25em>": the offset with two decimals (negative offsets keep their sign).
    static std::string VerticalOffset(float offset);
    static std::string GetTmpIcon(std::string_view name);
    static std::string GetTmpIcon(int index);

    static std::string GetLeftIconedValue(std::string_view value, int iconIndex, float verticalOffset = 0.25f);
    static std::string GetLeftIconedValue(std::string_view value, std::string_view iconName, float verticalOffset = 0.25f);
    static std::string GetLeftIconedValue(int value, int iconIndex, float verticalOffset = 0.25f);
    static std::string GetLeftIconedValue(int value, std::string_view iconName, float verticalOffset = 0.25f);
    static std::string GetRightIconedValue(std::string_view value, int iconIndex, float verticalOffset = 0.25f);
    static std::string GetRightIconedValue(std::string_view value, std::string_view iconName, float verticalOffset = 0.25f);
    static std::string GetRightIconedValue(int value, int iconIndex, float verticalOffset = 0.25f);
    static std::string GetRightIconedValue(int value, std::string_view iconName, float verticalOffset = 0.25f);

    // The colour as 8 hexadecimal digits, RRGGBBAA.
    static std::string Hex(const tf::Color& color);

private:
    static std::string Wrap(std::string_view tag, std::string_view text);
};

}  // namespace MorvalenTools::Menus::Utils
