// SerializedDate: a local date and time kept as text in the device culture's general format (short date,
// then long time: "12/22/2024 22:33:05" where the device has no culture of its own), because save files
// hold no date values.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

class SerializedDate {
public:
    using DateTime = std::chrono::system_clock::time_point;

    std::string sDate;

    void Set(DateTime date);
    // The stored date; when the text cannot be read, logs "cant parse " with it and returns now.
    DateTime Get() const;

    // The device culture's text for a date (to the second), and back; nothing when the text does not read.
    static std::string Format(DateTime date);
    static std::optional<DateTime> Parse(std::string_view text);

    template <class V>
    void Fields(V& v) {
        v("sDate", sDate);
    }

    friend bool operator==(const SerializedDate&, const SerializedDate&) = default;
};
