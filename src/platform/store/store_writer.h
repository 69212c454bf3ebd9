#pragma once
// The store's writer: what save() hands over is committed to the SQLite file off the frame, in
// one transaction per batch, so no fsync runs on the main thread during play.
//
//   - A save hands over the values written since the one before; they wait at most kBatchWindow
//     for more to join them, then go to disk together. A batch lands whole or not at all, and each
//     one holds what the store held at some save, so a kill leaves the last batch that landed:
//     nothing torn, nothing never saved, and at most the saves of the last kBound lost.
//   - flush() hands over nothing new but waits until everything handed over is on disk (a
//     purchase, a paid reward, a normal exit, the game going to the background).
//   - A commit that fails keeps its batch for the next try (the next save or flush) and says why
//     through takeFailure(), for the main thread to log: the writer itself never logs.
//
// On a desktop the commits run on a thread of the writer's own. A web page has one thread: there
// a timer of the page's runs the commit between frames, and each landed batch is copied to the
// browser's storage (web_saves.js).
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>

#include "platform/core/thread_contract.h"

struct sqlite3;

namespace engine {

using StoreValue = std::variant<int, float, std::string>;
using StoreBatch = std::map<std::string, StoreValue, std::less<>>;

class StoreWriter {
public:
    // How long a batch waits for more saves, and the longest a handed-over save stays off disk
    // (the wait plus the commit's own time, fsync included, with room to spare).
    static constexpr std::chrono::milliseconds kBatchWindow{100};
    static constexpr std::chrono::milliseconds kBound{250};

    // `db` is open, ours and writable; the writer is its only user until it is destroyed.
    explicit StoreWriter(sqlite3* db);
    ~StoreWriter();  // commits what it holds, then stops
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    // Takes a batch of values to commit; later values of a key replace earlier ones not yet
    // committed.
    void hand(StoreBatch batch);
    // Returns once everything handed over has been tried; true when all of it is on disk.
    bool flush();
    // True while something handed over is not on disk yet.
    bool busy() const;
    // Why the last commit failed, once (empty when nothing failed since the last call).
    std::optional<std::string> takeFailure();

    // Transactions committed so far, and how many of them a caller waited for in flush().
    uint64_t commits() const;
    uint64_t commitsWaitedFor() const;

private:
    bool commit(StoreBatch& batch, std::string& error);  // on the writer's side, no lock held
    bool onWriter() const;
    void commitPending(std::unique_lock<std::mutex>& lock);
#ifdef __EMSCRIPTEN__
    static void onTimer(void* self);
    long timer_ = 0;
#else
    void run();
#endif

    sqlite3* db_;
    ThreadOwner owner_;  // the main thread, whose store hands the batches over
    mutable std::mutex mutex_;
    std::condition_variable wake_, done_;
    StoreBatch pending_;
    std::chrono::steady_clock::time_point pendingSince_;
    bool stalled_ = false;  // the pending batch failed once: it waits for the next save or flush
    bool committing_ = false;
#ifndef __EMSCRIPTEN__
    bool flushing_ = false;
    bool stopping_ = false;
#endif
    bool lastOk_ = true;
    uint64_t attemptsStarted_ = 0;
    uint64_t attemptsFinished_ = 0;
    std::optional<std::string> failure_;
    uint64_t commits_ = 0;
    uint64_t waited_ = 0;
#ifndef __EMSCRIPTEN__
    std::thread thread_;  // last: starts once everything above exists
#endif
};

}  // namespace engine
