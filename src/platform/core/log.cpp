/*
 * Appends each message with its level to one process-wide list and, while echo is on, prints it to
 * stderr with a prefix for warnings and errors. The level functions all go through write, and the
 * lookups scan the same list write fills, which grows until clear empties it.
 */
#include "platform/core/log.h"

#include <cstdio>

namespace engine {
namespace {
std::vector<LogLine>& capture() {
    static std::vector<LogLine> lines;
    return lines;
}
bool& echoEnabled() {
    static bool echo = true;
    return echo;
}
}  // namespace

void Log::info(std::string_view text) {
    write(LogLevel::Info, text);
}
void Log::warning(std::string_view text) {
    write(LogLevel::Warning, text);
}
void Log::error(std::string_view text) {
    write(LogLevel::Error, text);
}

void Log::write(LogLevel level, std::string_view text) {
    capture().push_back({level, std::string(text)});
    if (echoEnabled()) {
        const char* prefix = level == LogLevel::Error     ? "error: "
                             : level == LogLevel::Warning ? "warning: "
                                                          : "";
        // A string_view need not end in a zero byte, so its length is passed as the precision to
        // stop the read at its end.
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
    }
}

const std::vector<LogLine>& Log::lines() {
    return capture();
}
void Log::clear() {
    capture().clear();
}
void Log::setEcho(bool echo) {
    echoEnabled() = echo;
}

bool Log::contains(std::string_view text) {
    return count(text) > 0;
}

int Log::count(std::string_view text) {
    int n = 0;
    for (const LogLine& line : capture())
        if (line.text == text) ++n;
    return n;
}

}  // namespace engine
