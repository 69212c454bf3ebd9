/*
 * Swaps in a handler that appends each broken contract to one static list under a mutex, and puts
 * the previous handler back on destruction. Instances share that list and making one empties it,
 * so two alive at once would mix their records.
 */
#pragma once
// Records the thread contracts broken while it lives, instead of aborting: "World::createObject
// for the main thread".
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/thread_contract.h"

namespace test {

class ThreadViolations {
public:
    ThreadViolations() : before_(engine::setThreadViolationHandler(&record)) { seen().clear(); }
    ~ThreadViolations() { engine::setThreadViolationHandler(before_); }
    ThreadViolations(const ThreadViolations&) = delete;
    ThreadViolations& operator=(const ThreadViolations&) = delete;

    // Hands over the records so far and leaves the list empty, so a second call returns only later
    // ones.
    std::vector<std::string> take() {
        std::lock_guard lock(mutex());
        return std::exchange(seen(), {});
    }

private:
    static void record(const engine::ThreadViolation& v) {
        std::lock_guard lock(mutex());
        seen().push_back(std::string(v.function) + " for " + v.expected);
    }
    static std::vector<std::string>& seen() {
        static std::vector<std::string> all;
        return all;
    }
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    engine::ThreadViolationHandler before_;
};

}  // namespace test
