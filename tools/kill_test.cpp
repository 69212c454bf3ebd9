// The kill test (tools/kill-test runs it): the game saves progress over and over into one store
// and is killed with SIGKILL at a random moment while it does, N times. A save hands its writes to
// the store's writer, which commits them off the frame within a bound (StoreWriter::kBound), so
// after each kill the store, opened as the game opens it, must hold every save handed over at
// least the bound before the kill, every value of the save it holds and of each before it, torn
// by nothing, and nothing of a save that had not been made.
//
// The game is driven by a scenario written for each run. Each save i sets kill.save, kill.a,
// kill.b and kill.c to i and adds kill.value.i, saves, and then writes kill.a = -i without saving
// (it must never be found); some frames run between saves, so a run's saves spread over about half
// a second. After each save an expectation that always fails prints a line with i: the scenario
// format has no print command, and its failure lines are what tells this tool when save i had
// been handed over.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/pref_store.h"
#include "platform/store/store_writer.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct Options {
    int runs = 1000;
    std::string game = "build/release/game";
    std::string dir;
    unsigned seed = 0;
    int savesPerRun = 400;
    int framesBetweenSaves = 20;  // about 1 ms of an empty scene's frames
    std::chrono::milliseconds bound = engine::StoreWriter::kBound;
};

int usage(const char* why) {
    std::cerr
        << "kill_test: " << why
        << "\nusage: kill_test [--runs N] [--game PATH] [--dir DIR] [--seed S]\n"
           "  --runs N    kills to make (default 1000)\n"
           "  --game PATH the game binary (default build/release/game)\n"
           "  --dir DIR   where the store lives (default: a new folder under the temp folder)\n"
           "  --seed S    seed of the kill moments (default: from the clock)\n"
           "  --bound MS  how long a save may stay off disk (default: the store's own bound)\n";
    return 2;
}

std::string scenario(int first, int count, int frames) {
    std::string s = "# written by kill_test\n";
    for (int i = first; i < first + count; ++i) {
        const std::string n = std::to_string(i);
        s += "set int kill.save " + n + "\nset int kill.a " + n + "\nset float kill.b " + n +
             "\nset string kill.c \"" + n + "\"\nset int kill.value." + n + " " + n +
             "\nsave\nexpect int kill.report " + n + "\nset int kill.a -" + n + "\nframes " +
             std::to_string(frames) + "\n";
    }
    return s;
}

using Clock = std::chrono::steady_clock;

struct Run {
    int lastReported = 0;                                    // 0: no save reported
    std::vector<std::pair<int, Clock::time_point>> reports;  // save, when its line came
    Clock::time_point killedAt;
    bool killed = false;
    std::string warnings;  // what the game wrote to its standard error

    // The last save handed over at least `bound` before the kill (0: none).
    int dueBy(std::chrono::milliseconds bound) const {
        int due = 0;
        for (const auto& [save, at] : reports)
            if (at + bound <= killedAt) due = save;
        return due;
    }
};

