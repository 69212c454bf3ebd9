#pragma once
// The preference store: typed int, float and string values by key, kept in an SQLite file.
// Writes are visible at once. save() hands every write so far to the store's writer, which
// commits it off the frame within StoreWriter::kBound in one transaction (WAL journal,
// synchronous FULL): a crash or a kill keeps the last batch that landed, whole, and loses at most
// the saves of that bound. flush() also waits until they are on disk (a purchase, a paid reward,
// a normal exit, the game going to the background).
// One game at a time owns a store file: a second instance (or a second PrefStore in the same
// process) finds the advisory lock beside it taken, reads the saved progress and plays on that
// copy in memory, saving nothing, and says so.
// Integers beyond 32 bits and floats beyond a float's range, which only another program or a
// tampered file can leave, read as the nearest value a key can hold, with a warning naming the
// key; a value of no number type under a number key reads as absent.
// A damaged file is set aside under another name and the game starts on an empty store; so is a
// database of another program. Ours is known by SQLite's application id (the header's
// application_id field, "MSPR"), stamped on every store it writes; a store from before the
// stamp is known by having exactly our table. A file that cannot be written is still read, logs
// one warning, and the game goes on with its values in memory.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/thread_contract.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class StoreWriter;

class PrefStore {
public:
    // An empty path keeps the store in memory only (tests, benchmarks).
    explicit PrefStore(std::string path = "");
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    int getInt(std::string_view key, int fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0.0f) const;
    std::string getString(std::string_view key, std::string_view fallback = "") const;
    bool hasKey(std::string_view key) const;
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    // Hands every write so far to the writer; false when this store cannot save (the warning
    // says why, once). A commit that fails later is warned of at the next save or flush.
    bool save();
    // save(), then waits until everything handed over is on disk; true when it is.
    bool flush();
    // Every stored value, in key order (a recorded session starts from them).
    using Stored = std::variant<int, float, std::string>;
    void forEach(const std::function<void(const std::string& key, const Stored& value)>& f) const {
        for (const auto& [key, value] : values_) f(key, value);
    }

    const std::string& path() const { return path_; }
    bool writable() const { return writable_; }
    // Writes that no save has taken yet.
    bool hasUnsavedChanges() const { return !dirty_.empty(); }

    // Told of every write that changes a value, with its key, right after it (on the main thread:
    // the store is the main thread's), in the order the watchers came. For displays that follow a
    // stored value (PrefWatch) instead of reading it every frame. A watcher may write the store
    // but must not add or remove watchers.
    using Watcher = std::function<void(std::string_view key)>;
    uint64_t addWatcher(Watcher watcher);
    void removeWatcher(uint64_t id);
    // False when another game holds the store file: this one plays on a copy in memory.
    bool owner() const { return lockFd_ >= 0 || path_.empty(); }

    // Transactions the writer committed, and how many of them the caller's thread waited for (a
    // flush): each of those is an fsync the frame paid for.
    struct Commits {
        uint64_t total = 0;
        uint64_t waitedFor = 0;
    };
    Commits commits() const;
    // 'M' 'S' 'P' 'R' in the SQLite header; user_version is the layout of the prefs table.
    static constexpr int32_t kApplicationId = 0x4D535052;
    static constexpr int kSchemaVersion = 1;

    // Where a damaged file (or another program's) was moved, when that happened at open.
    const std::string& setAsidePath() const { return setAside_; }

private:
    using Value = std::variant<int, float, std::string>;
    enum class OpenResult { Ok, Damaged, Foreign, Unwritable };
    enum class Mode { Write, Read, ReadImmutable };
    enum class Identity { Ours, Empty, Foreign, Unreadable };

    OpenResult open(Mode mode);
    Identity identify();
    bool lock();
    void readRow(sqlite3_stmt* row);
    void reportWriterFailure();
    void close();
    void setAside(const std::string& why, const char* suffix);
    void warnOnce(const std::string& text);
    void set(std::string_view key, Value value);

    ThreadOwner owner_;  // the main thread: the store is the frame's, its writes visible at once
    std::string path_;
    sqlite3* db_ = nullptr;
    bool writable_ = false;
    bool warned_ = false;
    std::string setAside_;
    std::map<std::string, Value, std::less<>> values_;
    std::set<std::string, std::less<>> dirty_;
    std::vector<std::pair<uint64_t, Watcher>> watchers_;
    uint64_t nextWatcher_ = 1;
    int lockFd_ = -1;
    std::unique_ptr<StoreWriter> writer_;  // while the file is open and ours to write
};

}  // namespace engine
