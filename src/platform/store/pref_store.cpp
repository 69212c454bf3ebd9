#include "platform/store/pref_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>

#include "platform/core/file_read.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/store/store_writer.h"
#include "platform/store/stored_type.h"

namespace engine {
namespace {

// The low byte of an extended SQLite code is its primary code, so variants of one error count
// alike: 267 & 0xff is 11, SQLITE_CORRUPT.
bool isDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

// UTC time as eight digits, a dash and six digits, so names made from it sort by age. Two calls
// within one second give the same text, which setAside() has to allow for.
std::string timestamp() {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

}  // namespace

PrefStore::PrefStore(std::string path) : path_(std::move(path)) {
    if (path_.empty()) return;  // memory only, quietly
    // A folder, a pipe or a device in the store's place: SQLite would block for good opening a
    // pipe. Nothing there is ours to set aside or write over; the game plays on in memory.
    if (const std::optional<FileReadError> problem = fileProblem(path_);
        problem && problem->why != FileReadError::Why::Missing) {
        warnOnce("preference store '" + path_ + "' " + problem->problem +
                 ": playing on in memory, nothing is saved");
        path_.clear();
        return;
    }
    if (!lock()) {
        // Two games writing one store lose each other's updates (each keeps its own values and the
        // last save wins): the second one reads what was saved and keeps its changes to itself.
        if (open(Mode::Read) != OpenResult::Ok) {
            close();
            values_.clear();
        }
        close();
        writable_ = false;
        warnOnce("preference store '" + path_ +
                 "' is in use by another instance of the game: this one plays on a copy in "
                 "memory and saves nothing");
        return;
    }
    OpenResult result = open(Mode::Write);
    if (result == OpenResult::Damaged || result == OpenResult::Foreign) {
        setAside(
            result == OpenResult::Foreign ? "is not a preference store of this game" : "is damaged",
            result == OpenResult::Foreign ? ".not-ours-" : ".damaged-");
        result = open(Mode::Write);
    }
    if (result == OpenResult::Unwritable) {
        // Read what was saved even where nothing can be written (a read-only folder or file): the
        // progress shown must be the saved one. A read-only folder leaves SQLite no room for the
        // WAL's shared-memory file, so the second try reads the file as it stands.
        const bool exists = std::filesystem::exists(path_);
        if (exists &&
            (open(Mode::Read) == OpenResult::Ok || open(Mode::ReadImmutable) == OpenResult::Ok)) {
            warnOnce("preference store '" + path_ +
                     "' is read-only: saved progress is read, but saving is off for this run");
        } else {
            close();
            warnOnce("preference store '" + path_ +
                     "' cannot be opened or written; changes last for this run only");
        }
    }
}

PrefStore::~PrefStore() {
    // What was handed over lands first; writes no save took stay unsaved, as after a crash.
    if (writer_) {
        writer_->flush();
        reportWriterFailure();
    }
    close();
    if (lockFd_ >= 0) ::close(lockFd_);  // the lock goes with it
}

void PrefStore::close() {
    writer_.reset();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

bool PrefStore::lock() {
    // An advisory lock on a file of its own beside the store: SQLite's locks on the store itself
    // let any number of connections in, and flock() is held per open file, so a second store
    // object in the same process is kept out too. Where no lock file can be made (a read-only
    // folder, a missing one) nothing can be written either, and the open that follows says so.
    const std::string lockPath = path_ + ".lock";
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool taken = errno == EWOULDBLOCK;
        ::close(fd);
        return !taken;
    }
    lockFd_ = fd;
    return true;
}

// One flag serves every warning passed here, so after a read-only open a later failing save() is
// silent and tells the caller only by returning false.
void PrefStore::warnOnce(const std::string& text) {
    if (warned_) return;
    warned_ = true;
    Log::warning(text);
}

namespace {

// "file:" URI of a path, for opening with URI parameters.
std::string fileUri(const std::string& path) {
    std::string out = "file:";
    const char* hex = "0123456789ABCDEF";
    // Bytes other than the unreserved ones and '/' are percent-encoded, or a '?' or '#' in a
    // folder name would end the path early. A space, 0x20, becomes "%20". The unsigned type
    // matters: std::isalnum is undefined for negative values, which UTF-8 bytes can be as plain
    // char.
    for (unsigned char ch : path) {
        if (std::isalnum(ch) || ch == '/' || ch == '-' || ch == '_' || ch == '.' || ch == '~') {
            out += static_cast<char>(ch);
        } else {
            out += '%';
            out += hex[ch >> 4];
            out += hex[ch & 15];
        }
    }
    return out;
}

}  // namespace

PrefStore::OpenResult PrefStore::open(Mode mode) {
    close();
    values_.clear();
    const bool readOnly = mode != Mode::Write;
    int flags = readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    std::string name = path_;
    if (mode == Mode::ReadImmutable) {
        flags |= SQLITE_OPEN_URI;
        name = fileUri(path_) + "?immutable=1";
    }
    int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        close();
        return OpenResult::Unwritable;
    }
    sqlite3_busy_timeout(db_, 2000);
    auto exec = [&](const char* sql) {
        rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
        return rc == SQLITE_OK;
    };
    auto fail = [&]() {
        const OpenResult r = isDamage(rc) ? OpenResult::Damaged : OpenResult::Unwritable;
        close();
        return r;
    };
    // Nothing is written before the file is known to be sound and ours: another program's
    // database is set aside untouched, not switched to our journal or given our table.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return fail();
    rc = sqlite3_step(check);
    const bool healthy =
        rc == SQLITE_ROW &&
        std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    if (!healthy) {
        if (rc == SQLITE_ROW) rc = SQLITE_CORRUPT;
        return fail();
    }
    const Identity identity = identify();
    switch (identity) {
        case Identity::Ours:
        case Identity::Empty:
            break;
        case Identity::Foreign:
            close();
            return OpenResult::Foreign;
        case Identity::Unreadable:
            rc = sqlite3_errcode(db_);
            return fail();
    }
    if (!readOnly) {
        // The journal mode persists in the file; synchronous is per connection, so set it on every
        // open.
        if (!exec("PRAGMA journal_mode=WAL") || !exec("PRAGMA synchronous=FULL")) return fail();
        if (!exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER "
                  "NOT NULL, value)"))
            return fail();
        const std::string stamp = "PRAGMA application_id=" + std::to_string(kApplicationId) +
                                  "; PRAGMA user_version=" + std::to_string(kSchemaVersion);
        if (!exec(stamp.c_str())) return fail();
    }

