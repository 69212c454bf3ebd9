// The preference store: typed values, durability across kills, damaged and unwritable files.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <thread>

#include "platform/core/log.h"
#include "platform/store/pref_store.h"

namespace fs = std::filesystem;
using engine::PrefStore;

namespace {

// Gives a test a directory of its own and an empty log, and deletes the directory afterwards.
// Tests open path() a second time to see what has reached the file, as opposed to what the first
// object holds in memory.
class StoreFile : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side apart, and the counter keeps the
    // tests of one process apart. The log is cleared because tests search it for messages and
    // count its warnings; lines left by an earlier test would be taken for their own.
    StoreFile()
        : dir_(fs::temp_directory_path() /
               ("prefs-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++))) {
        fs::create_directories(dir_);
        engine::Log::clear();
    }
    // Forked children leave through _exit, which runs no destructors, so a child cannot delete the
    // directory its parent is still using.
    ~StoreFile() override { fs::remove_all(dir_); }
    std::string path() const { return (dir_ / "prefs.db").string(); }
    fs::path dir_;
    static inline int counter_ = 0;
};

TEST_F(StoreFile, TypedReadsDefaultsAndTypeMismatch) {
    PrefStore s(path());
    EXPECT_EQ(s.getInt("coins"), 0) << "absent ints read 0";
    EXPECT_EQ(s.getInt("Money", 4200), 4200) << "or the reader's default";
    EXPECT_EQ(s.getString("NeverShow"), "");
    EXPECT_FALSE(s.hasKey("coins"));
    s.setInt("coins", 30);
    s.setFloat("sens", 2.5f);
    s.setString("Shotgun", "Eqshot");
    EXPECT_EQ(s.getInt("coins"), 30) << "writes are visible at once, before any save";
    EXPECT_FLOAT_EQ(s.getFloat("sens"), 2.5f);
    EXPECT_EQ(s.getInt("Shotgun"), 0) << "an int read of a string key gives the int default";
    EXPECT_EQ(s.getInt("Shotgun", 7), 7);
    EXPECT_EQ(s.getFloat("coins", 1.5f), 1.5f) << "an int is not a float";
    EXPECT_EQ(s.getString("coins", "x"), "x");
    // Overwriting changes the type along with the value: coins held the int 30, and from here an
    // int read falls back to 0. The reopened store has to see the string too, so the type must be
    // saved with the value.
    s.setString("coins", "many");
    EXPECT_EQ(s.getInt("coins"), 0) << "a key holds one value of one type at a time";
    EXPECT_TRUE(s.flush());

    // The first store is still open, so this one reads the file beside it. The flush has to come
    // first, because after a plain save() the values may not have reached the file yet.
    PrefStore reopened(path());
    EXPECT_EQ(reopened.getString("coins"), "many");
    EXPECT_FLOAT_EQ(reopened.getFloat("sens"), 2.5f);
    EXPECT_EQ(reopened.getString("Shotgun"), "Eqshot");
}

TEST_F(StoreFile, UnsavedWritesAreNotInTheFile) {
    {
        PrefStore s(path());
        s.setInt("coins", 10);
        // The store's end commits what save() was handed, so the file holds 10 although nothing
        // called flush(). The 20 set afterwards was never handed over and goes with the object.
        s.save();
        s.setInt("coins", 20);  // the store is dropped without a save, as a crash would
    }
    PrefStore reopened(path());
    EXPECT_EQ(reopened.getInt("coins"), 10);
}

// In each round a child counts upwards, flushing four keys per step and reporting the step through
// a pipe, until the parent kills it at a random moment. The parent then opens the store and
// compares it with the last report. Rounds build on one another: the child resumes at the stored a
// plus one.
TEST_F(StoreFile, AKillDuringFlushesKeepsExactlyTheLastCompletedOne) {
    // The fixed seed repeats the same delays on each run, but where in a flush the kill lands
    // still depends on the machine's timing.
    std::mt19937 rng(1234);
    int before = 0;  // what the store held when the round began
    for (int round = 0; round < 12; ++round) {
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(report[0]);
            engine::Log::setEcho(false);
            // Opened after the fork, so the child itself owns the store and its hold ends with the
            // kill. The parent's store from the round before has already gone out of scope.
            PrefStore s(path());
            for (int i = s.getInt("a") + 1;; ++i) {
                s.setInt("a", i);
                s.setInt("b", i);
                s.setString("c", std::to_string(i));
                s.setFloat("d", static_cast<float>(i));
                // The report follows only when flush() returned true, so a number in the pipe
                // stands for a finished commit. Exit code 3 marks a failed flush and appears in
                // the parent's message.
                if (!s.flush()) _exit(3);
                (void)!write(report[1], &i, sizeof i);
                // A negative number cannot pass for a saved count: if an unsaved write leaked into
                // the file, a would read -i and match neither value accepted below.
                s.setInt("a", -i);  // never saved: must not survive the kill
                s.setInt("b", -i);
            }
        }
        // The parent must close its copy of the write end. The read loop below stops at end of
        // file, which a pipe gives only once no write end is open; with this one left open it
        // would wait for good.
        close(report[1]);
        usleep(std::uniform_int_distribution<int>(2000, 40000)(rng));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status))
            << "the writer ended on its own (exit " << WEXITSTATUS(status) << ")";
        // Starting from before covers a child killed without a single report: the store must then
        // be where the last round left it, or one step on.
        int last = before, value = 0;
        while (read(report[0], &value, sizeof value) == sizeof value) last = value;
        close(report[0]);

        PrefStore s(path());
        const int a = s.getInt("a");
        SCOPED_TRACE("round " + std::to_string(round) + ", last reported save " +
                     std::to_string(last));
        // One more than the last report is accepted because the kill can land between the commit
        // and the write to the pipe. With 57 reported the file may hold 57 or 58; 56 would mean a
        // lost save.
        EXPECT_TRUE(a == last || a == last + 1)
            << "the store holds the last completed save, saw " << a;
        EXPECT_EQ(s.getInt("b"), a) << "nothing torn: every key of one save together";
        before = a;
        // The count starts at 1, so 0 means that no save has finished yet. The checks further down
        // would fail here, since an absent c reads as an empty string and not as "0".
        if (a == 0) {
            // Killed before its first save ever finished: the store is as empty as it started.
            EXPECT_FALSE(s.hasKey("c"));
            continue;
        }
        EXPECT_EQ(s.getString("c"), std::to_string(a));
        EXPECT_EQ(s.getFloat("d"), static_cast<float>(a));
    }
}

