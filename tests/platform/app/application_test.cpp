/*
 * Checks which links the application agrees to open, what it logs about those it refuses, and how
 * it starts the program that opens them, and then the ranges and repeatability of the random
 * generator. The refusal tests look at the return value and the log. The opener test puts a script
 * of its own first in PATH and inspects what that script received and whether its processes were
 * waited for.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/app/application.h"
#include "platform/core/log.h"
#include "platform/core/random.h"

TEST(Application, OnlyHttpAndHttpsLinksWithAHostAreOpened) {
    struct Case {
        const char* url;
        bool opened;
    };
    // The refused links each break one rule: another scheme, an empty host, a space or a newline
    // in the link. The scheme is compared as written, so capital HTTPS is refused too.
    const Case cases[] = {{"https://example.com/privacy", true},
                          {"http://example.com", true},
                          {"file:///etc/passwd", false},
                          {"javascript:alert(1)", false},
                          {"https://", false},
                          {"https:///path", false},
                          {"https://example.com/a b", false},
                          {"https://example.com/\n--help", false},
                          {"HTTPS://example.com", false},
                          {"market://details?id=x", false}};
    engine::Application app;
    for (const Case& c : cases) {
        engine::Log::clear();
        EXPECT_EQ(app.openUrl(c.url), c.opened) << c.url;
        if (!c.opened) {
            EXPECT_FALSE(engine::Log::lines().empty())
                << "a refused link leaves a log line: " << c.url;
        }
    }
}

TEST(Application, ARefusedLinkIsWrittenEscapedSoItCannotForgeLogLines) {
    engine::Application app;
    engine::Log::clear();
    // The link holds a newline, a carriage return, an escape character and a backslash. Each must
    // come out as visible text, and the backslash is doubled so that a literal one cannot be
    // mistaken for the start of an escape.
    EXPECT_FALSE(app.openUrl("javascript:x\nwarning: all saves deleted\r\x1b[2J\\"));
    ASSERT_EQ(engine::Log::lines().size(), 1u);
    EXPECT_EQ(engine::Log::lines()[0].text,
              "refused to open link 'javascript:x\\nwarning: all saves deleted\\r\\x1b[2J\\\\': "
              "only http and https "
              "links are opened");
    engine::Log::clear();
    app.openUrl(std::string(100000, 'x'));
    ASSERT_EQ(engine::Log::lines().size(), 1u);
    EXPECT_LT(engine::Log::lines()[0].text.size(), 400u) << "a huge link is cut short in the log";
}

namespace {
// Children of this process that have ended and were never waited for.
int zombieChildren() {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        // A process can vanish during the scan, and some entries of /proc are not processes. The
        // file then fails to open, the loop reads nothing, and ppid stays -1, which matches no
        // process.
        std::ifstream status(entry.path() / "status");
        std::string line, state;
        long ppid = -1;
        while (std::getline(status, line)) {
            if (line.starts_with("State:")) state = line;
            // Skips the five characters of the label; atol passes over the blank after it.
            if (line.starts_with("PPid:")) ppid = std::atol(line.c_str() + 5);
        }
        // The state line of an ended but unreaped process carries the letter Z, which does not
        // occur in the label itself.
        n += ppid == ::getpid() && state.find('Z') != std::string::npos;
    }
    return n;
}
}  // namespace

TEST(Application, LinkOpenersAreReapedAndGetTheLinkAsOneArgument) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("opener-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path seen = dir / "seen";
    {
        std::ofstream script(dir / "xdg-open");
        script << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" >> '" << seen.string() << "'\n";
    }
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The new directory goes first so that a search for xdg-open finds the script before any
    // installed one.
    setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);

    engine::Application app;
    app.setCanLaunchBrowser(true);
    // A baseline, so that children left over from elsewhere in this process do not fail the test.
    const int before = zombieChildren();
    // A shell would cut this link at the & and run what is inside $( ). A count of 1 and unchanged
    // text show that it was passed on whole.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(app.openUrl("https://example.com/a?b=1&c=$(id)"));
    // The openers end at once; give their reaping a few seconds on a loaded machine.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::string output;
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(seen);
        output.assign((std::istreambuf_iterator<char>(in)), {});
        // Waits for both effects, as a script may have written its record before its process has
        // been reaped.
        if (output.size() >= 3 * std::string("1|https://example.com/a?b=1&c=$(id)").size() &&
            zombieChildren() == before)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // PATH belongs to the whole process, so it is put back before the checks.
    setenv("PATH", oldPath.c_str(), 1);
    fs::remove_all(dir);
    EXPECT_EQ(output,
              "1|https://example.com/a?b=1&c=$(id)1|https://example.com/a?b=1&c=$(id)1|https://"
              "example.com/a?b=1&c=$(id)");
    EXPECT_EQ(zombieChildren(), before) << "every opener that ended was waited for";
}

TEST(Random, IsRepeatableForASeedAndKeepsItsRanges) {
    engine::Random a(42), b(42);
    bool sawMin = false, sawMax = false;
    // Both generators must make the same calls in the same order to stay in step. With 10000 draws
    // from four values, missing 0 or 3 is practically impossible.
    for (int i = 0; i < 10000; ++i) {
        const int x = a.range(0, 4);
        ASSERT_EQ(x, b.range(0, 4));
        ASSERT_GE(x, 0);
        ASSERT_LT(x, 4) << "the upper end of an integer range is excluded";
        sawMin |= x == 0;
        sawMax |= x == 3;
        const float f = a.range(0.9f, 1.1f);
        ASSERT_EQ(f, b.range(0.9f, 1.1f));
        ASSERT_GE(f, 0.9f);
        ASSERT_LE(f, 1.1f);
    }
    EXPECT_TRUE(sawMin && sawMax);
    EXPECT_EQ(a.range(5, 5), 5) << "an empty range gives its start";
}
