#include "platform/store/pref_store.h"

#include <sqlite3.h>

#include <cctype>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>

#include "platform/core/log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {
namespace {

enum StoredType { kInt = 0, kFloat = 1, kString = 2 };

bool isDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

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
    close();
}

void PrefStore::close() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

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
    while ((rc = sqlite3_step(read)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(read, 0));
        if (!key) continue;
        switch (sqlite3_column_int(read, 1)) {
            case kInt:
                values_[key] = static_cast<int>(sqlite3_column_int64(read, 2));
                break;
            case kFloat:
                values_[key] = static_cast<float>(sqlite3_column_double(read, 2));
                break;
            case kString: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(read, 2));
                values_[key] = std::string(text ? text : "");
                break;
            }
            default:
                Log::warning(std::string("preference store: key '") + key +
                             "' has an unknown type; ignored");
        }
    }
    sqlite3_finalize(read);
    if (rc != SQLITE_DONE) {
        values_.clear();
        return fail();
    }
    writable_ = !readOnly;
    return OpenResult::Ok;
}

PrefStore::Identity PrefStore::identify() {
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
    return objects == ourObjects && ourObjects == 2 && columns == 3 && allColumns == 3
               ? Identity::Ours
               : Identity::Foreign;
}

void PrefStore::setAside(const std::string& why, const char* suffix) {
    close();
    std::string target = path_ + suffix + timestamp();
    for (int n = 2; std::filesystem::exists(target); ++n)
        target = path_ + suffix + timestamp() + "-" + std::to_string(n);
    std::error_code ec;
    std::filesystem::rename(path_, target, ec);
    if (ec) {
        Log::error("preference store '" + path_ + "' " + why + " and could not be moved aside (" +
                   ec.message() + "); starting with an empty store in memory");
        return;
    }
    for (const char* sidecar : {"-wal", "-shm"})
        if (std::filesystem::exists(path_ + sidecar))
            std::filesystem::rename(path_ + sidecar, target + sidecar, ec);
    setAside_ = target;
    Log::error("preference store '" + path_ + "' " + why + "; kept it as '" + target +
               "' and started with an empty store");
}

int PrefStore::getInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : fallback;
}

float PrefStore::getFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : fallback;
}

std::string PrefStore::getString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(fallback);
}

bool PrefStore::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void PrefStore::set(std::string_view key, Value value) {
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
    watchers_.emplace_back(nextWatcher_, std::move(watcher));
    return nextWatcher_++;
}

void PrefStore::removeWatcher(uint64_t id) {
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

bool PrefStore::save() {
    if (dirty_.empty()) return true;
    if (!db_ || !writable_) {
        if (!path_.empty())
            warnOnce("preference store '" + path_ +
                     "' cannot be written; changes last for this run only");
        if (path_.empty()) dirty_.clear();
        return path_.empty();
    }
    auto exec = [&](const char* sql) {
        return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    if (!exec("BEGIN IMMEDIATE")) {
        warnOnce("preference store '" + path_ + "' could not be saved: " + sqlite3_errmsg(db_));
        return false;
    }
    sqlite3_stmt* put = nullptr;
    bool ok =
        sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?, ?, ?)",
                           -1, &put, nullptr) == SQLITE_OK;
    for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
        const Value& v = values_.at(*it);
        sqlite3_bind_text(put, 1, it->c_str(), static_cast<int>(it->size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(put, 2, static_cast<int>(v.index()));
        if (const int* i = std::get_if<int>(&v))
            sqlite3_bind_int64(put, 3, *i);
        else if (const float* f = std::get_if<float>(&v))
            sqlite3_bind_double(put, 3, *f);
        else {
            const std::string& s = std::get<std::string>(v);
            sqlite3_bind_text(put, 3, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
        ok = sqlite3_step(put) == SQLITE_DONE;
        sqlite3_reset(put);
    }
    sqlite3_finalize(put);
    if (ok) ok = exec("COMMIT");
    if (!ok) {
        const std::string reason = sqlite3_errmsg(db_);
        exec("ROLLBACK");
        warnOnce("preference store '" + path_ + "' could not be saved (" + reason +
                 "); changes are kept for this run");
        return false;
    }
    dirty_.clear();
#ifdef __EMSCRIPTEN__
    // A page's files live in memory: this copies the store's folder to the browser's storage in
    // one transaction (web_saves.js), so the save lands there whole or not at all.
    EM_ASM(if (Module['persistSaves']) Module['persistSaves'](););
#endif
    return true;
}

}  // namespace engine