// What another store object on the same file would read: it takes no lock and writes nothing.
int savedInt(const std::string& path, const char* key) {
    // The temporary store is gone at the end of the statement, so each call reads the file afresh.
    // The default of -1 tells an absent key from a saved 0.
    return PrefStore(path).getInt(key, -1);
}

TEST_F(StoreFile, ASaveLandsByItselfWithoutTheCallerWaitingForTheDisk) {
    PrefStore s(path());
    s.setInt("coins", 30);
    s.setString("Mode", "Auto");
    ASSERT_TRUE(s.save());
    // False means that the writes were handed over, not that they are on disk yet; the loop below
    // waits for that.
    EXPECT_FALSE(s.hasUnsavedChanges()) << "the save took every write so far";
    s.setInt("coins", 60);  // after the save: not part of it
    int seen = -1;
    // Polls for up to 500 x 10 ms, about 5 seconds, and stops as soon as the value lands. Nothing
    // in the loop touches s, so the commit has to come from the store's own writer.
    for (int i = 0; i < 500 && seen != 30; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        seen = savedInt(path(), "coins");
    }
    EXPECT_EQ(seen, 30) << "the writer commits a save without a flush or a further save";
    EXPECT_EQ(s.commits().waitedFor, 0u) << "and nobody waited for it";
    EXPECT_EQ(s.commits().total, 1u) << "the two writes went in one commit";
    EXPECT_EQ(s.getInt("coins"), 60) << "reads see the later write at once";
}

