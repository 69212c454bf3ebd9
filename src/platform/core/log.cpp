#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

class StderrSink : public LogSink {
public:
    void write(LogLevel level, std::string_view text) override {
        // The web page sorts lines into the console's levels by these prefixes.
        const char* prefix = level == LogLevel::Error     ? "error: "
                             : level == LogLevel::Warning ? "warning: "
                                                          : "";
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
    }
};

struct LogState {
    std::mutex mutex;
    StderrSink stderrSink;
    LogCapture recent{Log::kRecentLines};
    std::vector<LogSink*> sinks{&stderrSink, &recent};
    std::vector<LogCapture*> captures;  // installed by readers, the last one read first
};

// Never destroyed, so a line written while the program's statics go (a worker's last words) still
// finds its sinks.
LogState& state() {
    static LogState* s = new LogState;
    return *s;
}
// Made before main, on the main thread: the ring's reader is the main thread, whichever thread
// writes the first line.
[[maybe_unused]] const LogState& gMadeEarly = state();

LogCapture& reading() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return s.captures.empty() ? s.recent : *s.captures.back();
}

}  // namespace

LogCapture::LogCapture(size_t limit) : limit_(limit) {}

void LogCapture::write(LogLevel level, std::string_view text) {
    LogLine line{level, std::string(text)};
    if (reader_.current()) {
        takeArrivals();  // they were written first
        keep(std::move(line));
        return;
    }
    std::lock_guard lock(arrivalsMutex_);
    arrivals_.push_back(std::move(line));
    // Bounded as the lines are, should the reader not come by for a long while.
    if (limit_ && arrivals_.size() > limit_) arrivals_.erase(arrivals_.begin());
}

void LogCapture::takeArrivals() {
    std::vector<LogLine> arrived;
    {
        std::lock_guard lock(arrivalsMutex_);
        if (arrivals_.empty()) return;
        arrived.swap(arrivals_);
    }
    for (LogLine& line : arrived) keep(std::move(line));
}

void LogCapture::keep(LogLine line) {
    lines_.push_back(std::move(line));
    if (limit_ && lines_.size() > limit_) lines_.pop_front();
}

const std::deque<LogLine>& LogCapture::lines() {
    ENGINE_ASSERT_THREAD(reader_.current(), "the thread that made the capture");
    takeArrivals();
    return lines_;
}

void LogCapture::clear() {
    ENGINE_ASSERT_THREAD(reader_.current(), "the thread that made the capture");
    takeArrivals();
    lines_.clear();
}

bool LogCapture::contains(std::string_view text) {
    return count(text) > 0;
}

int LogCapture::count(std::string_view text) {
    const auto& all = lines();
    return static_cast<int>(
        std::count_if(all.begin(), all.end(), [&](const LogLine& l) { return l.text == text; }));
}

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
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    for (LogSink* sink : s.sinks) sink->write(level, text);
}

void Log::addSink(LogSink& sink) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (std::find(s.sinks.begin(), s.sinks.end(), &sink) != s.sinks.end()) return;
    s.sinks.push_back(&sink);
    if (auto* capture = dynamic_cast<LogCapture*>(&sink)) s.captures.push_back(capture);
}

void Log::removeSink(LogSink& sink) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    std::erase(s.sinks, &sink);
    std::erase(s.captures, dynamic_cast<LogCapture*>(&sink));
}

void Log::setEcho(bool echo) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    const auto at = std::find(s.sinks.begin(), s.sinks.end(), &s.stderrSink);
    if (echo && at == s.sinks.end()) s.sinks.insert(s.sinks.begin(), &s.stderrSink);
    if (!echo && at != s.sinks.end()) s.sinks.erase(at);
}

const std::deque<LogLine>& Log::lines() {
    return reading().lines();
}
void Log::clear() {
    reading().clear();
}
bool Log::contains(std::string_view text) {
    return reading().contains(text);
}
int Log::count(std::string_view text) {
    return reading().count(text);
}

}  // namespace engine
