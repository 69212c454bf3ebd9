#pragma once
// The preference store: typed int, float and string values by key, kept in an SQLite file.
// Writes are visible at once; save() makes every write so far durable in one transaction (WAL
// journal, synchronous FULL), so a crash or a kill keeps exactly the last completed save.
// A damaged file is set aside under another name and the game starts on an empty store; so is a
// database of another program. Ours is known by SQLite's application id (the header's
// application_id field, "MSPR"), stamped on every store it writes; a store from before the
// stamp is known by having exactly our table. A file that cannot be written is still read, logs
// one warning, and the game goes on with its values in memory.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;

namespace engine {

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
    bool save();
    // Every stored value, in key order (a recorded session starts from them).
    using Stored = std::variant<int, float, std::string>;
    void forEach(const std::function<void(const std::string& key, const Stored& value)>& f) const {
        for (const auto& [key, value] : values_) f(key, value);
    }

    const std::string& path() const { return path_; }
    bool writable() const { return writable_; }
    bool hasUnsavedChanges() const { return !dirty_.empty(); }

    // Told of every write that changes a value, with its key, right after it (on the main thread:
    // the store is the main thread's), in the order the watchers came. For displays that follow a
    // stored value (PrefWatch) instead of reading it every frame. A watcher may write the store
    // but must not add or remove watchers.
    using Watcher = std::function<void(std::string_view key)>;
    uint64_t addWatcher(Watcher watcher);
    void removeWatcher(uint64_t id);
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
    void close();
    void setAside(const std::string& why, const char* suffix);
    void warnOnce(const std::string& text);
    void set(std::string_view key, Value value);

    std::string path_;
    sqlite3* db_ = nullptr;
    bool writable_ = false;
    bool warned_ = false;
    std::string setAside_;
    std::map<std::string, Value, std::less<>> values_;
    std::set<std::string, std::less<>> dirty_;
    std::vector<std::pair<uint64_t, Watcher>> watchers_;
    uint64_t nextWatcher_ = 1;
};

}  // namespace engine