    sqlite3_stmt* read = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &read, nullptr);
    if (rc != SQLITE_OK) {
        // An empty database opened read-only has no table yet: nothing saved to read.
        if (readOnly && identity == Identity::Empty) {
            writable_ = false;
            return OpenResult::Ok;
        }
        return fail();
    }
    while ((rc = sqlite3_step(read)) == SQLITE_ROW) readRow(read);
    sqlite3_finalize(read);
    if (rc != SQLITE_DONE) {
        values_.clear();
        return fail();
    }
    writable_ = !readOnly;
    if (writable_) writer_ = std::make_unique<StoreWriter>(db_);
    return OpenResult::Ok;
}

void PrefStore::readRow(sqlite3_stmt* row) {
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    if (!keyText) return;
    const std::string key = keyText;
    const int storage = sqlite3_column_type(row, 2);
    const bool number = storage == SQLITE_INTEGER || storage == SQLITE_FLOAT;
    auto outOfRange = [&](const std::string& held, const std::string& readAs, const char* range) {
        Log::warning("preference store: key '" + key + "' holds " + held + ", outside " + range +
                     "; read as " + readAs);
    };
    switch (sqlite3_column_int(row, 1)) {
        case kInt: {
            // Sums on coins and levels are done in 32 bits: a wider value saturates rather than
            // coming back as whatever its low bits make (3000000000 read as -1294967296).
            constexpr int64_t lo = std::numeric_limits<int>::min();
            constexpr int64_t hi = std::numeric_limits<int>::max();
            const char* range = "the integers a key holds (-2147483648 to 2147483647)";
            if (storage == SQLITE_INTEGER) {
                const int64_t v = sqlite3_column_int64(row, 2);
                const int64_t kept = std::clamp(v, lo, hi);
                if (kept != v) outOfRange(std::to_string(v), std::to_string(kept), range);
                values_[key] = static_cast<int>(kept);
            } else if (storage == SQLITE_FLOAT) {
                const double v = sqlite3_column_double(row, 2);
                const int kept = v >= static_cast<double>(hi)   ? static_cast<int>(hi)
                                 : v <= static_cast<double>(lo) ? static_cast<int>(lo)
                                                                : static_cast<int>(std::trunc(v));
                if (v > static_cast<double>(hi) || v < static_cast<double>(lo))
                    outOfRange(shortestNumberText(v), std::to_string(kept), range);
                else if (static_cast<double>(kept) != v)
                    Log::warning("preference store: key '" + key + "' holds " +
                                 shortestNumberText(v) + ", not a whole number; read as " +
                                 std::to_string(kept));
                values_[key] = kept;
            } else {
                Log::warning("preference store: key '" + key +
                             "' is an integer key but holds no number; ignored");
            }
            break;
        }
        case kFloat: {
            if (!number) {
                Log::warning("preference store: key '" + key +
                             "' is a float key but holds no number; ignored");
                break;
            }
            const double v = sqlite3_column_double(row, 2);
            constexpr double top = std::numeric_limits<float>::max();
            const double kept = std::clamp(v, -top, top);
            if (kept != v)
                outOfRange(shortestNumberText(v), shortestNumberText(kept), "the range of a float");
            values_[key] = static_cast<float>(kept);
            break;
        }
        case kString: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
            values_[key] = std::string(text ? text : "");
            break;
        }
        default:
            Log::warning("preference store: key '" + key + "' has an unknown type; ignored");
    }
}

