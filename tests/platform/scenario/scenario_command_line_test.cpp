// The game's scenario options: a scenario keeps its store in memory unless given one, options
// that a scenario would silently ignore are refused, and --scenario-help prints the tables.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/store/pref_store.h"

namespace {

namespace fs = std::filesystem;

// Runs the built game as a child process through the shell and judges it by its exit code and by
// what it printed. Each test gets a home folder of its own holding a small scenario that sets,
// saves and checks a coin count. The helper points the game's data folders there, so a test can
// look on disk for what a run left behind. One test follows where the save ends up, the other goes
// through a table of arguments.
struct GameRun {
    // Stays -1 when the pipe cannot be opened, and is -1 again when a signal ended the child, so
    // neither can match an expected exit code.
    int exit = -1;
    std::string output;
};

// Runs the game from the source folder with its data folders moved into `home`.
GameRun game(const fs::path& home, const std::string& args) {
    // The arguments go in without quotes so that a caller can pass several words and quote its own
    // paths. 2>&1 joins the error stream to the pipe, so messages from both streams can be
    // searched.
    const std::string command = "cd '" + std::string(GAME_SOURCE_DIR) + "' && XDG_DATA_HOME='" +
                                home.string() + "' HOME='" + home.string() + "' '" + GAME_BINARY +
                                "' " + args + " 2>&1";
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    // pclose waits for the child and returns a wait status, from which WEXITSTATUS takes the exit
    // code.
    const int status = pclose(pipe);
    run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class ScenarioCommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        home = fs::temp_directory_path() / ("scenario-cli-" + std::to_string(::getpid()));
        fs::create_directories(home);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the game is started on it.
        std::ofstream(home / "save.scn") << "set int coins 5\nsave\nexpect int coins 5\n";
    }
    void TearDown() override { fs::remove_all(home); }
    fs::path home;
};

TEST_F(ScenarioCommandLine, AScenarioKeepsItsStoreInMemoryUnlessGivenOne) {
    const std::string scenario = (home / "save.scn").string();
    GameRun run = game(home, "--scenario '" + scenario + "'");
    EXPECT_EQ(run.exit, 0) << run.output;
    EXPECT_FALSE(fs::exists(home / "mission-strike")) << "the player's saved progress was touched";

    const fs::path store = home / "given.db";
    run = game(home, "--scenario '" + scenario + "' --store '" + store.string() + "'");
    EXPECT_EQ(run.exit, 0) << run.output;
    // Read by this process after the game has exited, so the 5 has to come from the file.
    EXPECT_EQ(engine::PrefStore(store.string()).getInt("coins"), 5);
}

TEST_F(ScenarioCommandLine, OptionsAScenarioWouldIgnoreAreRefusedAndTheHelpPrintsTheTables) {
    const std::string scenario = "--scenario '" + (home / "save.scn").string() + "'";
    struct Case {
        std::string args;
        int exit;
        const char* says;
    };
    // Each text is searched for anywhere in the output, which lets the folder case leave out the
    // path before its colon.
    const Case cases[] = {
        {scenario + " --screenshot x.png", 2,
         "game: --screenshot does not combine with --scenario; a scenario takes its screenshots "
         "with the line: screenshot \"FILE.png\""},
        {scenario + " --scene Dry", 2, "game: --scene does not combine with --scenario"},
        {scenario + " --frames 10", 2, "game: --frames does not combine with --scenario"},
        {"--scenario '" + home.string() + "'", 2,
         ": cannot be read (it is a folder)\n0 passed, 1 failed"},
        {"--scenario-help", 0, "  screenshot \"FILE.png\""},
        {"--scenario-help", 0, "  expect position PATH X Y Z [TOLERANCE]"},
        {"--scenario-help", 0, "  Level1.SpawnCount\n"},
        {"--scenario-help", 0, "  EnemyBehaviour.death_counter\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const GameRun run = game(home, c.args);
        EXPECT_EQ(run.exit, c.exit) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(fs::path(GAME_SOURCE_DIR) / "x.png"));
    }
}

}  // namespace
