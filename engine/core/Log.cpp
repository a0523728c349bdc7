/*
 * Passes each message through Write(), which shortens oversized text, stores it in the live
 * captures and then prints it if the console is on. Captures enter a shared list on construction
 * and leave it on destruction. A silent capture also switches the shared console flag off, and the
 * destructor puts back the value it found, so nested captures should end in reverse order of
 * creation.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace tf {
namespace {
// Holds borrowed pointers: each capture removes its own before it dies.
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> captures;
    return captures;
}
bool g_console = true;
}  // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
    // A hostile value (a 10 MB file name) must not become a 10 MB line: keep both ends, where the
    // subject and the reason are.
    constexpr std::size_t kHead = 3000, kTail = 1000;
    // Declared outside the if because text may end up viewing it until the function returns.
    std::string cut;
    // The 64 spare bytes exceed the longest marker, so cutting always shortens. A text of 10000
    // bytes becomes 3000 + "...(6000 bytes cut)..." + 1000.
    if (text.size() > kHead + kTail + 64) {
        cut.reserve(kHead + kTail + 64);
        cut.append(text.substr(0, kHead));
        cut += "...(" + std::to_string(text.size() - kHead - kTail) + " bytes cut)...";
        cut.append(text.substr(text.size() - kTail));
        text = cut;
    }
    // Runs before the console test, so captures record even when printing is off.
    for (LogCapture* c : Captures()) c->entries_.push_back({level, std::string(text)});
    if (!g_console) return;
    FILE* out = level == LogLevel::Info ? stdout : stderr;
    // The view need not end in a null character, so the length is passed explicitly.
    std::fprintf(out, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
    if (level != LogLevel::Info) std::fflush(out);
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }
void Log::SetConsoleEnabled(bool enabled) { g_console = enabled; }

LogCapture::LogCapture(bool echoToConsole) : echo_(echoToConsole), previousConsole_(g_console) {
    Captures().push_back(this);
    if (!echo_) g_console = false;
}

LogCapture::~LogCapture() {
    auto& c = Captures();
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
    g_console = previousConsole_;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& e : entries_)
        if (e.level == level) out.push_back(e.text);
    return out;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const LogEntry& e) { return e.level == level && e.text == text; });
}

// The default empty fragment is found in every text, so Count(level) counts all entries of that
// level.
int LogCapture::Count(LogLevel level, std::string_view fragment) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
        return e.level == level && e.text.find(fragment) != std::string::npos;
    }));
}

}  // namespace tf