// Starts the game on the scenario, kills it `delay` after its first save, and returns the saves
// it reported.
Run runAndKill(const Options& o, const std::string& store, const std::string& scenarioFile,
               std::chrono::microseconds delay) {
    Run run;
    int out[2];
    if (pipe(out) != 0) {
        perror("pipe");
        std::exit(2);
    }
    const std::string errFile = store + ".stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<std::string> args = {"stdbuf",  "-oL", o.game,       "--headless",
                                     "--store", store, "--scenario", scenarioFile};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "stdbuf", &actions, nullptr, argv.data(), environ) != 0) {
        perror("posix_spawnp stdbuf");
        std::exit(2);
    }
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);

    static const std::regex report(R"(expected int kill\.report = (\d+))");
    std::string pending;
    bool killSent = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        if (!killSent && now >= deadline) {
            // Not one save within the deadline (or the delay has passed): kill it now.
            kill(pid, SIGKILL);
            run.killedAt = Clock::now();
            killSent = true;
        }
        pollfd p{out[0], POLLIN, 0};
        const int timeout =
            killSent ? 1000
                     : static_cast<int>(
                           std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now)
                               .count()) +
                           1;
        if (poll(&p, 1, timeout) < 0) continue;
        if (!(p.revents & (POLLIN | POLLHUP))) continue;
        char buf[4096];
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        pending.append(buf, static_cast<size_t>(n));
        size_t nl;
        while ((nl = pending.find('\n')) != std::string::npos) {
            std::smatch m;
            const std::string line = pending.substr(0, nl);
            pending.erase(0, nl + 1);
            if (std::regex_search(line, m, report)) {
                const bool first = run.lastReported == 0;
                run.lastReported = std::stoi(m[1]);
                run.reports.emplace_back(run.lastReported, Clock::now());
                if (first && !killSent) deadline = std::chrono::steady_clock::now() + delay;
            }
        }
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    std::ifstream err(errFile);
    run.warnings.assign((std::istreambuf_iterator<char>(err)), {});
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    o.seed = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return usage(("missing value after " + a).c_str());
        const std::string v = argv[++i];
        if (a == "--runs")
            o.runs = std::atoi(v.c_str());
        else if (a == "--game")
            o.game = v;
        else if (a == "--dir")
            o.dir = v;
        else if (a == "--seed")
            o.seed = static_cast<unsigned>(std::strtoul(v.c_str(), nullptr, 10));
        else if (a == "--bound")
            o.bound = std::chrono::milliseconds(std::atoi(v.c_str()));
        else
            return usage(("unknown option " + a).c_str());
    }
    if (o.runs < 1) return usage("--runs takes a number of 1 or more");
    if (!fs::exists(o.game)) return usage(("no game binary at " + o.game).c_str());
    o.game = fs::absolute(o.game).string();
    if (o.dir.empty())
        o.dir = (fs::temp_directory_path() / ("kill-test-" + std::to_string(getpid()))).string();
    fs::create_directories(o.dir);
    const std::string store = (fs::path(o.dir) / "prefs.db").string();
    const std::string scenarioFile = (fs::path(o.dir) / "saves.scn").string();
    engine::Log::setEcho(false);

    std::mt19937 rng(o.seed);
    // Anywhere in a run's saves, and now and then after its last one (a normal exit).
    std::uniform_int_distribution<int> delayUs(0, 500000);
    int saved = 0;  // the last save the store held at the previous check
    int failures = 0, killedMidSaves = 0;
    std::set<int> runEnds;  // the last save of each run's scenario
    int lostMost = 0;       // saves lost to a kill (all within the bound), the most in one
    long lostWithinBound = 0;
    const auto start = std::chrono::steady_clock::now();
    std::cout << "kill test: " << o.runs << " kills, store " << store << ", seed " << o.seed
              << std::endl;
    for (int round = 1; round <= o.runs; ++round) {
        { std::ofstream(scenarioFile) << scenario(saved + 1, o.savesPerRun, o.framesBetweenSaves); }
        runEnds.insert(saved + o.savesPerRun);
        const Run run = runAndKill(o, store, scenarioFile, std::chrono::microseconds(delayUs(rng)));
        killedMidSaves +=
            run.killed && run.lastReported > 0 && run.lastReported < saved + o.savesPerRun;

        std::vector<std::string> wrong;
        if (run.warnings.find("warning") != std::string::npos ||
            run.warnings.find("error") != std::string::npos)
            wrong.push_back("the game warned while saving: " + run.warnings.substr(0, 300));
        engine::Log::clear();
        {
            engine::PrefStore s(store);
            if (!s.setAsidePath().empty() || !s.writable())
                wrong.push_back("the store did not open as it was: " +
                                (engine::Log::lines().empty() ? std::string("not writable")
                                                              : engine::Log::lines().back().text));
            const int v = s.getInt("kill.save");
            // Killed, a save handed over within the bound may be lost, never one before; exited,
            // nothing is. A save made just before the kill may not have been reported yet.
            const int due = run.killed ? run.dueBy(o.bound) : run.lastReported;
            if (v < due)
                wrong.push_back("the store holds save " + std::to_string(v) + ", but save " +
                                std::to_string(due) + " was handed over " +
                                std::to_string(o.bound.count()) + " ms or more before the kill");
            if (run.lastReported > 0 && v > run.lastReported + 1)
                wrong.push_back("the store holds save " + std::to_string(v) +
                                ", the last save made was " + std::to_string(run.lastReported));
            if (run.killed && v >= due && run.lastReported > v) {
                lostMost = std::max(lostMost, run.lastReported - v);
                lostWithinBound += run.lastReported - v;
            }
            if (v < saved)
                wrong.push_back("save " + std::to_string(saved) + " was lost: the store holds " +
                                std::to_string(v));
            // The game's exit saves the last write of a run that got to its end, which no save
            // took (a kill may still come during the exit).
            const int a = s.getInt("kill.a");
            if ((a != v && !(a == -v && runEnds.count(v))) ||
                s.getFloat("kill.b") != static_cast<float>(v) ||
                (v > 0 && s.getString("kill.c") != std::to_string(v)))
                wrong.push_back(
                    "save " + std::to_string(v) + " is torn or holds a value never saved (kill.a " +
                    std::to_string(a) + ", kill.b " + std::to_string(s.getFloat("kill.b")) +
                    ", kill.c '" + s.getString("kill.c") + "')");
            for (int j = 1; j <= v; ++j)
                if (s.getInt("kill.value." + std::to_string(j), -1) != j) {
                    wrong.push_back("kill.value." + std::to_string(j) +
                                    " of a completed save is missing");
                    break;
                }
            if (s.hasKey("kill.value." + std::to_string(v + 1)))
                wrong.push_back("kill.value." + std::to_string(v + 1) +
                                " of a save that did not complete is there");
            saved = std::max(saved, v);
        }
        for (const std::string& w : wrong) std::cout << "round " << round << ": " << w << std::endl;
        failures += !wrong.empty();
        if (round % 100 == 0)
            std::cout << round << " kills, " << failures << " failures, store at save " << saved
                      << std::endl;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << o.runs << " kills (" << killedMidSaves << " in the middle of saving), " << failures
              << " failures, " << saved << " saves kept, " << lostWithinBound
              << " lost within the bound of " << o.bound.count() << " ms (at most " << lostMost
              << " in one kill), " << seconds << " s" << std::endl;
    fs::remove_all(o.dir);
    return failures ? 1 : 0;
}
