// The engine's console log: three levels, one line per message.
// Tests install a LogCapture to assert on the exact texts written while it lives.
#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tf {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
    friend bool operator==(const LogEntry&, const LogEntry&) = default;
};

namespace Log {
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);

template <class... A>
void Infof(fmt::format_string<A...> f, A&&... a) { Info(fmt::format(f, std::forward<A>(a)...)); }
template <class... A>
void Warningf(fmt::format_string<A...> f, A&&... a) { Warning(fmt::format(f, std::forward<A>(a)...)); }
template <class... A>
void Errorf(fmt::format_string<A...> f, A&&... a) { Error(fmt::format(f, std::forward<A>(a)...)); }

// Console output can be silenced (benchmarks, soak runs); sinks still receive every line.
void SetConsoleEnabled(bool enabled);
const char* LevelName(LogLevel level);
}  // namespace Log

// Collects every line logged while it exists (nested captures each see every line).
class LogCapture {
public:
    explicit LogCapture(bool echoToConsole = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& entries() const { return entries_; }
    std::vector<std::string> Texts(LogLevel level) const;
    bool Contains(LogLevel level, std::string_view text) const;
    // Number of lines of that level whose text contains the fragment.
    int Count(LogLevel level, std::string_view fragment = {}) const;
    void Clear() { entries_.clear(); }

private:
    friend void Log::Write(LogLevel, std::string_view);
    std::vector<LogEntry> entries_;
    bool echo_;
    bool previousConsole_;
};

}  // namespace tf
