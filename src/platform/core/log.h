#pragma once
// Engine log: every line goes to stderr and to an in-memory capture that tests and scenarios read.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void info(std::string_view text);
    static void warning(std::string_view text);
    static void error(std::string_view text);
    static void write(LogLevel level, std::string_view text);

    // The capture keeps every line since the last clear; tests look lines up by their exact text.
    static const std::vector<LogLine>& lines();
    static void clear();
    static bool contains(std::string_view text);
    static int count(std::string_view text);
    // Lines are echoed to stderr unless quiet (benchmarks and large tests switch it off).
    static void setEcho(bool echo);
};

}  // namespace engine