TEST_F(StoreFile, OneGameAtATimeOwnsTheStoreASecondPlaysOnACopyInMemory) {
    PrefStore first(path());
    first.setInt("coins", 500);
    ASSERT_TRUE(first.flush());
    {
        // Both objects live in one process, so ownership must be told apart per object and not
        // just per process. The flush above comes first so that there is saved progress for the
        // copy to read.
        PrefStore second(path());
        EXPECT_FALSE(second.owner());
        EXPECT_EQ(second.getInt("coins"), 500) << "it reads the saved progress";
        EXPECT_TRUE(engine::Log::contains(
            "preference store '" + path() +
            "' is in use by another instance of the game: this one plays on a copy in memory "
            "and saves nothing"));
        second.setInt("coins", 9);
        EXPECT_FALSE(second.flush()) << "and saves nothing";
        EXPECT_EQ(second.getInt("coins"), 9) << "its own changes last for its run";
    }
    // The owner writes again after the copy has ended: that end must neither release the owner's
    // hold nor put the 9 into the file.
    first.setInt("gems", 1);
    EXPECT_TRUE(first.flush());
    EXPECT_EQ(first.getInt("coins"), 500);
    EXPECT_TRUE(first.owner());
    EXPECT_EQ(savedInt(path(), "coins"), 500) << "the copy's change never reached the file";
    EXPECT_EQ(savedInt(path(), "gems"), 1) << "the owner's saves still do";
}

TEST_F(StoreFile, TheStoreIsFreeAgainOnceItsOwnerIsGone) {
    {
        PrefStore first(path());
        first.setInt("coins", 5);
        first.save();  // handed over; the owner's end commits it
    }
    // Opens right after the first store's destructor, which therefore has to finish the commit and
    // give up ownership before it returns. Otherwise this store would be a copy in memory or would
    // find no coins.
    PrefStore next(path());
    EXPECT_TRUE(next.owner());
    EXPECT_EQ(next.getInt("coins"), 5);
    next.setInt("coins", 6);
    EXPECT_TRUE(next.flush());
}

TEST_F(StoreFile, AStoreHeldByAnotherProcessIsReadButNotWritten) {
    {
        // The braces end this store before the fork, so the child finds the file free and can
        // become its owner.
        PrefStore s(path());
        s.setInt("coins", 70);
        s.save();
    }
    // Two pipes keep the processes in step: over ready the child says whether it owns the store,
    // over go the parent lets it end. Without the first, the parent could open the store before
    // the child and become the owner itself.
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        engine::Log::setEcho(false);
        PrefStore held(path());
        char c = held.owner() ? 'y' : 'n';
        (void)!write(ready[1], &c, 1);
        (void)!read(go[0], &c, 1);  // holds the store until the parent is done
        // This skips the destructor of held, so the lock must go with the process and cannot rely
        // on the store's own cleanup.
        _exit(0);
    }
    char owned = 0;
    ASSERT_EQ(read(ready[0], &owned, 1), 1);
    EXPECT_EQ(owned, 'y');
    {
        PrefStore s(path());
        EXPECT_FALSE(s.owner()) << "another game has it";
        EXPECT_EQ(s.getInt("coins"), 70);
    }
    (void)!write(go[1], "x", 1);
    int status = 0;
    // The child has to be gone before the last check, because it holds the store for as long as it
    // runs.
    waitpid(child, &status, 0);
    EXPECT_TRUE(PrefStore(path()).owner()) << "its lock went with it";
}

// The contents are a std::string because they may include zero bytes. The name becomes the end of
// the test's name, where GoogleTest takes only letters, digits and underscores.
struct Damage {
    const char* name;
    std::string bytes;
};

class DamagedStore : public StoreFile, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStore, IsKeptAsideAndTheGameStartsOnAnEmptyStore) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the store opens it.
    std::ofstream(path(), std::ios::binary) << GetParam().bytes;
    PrefStore s(path());
    EXPECT_FALSE(s.hasKey("coins"));
    ASSERT_FALSE(s.setAsidePath().empty());
    std::ifstream kept(s.setAsidePath(), std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(kept)), {});
    EXPECT_EQ(content, GetParam().bytes) << "the damaged file is kept as it was";
    EXPECT_TRUE(engine::Log::contains("preference store '" + path() + "' is damaged; kept it as '" +
                                      s.setAsidePath() + "' and started with an empty store"));
    s.setInt("coins", 5);
    EXPECT_TRUE(s.flush()) << "the fresh store works";
    EXPECT_EQ(PrefStore(path()).getInt("coins"), 5);
}

