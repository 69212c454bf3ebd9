// The game killed at random moments around completed rewarded videos: after every restart the
// saved balance holds every reward that was paid and none twice.
#include <gtest/gtest.h>

#include <filesystem>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/store/pref_store.h"

namespace {

using Clock = std::chrono::steady_clock;

// Watches rewarded videos on the front menu, one after another: the rewarded network's ad
// first, then the video network's rewarded placement.
std::string scenario(int videos) {
    std::string s =
        "ads fillRate 1\nads latencyMin 0.05\nads latencyMax 0.05\nads rewardedLength 0.5\n"
        "load \"MainMenu\"\nseconds 0.3\n";
    for (int i = 0; i < videos; ++i)
        s += "click Canvas/RewardedButton\nseconds 0.6\nad close\nseconds 0.2\n";
    return s;
}

struct GameRun {
    std::string log;  // what the game wrote to stderr before it ended
    bool killed = false;
    std::vector<Clock::time_point> openings;  // when each ad's opening line came
};

// Runs the game on the scenario; once `opened` ads have opened it waits `delay` more and kills it
// (a negative `opened` lets it finish).
GameRun play(const std::string& scenarioFile, const std::string& store, int opened,
             std::chrono::microseconds delay) {
    int err[2];
    if (pipe(err) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(err[1], 2);
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        close(err[0]);
        execl(GAME_BINARY, GAME_BINARY, "--headless", "--store", store.c_str(), "--scenario",
              scenarioFile.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(err[1]);
    GameRun run;
    int seen = 0;
    std::optional<Clock::time_point> killAt;
    char buffer[4096];
    for (;;) {
        pollfd p{err[0], POLLIN, 0};
        poll(&p, 1, 1);
        if (p.revents & (POLLIN | POLLHUP)) {
            const ssize_t n = read(err[0], buffer, sizeof buffer);
            if (n <= 0) break;
            const size_t from = run.log.size();
            run.log.append(buffer, size_t(n));
            // A match may straddle two reads: look from just before the new text.
            const std::string opening = "' opened";
            for (size_t at =
                     run.log.find(opening, from >= opening.size() ? from - opening.size() + 1 : 0);
                 at != std::string::npos; at = run.log.find(opening, at + 1)) {
                run.openings.push_back(Clock::now());
                if (++seen == opened) killAt = Clock::now() + delay;
            }
        }
        if (killAt && Clock::now() >= *killAt && !run.killed) {
            kill(pid, SIGKILL);
            run.killed = true;
        }
    }
    close(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return run;
}

int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

int savedCoins(const std::string& store) {
    engine::PrefStore prefs(store);  // opened as the restarted game opens it
    return prefs.getInt("coins");
}

TEST(RewardKill, APaidRewardIsNeverLostAndNeverPaidTwiceAcrossKillsAndRestarts) {
    // Named by the process, so test runs of other build trees at the same time keep their own.
    const std::string dir = ::testing::TempDir() + "/reward-kill-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    const std::string store = dir + "/reward_kill.db", file = dir + "/reward_kill.scn";
    std::remove(store.c_str());
    constexpr int kVideos = 4;
    std::ofstream(file) << scenario(kVideos);

    // One run to the end first: it pays every video, and tells how long a video takes here.
    const GameRun whole = play(file, store, -1, {});
    ASSERT_EQ(count(whole.log, "' closed"), kVideos) << whole.log;
    ASSERT_EQ(whole.openings.size(), size_t(kVideos));
    const auto perVideo = std::chrono::duration_cast<std::chrono::microseconds>(
                              whole.openings.back() - whole.openings.front()) /
                          (kVideos - 1);
    ASSERT_EQ(savedCoins(store), 500 * kVideos);

    std::mt19937 random(20261223);
    int balance = 500 * kVideos, kills = 0;
    for (int round = 0; round < 16; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Killed after a random video opened, anywhere from then to well past its close.
        const int killAfter = std::uniform_int_distribution<int>(1, kVideos)(random);
        const auto delay = std::chrono::microseconds(
            std::uniform_int_distribution<long>(0, perVideo.count())(random));
        const GameRun run = play(file, store, killAfter, delay);
        kills += run.killed;
        // A video that closed had paid (and saved) before it closed; one that opened may have
        // paid and saved just before the kill, but not yet said it closed.
        const int opened = count(run.log, "' opened");
        const int paid = count(run.log, "' closed");
        const int now = savedCoins(store);
        const int gained = now - balance;
        EXPECT_EQ(gained % 500, 0) << "a reward was half paid";
        EXPECT_GE(gained, 500 * paid) << "a reward the game had paid (and closed) was lost";
        EXPECT_LE(gained, 500 * std::min(paid + 1, opened))
            << "more was saved than the videos that completed";
        balance = now;
    }
    EXPECT_GT(kills, 8) << "most runs should have been killed mid-way";
    RecordProperty("kills", kills);
    std::filesystem::remove_all(dir);
}

}  // namespace
