/*
 * Collects key/value writes and commits them to the prefs table, one SQLite transaction per batch.
 * hand() merges values into pending_ under mutex_; commitPending() later moves them out, runs
 * commit() with the mutex released and records the outcome that flush(), busy() and takeFailure()
 * read. A batch that fails goes back into pending_, and stalled_ then keeps the writer thread from
 * retrying until the next save, flush or shutdown. The second half exists twice: a page timer
 * drives the commits under Emscripten, a thread running run() does elsewhere.
 */
#include "platform/store/store_writer.h"

#include <sqlite3.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/eventloop.h>
#endif

#include "platform/store/stored_type.h"

namespace engine {

// commit() stores v.index() as the row's type: 0 for int, 1 for float, 2 for string. Reordering
// the variant would change what rows already on disk mean.
static_assert(std::variant_size_v<StoreValue> == 3 && kString == 2,
              "the type column is the value's index in StoreValue");

bool StoreWriter::onWriter() const {
#ifdef __EMSCRIPTEN__
    return owner_.current();  // a page's timer commits on its one thread
#else
    return std::this_thread::get_id() == thread_.get_id();
#endif
}

// Touches only db_ and the caller's own batch, so it needs no mutex. On failure it leaves no
// transaction open, and the batch is unchanged so it can be queued again.
bool StoreWriter::commit(StoreBatch& batch, std::string& error) {
    ENGINE_ASSERT_THREAD(onWriter(), "the store writer's thread");
    auto exec = [&](const char* sql) {
        return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    // IMMEDIATE takes the write lock at once, so a database locked by another connection fails
    // here, before any row is written.
    if (!exec("BEGIN IMMEDIATE")) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    // Stays null if the prepare fails; the loop is then skipped and finalizing null does nothing.
    sqlite3_stmt* put = nullptr;
    bool ok =
        sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?, ?, ?)",
                           -1, &put, nullptr) == SQLITE_OK;
    for (auto it = batch.begin(); ok && it != batch.end(); ++it) {
        const StoreValue& v = it->second;
        sqlite3_bind_text(put, 1, it->first.c_str(), static_cast<int>(it->first.size()),
                          SQLITE_TRANSIENT);
        sqlite3_bind_int(put, 2, static_cast<int>(v.index()));
        if (const int* i = std::get_if<int>(&v))
            sqlite3_bind_int64(put, 3, *i);
        else if (const float* f = std::get_if<float>(&v))
            sqlite3_bind_double(put, 3, *f);
        else {
            const std::string& s = std::get<std::string>(v);
            sqlite3_bind_text(put, 3, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
        // An INSERT returns no rows, so success is SQLITE_DONE. The reset lets the next entry bind
        // and run the same statement.
        ok = sqlite3_step(put) == SQLITE_DONE;
        sqlite3_reset(put);
    }
    sqlite3_finalize(put);
    if (ok) ok = exec("COMMIT");
    if (!ok) {
        // Read before the ROLLBACK, whose own result would replace the message. Without the
        // rollback a failed COMMIT could leave the transaction open, and the next BEGIN would
        // fail.
        error = sqlite3_errmsg(db_);
        exec("ROLLBACK");
        return false;
    }
#ifdef __EMSCRIPTEN__
    // A page's files live in memory: this copies the store's folder to the browser's storage in
    // one transaction (web_saves.js), so the batch lands there whole or not at all.
    EM_ASM(if (Module['persistSaves']) Module['persistSaves'](););
#endif
    return true;
}

// Enter with the lock held; it is held again on return, but released during the disk work so
// hand() never waits for an fsync. If "a" = 1 fails while "a" = 2 is handed over, try_emplace
// keeps the 2.
void StoreWriter::commitPending(std::unique_lock<std::mutex>& lock) {
    StoreBatch batch;
    batch.swap(pending_);
    committing_ = true;
    ++attemptsStarted_;
    const uint64_t attempt = attemptsStarted_;
    lock.unlock();
    std::string error;
    const bool ok = commit(batch, error);
    lock.lock();
    committing_ = false;
    attemptsFinished_ = attempt;
    lastOk_ = ok;
    if (ok) {
        ++commits_;
    } else {
        // Saves handed over meanwhile are newer: they keep their values.
        for (auto& [key, value] : batch) pending_.try_emplace(key, std::move(value));
        stalled_ = true;
        failure_ = error;
    }
    done_.notify_all();
}

bool StoreWriter::busy() const {
    std::lock_guard lock(mutex_);
    // During a commit the batch is out of pending_, so committing_ has to cover that stretch.
    return !pending_.empty() || committing_;
}

std::optional<std::string> StoreWriter::takeFailure() {
    std::lock_guard lock(mutex_);
    std::optional<std::string> f;
    // The swap empties failure_, so each failure is reported once; a newer one replaces one not
    // yet taken.
    f.swap(failure_);
    return f;
}

uint64_t StoreWriter::commits() const {
    std::lock_guard lock(mutex_);
    return commits_;
}

uint64_t StoreWriter::commitsWaitedFor() const {
    std::lock_guard lock(mutex_);
    return waited_;
}

#ifdef __EMSCRIPTEN__

StoreWriter::StoreWriter(sqlite3* db) : db_(db) {}

StoreWriter::~StoreWriter() {
    // Also clears the timer, which holds a raw pointer to this object.
    flush();
}

void StoreWriter::hand(StoreBatch batch) {
    ENGINE_ASSERT_THREAD(owner_.current(), "the main thread");
    std::unique_lock lock(mutex_);
    for (auto& [key, value] : batch) pending_.insert_or_assign(key, std::move(value));
    stalled_ = false;
    // The first save starts the timer and later ones join it: saves at 0 and 60 ms both commit at
    // about 100 ms.
    if (!timer_)
        timer_ = emscripten_set_timeout(&StoreWriter::onTimer,
                                        static_cast<double>(kBatchWindow.count()), this);
}

void StoreWriter::onTimer(void* self) {
    auto* w = static_cast<StoreWriter*>(self);
    std::unique_lock lock(w->mutex_);
    // Cleared first, so that the next hand() can start a new timer.
    w->timer_ = 0;
    if (!w->pending_.empty()) w->commitPending(lock);
}

bool StoreWriter::flush() {
    ENGINE_ASSERT_THREAD(owner_.current(), "the main thread");
    std::unique_lock lock(mutex_);
    if (timer_) emscripten_clear_timeout(timer_);
    timer_ = 0;
    if (pending_.empty()) return lastOk_;
    ++waited_;
    commitPending(lock);
    return pending_.empty();
}

#else

StoreWriter::StoreWriter(sqlite3* db) : db_(db), thread_([this] { run(); }) {}

StoreWriter::~StoreWriter() {
    {
        // Set under the mutex, so run() cannot miss it between testing its condition and going to
        // sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void StoreWriter::hand(StoreBatch batch) {
    ENGINE_ASSERT_THREAD(owner_.current(), "the main thread");
    {
        std::lock_guard lock(mutex_);
        // The window counts from the first waiting save, so a steady stream cannot put the commit
        // off: saves at 0, 60 and 90 ms go at about 100 ms.
        if (pending_.empty()) pendingSince_ = std::chrono::steady_clock::now();
        for (auto& [key, value] : batch) pending_.insert_or_assign(key, std::move(value));
        stalled_ = false;
    }
    wake_.notify_one();
}

bool StoreWriter::flush() {
    ENGINE_ASSERT_THREAD(owner_.current(), "the main thread");
    std::unique_lock lock(mutex_);
    if (pending_.empty() && !committing_) return lastOk_;
    ++waited_;
    // One attempt that starts after this call covers everything handed over before it.
    const uint64_t needed = attemptsStarted_ + 1;
    // Makes run() skip the batch window and retry even a stalled batch. If attempt 4 is under way,
    // needed is 5, because attempt 4 took its values before this call; the wait ends sooner if 4
    // succeeds and nothing else is pending.
    flushing_ = true;
    stalled_ = false;
    wake_.notify_one();
    done_.wait(lock,
               [&] { return !committing_ && (pending_.empty() || attemptsFinished_ >= needed); });
    flushing_ = false;
    return pending_.empty();
}

void StoreWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock,
                   [this] { return stopping_ || (!pending_.empty() && (flushing_ || !stalled_)); });
        if (pending_.empty()) {
            if (stopping_) break;
            continue;
        }
        // Saves that come close together go to disk together: a grenade's kills, a purchase and
        // the screen's settings.
        if (!flushing_ && !stopping_ && !stalled_)
            wake_.wait_until(lock, pendingSince_ + kBatchWindow,
                             [this] { return stopping_ || flushing_; });
        if (stalled_ && !flushing_ && !stopping_) continue;
        // Saves that arrive during the commit are not lost: the wait at the top tests its
        // condition before sleeping.
        commitPending(lock);
        // Stopping commits what is left, and tries a store that cannot be written only once.
        if (stopping_ && (pending_.empty() || !lastOk_)) break;
    }
}

#endif

}  // namespace engine
