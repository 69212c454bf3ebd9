#pragma once
// Engine log. Every line goes to the sinks installed: stderr unless echo is off, the log's own
// ring of the latest lines, and whatever captures a reader installed (a test, the scenario
// runner). Nothing keeps every line unless someone installed a capture to read them, so a game
// that plays for hours holds a few hundred lines, not all it ever wrote.
//
// Any thread may write: lines from the ad networks' workers land in every sink whole, in the
// order the lines were written. A capture is read on the thread that made it; lines that other
// threads wrote reach it the next time that thread reads or writes.
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/thread_contract.h"

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// Where lines go. write() runs under the log's lock, whichever thread wrote the line, so a sink
// sees one line at a time and must not write to the log itself.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(LogLevel level, std::string_view text) = 0;
};

// Keeps lines for a reader: every line since the last clear, or with a limit only the latest.
class LogCapture : public LogSink {
public:
    explicit LogCapture(size_t limit = 0);  // 0: no limit

    // The reader's thread only (the one that made the capture).
    const std::deque<LogLine>& lines();
    void clear();
    bool contains(std::string_view text);
    int count(std::string_view text);

    void write(LogLevel level, std::string_view text) override;

private:
    void takeArrivals();
    void keep(LogLine line);

    size_t limit_;
    ThreadOwner reader_;
    std::deque<LogLine> lines_;  // touched on the reader's thread only
    std::mutex arrivalsMutex_;
    std::vector<LogLine> arrivals_;  // written on other threads, not yet taken
};

class Log {
public:
    static void info(std::string_view text);
    static void warning(std::string_view text);
    static void error(std::string_view text);
    static void write(LogLevel level, std::string_view text);

    // A sink gets every line written between its add and its remove. Captures installed later
    // are read first by the lookups below.
    static void addSink(LogSink& sink);
    static void removeSink(LogSink& sink);

    // Lookups for tests and the scenario runner: through the capture installed last, or, when
    // none is, the ring of the latest kRecentLines lines.
    static constexpr size_t kRecentLines = 256;
    static const std::deque<LogLine>& lines();
    static void clear();
    static bool contains(std::string_view text);
    static int count(std::string_view text);
    // Lines are echoed to stderr unless quiet (benchmarks and large tests switch it off).
    static void setEcho(bool echo);
};

// A capture installed for its lifetime, and read through Log's lookups meanwhile.
class ScopedLogCapture : public LogCapture {
public:
    explicit ScopedLogCapture(size_t limit = 0) : LogCapture(limit) { Log::addSink(*this); }
    ~ScopedLogCapture() override { Log::removeSink(*this); }
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
};

}  // namespace engine