// The explicit length of 19 keeps the zero bytes inside the literal; converting it without a
// length would stop after 15 characters. With the 300 bytes added the second file is 319 bytes
// long and begins like a SQLite database, while the first does not even do that.
INSTANTIATE_TEST_SUITE_P(Files, DamagedStore,
                         ::testing::Values(Damage{"garbage", std::string(4096, 'x')},
                                           Damage{"truncated_header",
                                                  std::string("SQLite format 3\0\x10\0", 19) +
                                                      std::string(300, '\x01')}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreFile, APipeOrAFolderInTheStoresPlaceIsLeftAloneAndTheGamePlaysInMemory) {
    // SQLite opening a pipe blocks for good; a folder cannot be a store either.
    const fs::path pipe = dir_ / "pipe.db", folder = dir_ / "folder.db";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    fs::create_directories(folder);
    for (const fs::path& p : {pipe, folder}) {
        SCOPED_TRACE(p.filename().string());
        // Clearing in each pass ties the message checked below to this path alone.
        engine::Log::clear();
        PrefStore s(p.string());
        s.setInt("coins", 30);
        s.save();
        EXPECT_EQ(s.getInt("coins"), 30) << "values stay usable for this run";
        EXPECT_TRUE(engine::Log::contains(
            "preference store '" + p.string() + "' " +
            (p == pipe ? "is not a regular file (a pipe)" : "is a folder, not a file") +
            ": playing on in memory, nothing is saved"));
    }
    // Asking for the status does not open the pipe, so this check cannot block. It also shows that
    // the pipe was not renamed the way a damaged file is.
    EXPECT_EQ(fs::status(pipe).type(), fs::file_type::fifo) << "the pipe is left as it was";
    EXPECT_TRUE(fs::is_directory(folder));
}

TEST_F(StoreFile, AStoreThatCannotBeWrittenWarnsOnceAndTheGameGoesOn) {
    // The parent folder does not exist and the store must not create it, so both saves below fail.
    const std::string nowhere = (dir_ / "missing-folder" / "prefs.db").string();
    PrefStore s(nowhere);
    s.setInt("coins", 30);
    EXPECT_FALSE(s.save());
    s.setInt("coins", 60);
    EXPECT_FALSE(s.save());
    EXPECT_EQ(s.getInt("coins"), 60) << "values stay usable for this run";
    int warnings = 0;
    // Counts warnings whatever their text, so the two failed saves must leave one line between
    // them.
    for (const auto& line : engine::Log::lines())
        warnings += line.level == engine::LogLevel::Warning;
    EXPECT_EQ(warnings, 1);
    EXPECT_FALSE(fs::exists(nowhere));
}

// Builds a database as another program (or an older build of ours) would leave it.
void makeDatabase(const std::string& path, const std::string& sql) {
    // ASSERT_EQ needs a function that returns nothing. A failed open leaves this helper only, and
    // the calling test goes on.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    // The message stays null on success, which sqlite3_free accepts. The close comes before the
    // helper returns, so a store or fileBytes then meets a finished file that no connection holds.
    sqlite3_free(error);
    sqlite3_close(db);
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

struct OtherDatabase {
    const char* name;
    const char* sql;
    bool ours;  // a store of ours from before the application id, to be read and kept
};

class ExistingDatabase : public StoreFile, public ::testing::WithParamInterface<OtherDatabase> {};

TEST_P(ExistingDatabase, IsReadWhenOursAndSetAsideUntouchedWhenNot) {
    makeDatabase(path(), GetParam().sql);
    // Taken before the store opens the file, so that even a changed header would show in the
    // comparison.
    const std::string before = fileBytes(path());
    {
        PrefStore s(path());
        if (GetParam().ours) {
            EXPECT_TRUE(s.setAsidePath().empty());
            EXPECT_EQ(s.getInt("coins"), 70) << "the saved progress is read";
        } else {
            ASSERT_FALSE(s.setAsidePath().empty())
                << "another program's database is not taken over";
            EXPECT_EQ(fileBytes(s.setAsidePath()), before)
                << "and is kept as it was, with no table of ours in it";
            EXPECT_TRUE(
                engine::Log::contains("preference store '" + path() +
                                      "' is not a preference store of this game; kept it as '" +
                                      s.setAsidePath() + "' and started with an empty store"));
            EXPECT_FALSE(s.hasKey("coins"));
        }
        // Runs for both kinds, since a fresh store and a kept one must both take writes. The
        // closing brace commits the save, and the reopening below then has to recognise the file
        // without setting it aside.
        s.setInt("gems", 3);
        EXPECT_TRUE(s.save());
    }
    PrefStore reopened(path());
    EXPECT_TRUE(reopened.setAsidePath().empty())
        << "the store it made (or kept) is known as ours from now on";
    EXPECT_EQ(reopened.getInt("gems"), 3);
}

// The foreign files come close to ours in different ways: other tables, other columns, one table
// too many, or the right table under a foreign application id. SQLite gives the id as 0 when none
// was set, so the last row must be recognised by its table.
INSTANTIATE_TEST_SUITE_P(
    Files, ExistingDatabase,
    ::testing::Values(
        OtherDatabase{"another_programs_tables",
                      "CREATE TABLE contacts (name TEXT, phone TEXT); INSERT INTO contacts VALUES "
                      "('a', '1');",
                      false},
        OtherDatabase{"a_prefs_table_of_another_shape",
                      "CREATE TABLE prefs (name TEXT, value TEXT);", false},
        OtherDatabase{"our_table_and_more",
                      "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                      "value); CREATE TABLE extra (x);",
                      false},
        OtherDatabase{
            "another_application_id",
            "PRAGMA application_id = 1234; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type "
            "INTEGER NOT NULL, value); INSERT INTO prefs VALUES ('coins', 0, 70);",
            false},
        OtherDatabase{"our_store_before_the_id",
                      "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                      "value); INSERT INTO prefs VALUES ('coins', 0, 70);",
                      true}),
    [](const auto& info) { return std::string(info.param.name); });