// Cheapest evidence first: our id settles it, another non-zero id means foreign, and an id of 0
// leaves the contents to decide. A new file has id 0 and no schema objects, hence Empty.
PrefStore::Identity PrefStore::identify() {
    // Reads the first column of the first row as an integer. On an error or without a row it
    // returns false and leaves out unchanged.
    auto single = [&](const char* sql, int64_t& out) {
        sqlite3_stmt* st = nullptr;
        bool ok = sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) == SQLITE_OK &&
                  sqlite3_step(st) == SQLITE_ROW;
        if (ok) out = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        return ok;
    };
    int64_t appId = 0, objects = 0, ourObjects = 0;
    if (!single("PRAGMA application_id", appId)) return Identity::Unreadable;
    if (appId == kApplicationId) return Identity::Ours;
    if (appId != 0) return Identity::Foreign;
    if (!single("SELECT count(*) FROM sqlite_schema", objects)) return Identity::Unreadable;
    if (objects == 0) return Identity::Empty;
    // Stores saved before the application id was stamped: exactly our table and its key index,
    // with our columns.
    if (!single("SELECT count(*) FROM sqlite_schema WHERE (type = 'table' AND name = 'prefs') OR "
                "(type = 'index' AND name = 'sqlite_autoindex_prefs_1')",
                ourObjects))
        return Identity::Unreadable;
    int64_t columns = 0;
    if (!single("SELECT count(*) FROM pragma_table_info('prefs') WHERE name IN ('key', 'type', "
                "'value')",
                columns))
        return Identity::Unreadable;
    int64_t allColumns = 0;
    if (!single("SELECT count(*) FROM pragma_table_info('prefs')", allColumns))
        return Identity::Unreadable;
    // An unstamped store of ours gives 2, 2, 3 and 3. One more table or index makes objects 3, and
    // an extra column makes allColumns 4; either way the file counts as foreign.
    return objects == ourObjects && ourObjects == 2 && columns == 3 && allColumns == 3
               ? Identity::Ours
               : Identity::Foreign;
}

