// Prints what a store file holds, one "key type value" line per key in key order, for scripts
// that compare two stores: their bytes differ with how the store's writer grouped the saves into
// commits, which follows the wall clock.
#include <sqlite3.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: store_dump STORE\n");
        return 2;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "store_dump: cannot open %s: %s\n", argv[1], sqlite3_errmsg(db));
        sqlite3_close(db);
        return 1;
    }
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, quote(value) FROM prefs ORDER BY key", -1, &rows,
                           nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "store_dump: %s holds no preferences: %s\n", argv[1],
                     sqlite3_errmsg(db));
        sqlite3_close(db);
        return 1;
    }
    while (sqlite3_step(rows) == SQLITE_ROW)
        std::printf("%s %d %s\n", reinterpret_cast<const char*>(sqlite3_column_text(rows, 0)),
                    sqlite3_column_int(rows, 1),
                    reinterpret_cast<const char*>(sqlite3_column_text(rows, 2)));
    sqlite3_finalize(rows);
    sqlite3_close(db);
    return 0;
}