// The child reports through its exit code which step went wrong: 10 for dropping root, 11 for
// reading, 12 for the message, 13 for the save or the value after it. When dropping root it
// changes the group first, because without root's rights it could no longer do so.
TEST_F(StoreFile, AReadOnlyFolderKeepsTheSavedProgressReadableAndSaysSavingIsOff) {
    {
        PrefStore s(path());
        s.setInt("coins", 42);
        s.setString("Shotgun", "Eqshot");
        ASSERT_TRUE(s.save());
    }
    const std::string before = fileBytes(path());
    // Takes write permission from the folder and leaves the file's own as it is. Others keep read
    // and search rights because the child may run as user 65534 and must still reach the file.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
    // In a child: root writes anywhere, so there the child reads as "nobody".
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
            engine::Log::setEcho(false);
            PrefStore s(path());
            if (s.getInt("coins") != 42 || s.getString("Shotgun") != "Eqshot") _exit(11);
            if (!engine::Log::contains(
                    "preference store '" + path() +
                    "' is read-only: saved progress is read, but saving is off for this run"))
                _exit(12);
            s.setInt("coins", 50);
            if (s.save() || s.getInt("coins") != 50) _exit(13);
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    // Must come before the fixture's destructor: without write permission on the folder an
    // ordinary user could not delete the file in it.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(fileBytes(path()), before) << "nothing was written";
}

// Values only another program or a tampered file can leave under our keys.
struct StoredNumber {
    const char* name;
    const char* sql;  // the value column's SQL, under type 0 (int) or 1 (float)
    int type;
    bool present;         // it reads as a value (else as absent, the reader's default)
    // A double holds every 32-bit int and every float exactly, so the casts in the test lose
    // nothing.
    double reads;         // what getInt or getFloat gives
    const char* warning;  // part of the warning (empty: none)
};

