#include "_Game/saves/SerializedDate.h"

#include "engine/core/Log.h"

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <locale.h>
#include <time.h>

namespace {

// The general date-and-time pattern of a device without a culture of its own: month/day/year with four
// digits, 24-hour time.
constexpr const char* kInvariantPattern = "%m/%d/%Y %H:%M:%S";

struct Culture {
    locale_t locale = static_cast<locale_t>(nullptr);  // null: the invariant pattern
    const char* pattern = kInvariantPattern;
};

// The device's culture for dates, read once: the LC_ALL, LC_TIME or LANG setting of the process.
const Culture& DeviceCulture() {
    static const Culture culture = [] {
        Culture c;
        const char* name = nullptr;
        for (const char* var : {"LC_ALL", "LC_TIME", "LANG"}) {
            const char* value = std::getenv(var);
            if (value && *value) {
                name = value;
                break;
            }
        }
        std::string_view n = name ? name : "";
        if (n.empty() || n == "C" || n == "POSIX" || n.substr(0, 2) == "C.") return c;
        if (locale_t loc = newlocale(LC_TIME_MASK, name, static_cast<locale_t>(nullptr))) {
            c.locale = loc;
            c.pattern = "%x %X";  // the culture's short date and long time
        }
        return c;
    }();
    return culture;
}

// Runs f with the culture's rules for dates on this thread.
template <class F>
auto WithCulture(const Culture& c, F f) {
    if (!c.locale) return f();
    locale_t previous = uselocale(c.locale);
    auto result = f();
    uselocale(previous);
    return result;
}

}  // namespace

std::string SerializedDate::Format(DateTime date) {
    std::time_t t = std::chrono::system_clock::to_time_t(date);
    std::tm local{};
    localtime_r(&t, &local);
    const Culture& c = DeviceCulture();
    char buffer[128];
    std::size_t n = WithCulture(c, [&] { return std::strftime(buffer, sizeof buffer, c.pattern, &local); });
    return std::string(buffer, n);
}

std::optional<SerializedDate::DateTime> SerializedDate::Parse(std::string_view text) {
    const std::string s(text);
    const Culture& c = DeviceCulture();
    std::tm local{};
    const char* end = WithCulture(c, [&] { return strptime(s.c_str(), c.pattern, &local); });
    if (!end) return std::nullopt;
    while (*end == ' ') ++end;
    if (end != s.c_str() + s.size()) return std::nullopt;  // trailing text, or a NUL inside
    local.tm_isdst = -1;
    std::time_t t = std::mktime(&local);
    if (t == static_cast<std::time_t>(-1)) return std::nullopt;
    return std::chrono::system_clock::from_time_t(t);
}

void SerializedDate::Set(DateTime date) { sDate = Format(date); }

SerializedDate::DateTime SerializedDate::Get() const {
    if (auto date = Parse(sDate)) return *date;
    tf::Log::Errorf("cant parse {}", sDate);
    return std::chrono::system_clock::now();
}
