// A preference store file from anywhere (damaged, another program's, ours): it opens, what it
// holds reads, and a save made on it is there when the store opens again.
//
// The first byte picks how the input is taken. Odd (the 'S' of "SQLite format 3" among them): the
// bytes of the file itself. Even: the rest is a recipe for a store of ours whose rows are tampered
// with, which random bytes would hardly ever make: each row a key, the type the row claims (int,
// float, string or one we never write) and a value stored as any of SQLite's kinds, of any size (an
// integer beyond 32 bits, a REAL of 1e300 or NaN, a text or blob of up to megabytes, NULL). What
// such a store holds must read as a value of the asked type without undefined behaviour, and a row
// that is what it claims reads back as it was written.
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/pref_store.h"

namespace fs = std::filesystem;

namespace {

// Reads the recipe's bytes in order; past the end everything reads as zero.
struct Bytes {
    const uint8_t* at;
    size_t left;
    uint8_t byte() {
        if (!left) return 0;
        --left;
        return *at++;
    }
    template <class T>
    T raw() {
        T v{};
        unsigned char b[sizeof(T)];
        for (unsigned char& c : b) c = byte();
        std::memcpy(&v, b, sizeof(T));
        return v;
    }
};

struct Row {
    std::string key;
    int claimed;  // the type column
    int kind;     // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB, SQLITE_NULL
    int64_t integer = 0;
    double real = 0.0;
    std::string bytes;
};

std::vector<Row> rowsOf(Bytes in) {
    std::vector<Row> rows;
    while (in.left && rows.size() < 64) {
        Row r;
        const size_t keyLength = in.byte() % 24;
        for (size_t i = 0; i < keyLength; ++i) r.key += static_cast<char>(in.byte());
        if (r.key.empty()) r.key = "coins";               // a key the game reads
        r.claimed = static_cast<int>(in.byte() % 5) - 1;  // -1 to 3: 3 and -1 are not ours
        const int kinds[] = {SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB, SQLITE_NULL};
        r.kind = kinds[in.byte() % 5];
        if (r.kind == SQLITE_INTEGER) r.integer = in.raw<int64_t>();
        if (r.kind == SQLITE_FLOAT) r.real = in.raw<double>();
        if (r.kind == SQLITE_TEXT || r.kind == SQLITE_BLOB) {
            const size_t length = in.byte();
            std::string piece;
            for (size_t i = 0; i < length; ++i) piece += static_cast<char>(in.byte());
            // Sizes: the piece repeated up to 4096 times (a value of up to a megabyte).
            const size_t repeat = 1 + in.raw<uint16_t>() % 4096;
            for (size_t i = 0; i < repeat && !piece.empty(); ++i) r.bytes += piece;
        }
        rows.push_back(std::move(r));
    }
    return rows;
}

// Writes a store as ours would be, then the tampered rows over it.
bool writeStore(const std::string& path, const std::vector<Row>& rows) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    const std::string schema =
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
        "PRAGMA application_id=" +
        std::to_string(engine::PrefStore::kApplicationId) +
        "; PRAGMA user_version=" + std::to_string(engine::PrefStore::kSchemaVersion);
    bool ok = sqlite3_exec(db, schema.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* put = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs VALUES (?, ?, ?)", -1, &put,
                                  nullptr) == SQLITE_OK;
    for (const Row& r : rows) {
        if (!ok) break;
        sqlite3_bind_text(put, 1, r.key.data(), static_cast<int>(r.key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(put, 2, r.claimed);
        switch (r.kind) {
            case SQLITE_INTEGER:
                sqlite3_bind_int64(put, 3, r.integer);
                break;
            case SQLITE_FLOAT:
                sqlite3_bind_double(put, 3, r.real);
                break;
            case SQLITE_TEXT:
                sqlite3_bind_text(put, 3, r.bytes.data(), static_cast<int>(r.bytes.size()),
                                  SQLITE_TRANSIENT);
                break;
            case SQLITE_BLOB:
                sqlite3_bind_blob(put, 3, r.bytes.data(), static_cast<int>(r.bytes.size()),
                                  SQLITE_TRANSIENT);
                break;
            default:
                sqlite3_bind_null(put, 3);
        }
        ok = sqlite3_step(put) == SQLITE_DONE && sqlite3_reset(put) == SQLITE_OK;
    }
    sqlite3_finalize(put);
    sqlite3_close(db);
    return ok;
}

// What a row that is what it claims must read back as.
void checkFaithful(const engine::PrefStore& s, const std::vector<Row>& rows) {
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        bool later = false;  // a later row of the same key replaced it
        for (size_t j = i + 1; j < rows.size(); ++j) later = later || rows[j].key == r.key;
        if (later || r.key.find('\0') != std::string::npos) continue;
        if (r.claimed == 0 && r.kind == SQLITE_INTEGER && r.integer >= INT32_MIN &&
            r.integer <= INT32_MAX && s.getInt(r.key, 7) != static_cast<int>(r.integer))
            __builtin_trap();
        if (r.claimed == 1 && r.kind == SQLITE_FLOAT && std::isfinite(r.real) &&
            std::fabs(r.real) <= std::numeric_limits<float>::max() &&
            s.getFloat(r.key, 7.0f) != static_cast<float>(r.real))
            __builtin_trap();
        if (r.claimed == 2 && r.kind == SQLITE_TEXT && r.bytes.find('\0') == std::string::npos &&
            s.getString(r.key, "?") != r.bytes)
            __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Memory-backed where there is one: every save waits for the disk.
    static const fs::path dir =
        (fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
        ("fuzz-store-" + std::to_string(::getpid()));
    static const bool quiet = (engine::Log::setEcho(false), true);
    (void)quiet;
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "prefs.db").string();
    const bool recipe = size > 0 && !(data[0] & 1);
    std::vector<Row> rows;
    if (recipe) {
        rows = rowsOf({data + 1, size - 1});
        if (!writeStore(path, rows)) return 0;
    } else {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    bool saved = false;
    {
        engine::PrefStore s(path);
        if (recipe) {
            checkFaithful(s, rows);
            for (const Row& r : rows) {
                (void)s.getInt(r.key);
                (void)s.getFloat(r.key);
                (void)s.getString(r.key);
                (void)s.hasKey(r.key);
            }
        }
        (void)s.getInt("coins");
        (void)s.getFloat("sens");
        (void)s.getString("Shotgun");
        s.setInt("fuzz", 12345);
        s.setString("fuzz text", "kept");
        saved = s.flush() && s.writable();
    }
    if (saved) {
        engine::PrefStore again(path);
        // A completed save that is gone on the next open is lost progress.
        if (again.getInt("fuzz") != 12345 || again.getString("fuzz text") != "kept")
            __builtin_trap();
    }
    engine::Log::clear();
    return 0;
}