class StoredNumbers : public StoreFile, public ::testing::WithParamInterface<StoredNumber> {};

TEST_P(StoredNumbers, ReadAsTheNearestValueAKeyHoldsNeverAsTheirLowBits) {
    const StoredNumber& c = GetParam();
    // The id marks the file as ours, so it is not set aside and the odd value gets read. The value
    // column has no declared type, so SQLite keeps each value in the form given: 7.0 stays a real
    // and 'lots' stays text. Keeping the low 32 bits of 3000000000 would give -1294967296, which
    // the test rules out.
    makeDatabase(path(), std::string("PRAGMA application_id = ") +
                             std::to_string(PrefStore::kApplicationId) +
                             "; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER "
                             "NOT NULL, value); INSERT INTO prefs VALUES ('coins', " +
                             std::to_string(c.type) + ", " + c.sql + ");");
    PrefStore s(path());
    EXPECT_TRUE(s.setAsidePath().empty()) << "the store is ours and sound; only the value is odd";
    EXPECT_EQ(s.hasKey("coins"), c.present);
    // No row expects -7, so reading it shows that the default was used.
    if (c.type == 0)
        EXPECT_EQ(s.getInt("coins", -7), c.present ? static_cast<int>(c.reads) : -7);
    else
        EXPECT_EQ(s.getFloat("coins", -7.0f), c.present ? static_cast<float>(c.reads) : -7.0f);
    // An empty text is found in any line, so for a row without an expected warning a single
    // warning about the key, whatever it says, fails the test.
    bool warned = false;
    for (const auto& line : engine::Log::lines())
        warned = warned || (line.level == engine::LogLevel::Warning &&
                            line.text.find("key 'coins'") != std::string::npos &&
                            line.text.find(c.warning) != std::string::npos);
    EXPECT_EQ(warned, *c.warning != '\0') << "a warning that names the key and what it held";
}

constexpr double kIntTop = std::numeric_limits<int>::max();
constexpr double kIntBottom = std::numeric_limits<int>::min();
// The lowest float is written as -kFloatTop, because numeric_limits<float>::min() is the smallest
// positive normal value and not the most negative one.
constexpr double kFloatTop = std::numeric_limits<float>::max();

INSTANTIATE_TEST_SUITE_P(
    Values, StoredNumbers,
    ::testing::Values(
        StoredNumber{"in_range", "2147483647", 0, true, kIntTop, ""},
        StoredNumber{"three_billion", "3000000000", 0, true, kIntTop,
                     "holds 3000000000, outside the integers a key holds"},
        StoredNumber{"int64_max", "9223372036854775807", 0, true, kIntTop,
                     "holds 9223372036854775807"},
        StoredNumber{"minus_three_billion", "-3000000000", 0, true, kIntBottom,
                     "read as -2147483648"},
        StoredNumber{"a_real_1e300_under_an_int_key", "1e300", 0, true, kIntTop, "holds 1e+300"},
        StoredNumber{"a_fraction_under_an_int_key", "2.5", 0, true, 2,
                     "holds 2.5, not a whole number; read as 2"},
        StoredNumber{"a_whole_real_under_an_int_key", "7.0", 0, true, 7, ""},
        StoredNumber{"text_under_an_int_key", "'lots'", 0, false, 0, "holds no number"},
        StoredNumber{"null_under_an_int_key", "NULL", 0, false, 0, "holds no number"},
        StoredNumber{"a_real_1e300_under_a_float_key", "1e300", 1, true, kFloatTop,
                     "outside the range of a float"},
        StoredNumber{"minus_1e300_under_a_float_key", "-1e300", 1, true, -kFloatTop,
                     "outside the range of a float"},
        StoredNumber{"an_int_under_a_float_key", "4", 1, true, 4.0, ""},
        StoredNumber{"a_blob_under_a_float_key", "x'00ff'", 1, false, 0, "holds no number"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