// Closes the connection before renaming the file under it. setAside_ is set only once the move has
// worked, so an empty setAsidePath() can also mean that the move failed.
void PrefStore::setAside(const std::string& why, const char* suffix) {
    close();
    std::string target = path_ + suffix + timestamp();
    // A name already taken gets "-2", then "-3" and so on, so an earlier file set aside is not
    // overwritten.
    for (int n = 2; std::filesystem::exists(target); ++n)
        target = path_ + suffix + timestamp() + "-" + std::to_string(n);
    std::error_code ec;
    std::filesystem::rename(path_, target, ec);
    if (ec) {
        Log::error("preference store '" + path_ + "' " + why + " and could not be moved aside (" +
                   ec.message() + "); starting with an empty store in memory");
        return;
    }
    // The write-ahead log may hold commits that are not yet in the main file, so it goes along
    // under the matching name. Left behind, it would lie beside the new database at path_.
    for (const char* sidecar : {"-wal", "-shm"})
        if (std::filesystem::exists(path_ + sidecar))
            std::filesystem::rename(path_ + sidecar, target + sidecar, ec);
    setAside_ = target;
    Log::error("preference store '" + path_ + "' " + why + "; kept it as '" + target +
               "' and started with an empty store");
}

int PrefStore::getInt(std::string_view key, int fallback) const {
    ENGINE_ASSERT_THREAD(owner_.current(), "the main thread");
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : fallback;
}

float PrefStore::getFloat(std::string_view key, float fallback) const {
    ENGINE_ASSERT_THREAD(owner_.current(), "the main thread");
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : fallback;
}

std::string PrefStore::getString(std::string_view key, std::string_view fallback) const {
    ENGINE_ASSERT_THREAD(owner_.current(), "the main thread");
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(fallback);
}

bool PrefStore::hasKey(std::string_view key) const {
    ENGINE_ASSERT_THREAD(owner_.current(), "the main thread");
    return values_.find(key) != values_.end();
}

void PrefStore::set(std::string_view key, Value value) {
    ENGINE_ASSERT_THREAD(owner_.current(), "the main thread");
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else {
        // Writing what is already there changes nothing to save: screens that write a setting
        // every frame and save cost no disk work while the value stays.
        if (it->second == value) return;
        it->second = std::move(value);
    }
    dirty_.emplace(key);
    for (size_t i = 0; i < watchers_.size(); ++i) watchers_[i].second(key);
}

uint64_t PrefStore::addWatcher(Watcher watcher) {
    ENGINE_ASSERT_THREAD(owner_.current(), "the main thread");
    watchers_.emplace_back(nextWatcher_, std::move(watcher));
    return nextWatcher_++;
}

void PrefStore::removeWatcher(uint64_t id) {
    ENGINE_ASSERT_THREAD(owner_.current(), "the main thread");
    std::erase_if(watchers_, [id](const auto& w) { return w.first == id; });
}

void PrefStore::setInt(std::string_view key, int value) {
    set(key, value);
}
void PrefStore::setFloat(std::string_view key, float value) {
    set(key, value);
}
void PrefStore::setString(std::string_view key, std::string_view value) {
    set(key, std::string(value));
}

void PrefStore::reportWriterFailure() {
    if (!writer_) return;
    if (std::optional<std::string> why = writer_->takeFailure())
        warnOnce("preference store '" + path_ + "' could not be saved (" + *why +
                 "); changes are kept for this run");
}

bool PrefStore::save() {
    ENGINE_ASSERT_THREAD(owner_.current(), "the main thread");
    reportWriterFailure();
    if (dirty_.empty()) return true;
    if (!writer_) {
        if (!path_.empty())
            warnOnce("preference store '" + path_ +
                     "' cannot be written; changes last for this run only");
        if (path_.empty()) dirty_.clear();
        return path_.empty();
    }
    // What the store holds now, for the keys written since the last save: a later write does not
    // reach this batch, whenever it is committed.
    StoreBatch batch;
    for (const std::string& key : dirty_) batch.emplace(key, values_.at(key));
    dirty_.clear();
    writer_->hand(std::move(batch));
    return true;
}

bool PrefStore::flush() {
    const bool handed = save();
    if (!writer_) return handed;
    const bool landed = writer_->flush();
    reportWriterFailure();
    return landed;
}

PrefStore::Commits PrefStore::commits() const {
    if (!writer_) return {};
    return {writer_->commits(), writer_->commitsWaitedFor()};
}

}  // namespace engine
