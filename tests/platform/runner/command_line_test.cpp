// Options read from one table: a bad option or value is refused naming it and what it takes, a
// switch that ends the reading leaves the rest unread, what goes with what is checked in the
// table's order, and the usage is printed from the rows in one column.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <vector>

#include "platform/runner/command_line.h"

namespace {

// The handlers in kTable write what they read into a Target. read() turns a list of strings into
// an argv, runs the reader over that table and hands back the refusal, or an empty string when
// everything was accepted. The tests compare that text, pass the options recorded in GivenOptions
// on to checkCombinations, or print the usage from the same rows; the number readers are tried on
// their own at the end.
struct Target {
    long count = 0;
    bool fast = false;
    bool help = false;
    std::optional<std::string> name;
};

using Option = engine::Option<Target>;
// A row holds the option, its value's placeholder, the usage text, what the value may be, the
// handler, the option it has to go with, whether it ends the reading, and a tail for the refusal.
const Option kTable[] = {
    {"--count", "N", "how many\nof them", "a whole number from 0 to 9",
     [](Target& t, const std::string& v) {
         // readWhole stores the number before the range is looked at: "3x" fails in readWhole,
         // while 12 is already in t.count when the range refuses it.
         return engine::readWhole(v, t.count) && t.count >= 0 && t.count <= 9;
     }},
    {"--fast", "", "go fast", "", [](Target& t, const std::string&) { return t.fast = true; },
     "--name"},
    {"--a-very-long-name",
     "WORD",
     "a name",
     "a word without blanks",
     [](Target& t, const std::string& v) {
         // Checked before the assignment, so a refused "a b" leaves name unset.
         if (v.find(' ') != std::string::npos) return false;
         t.name = v;
         return true;
     },
     {},
     false,
     "; blanks go nowhere"},
    {"--name", "WORD", "", "", [](Target& t, const std::string& v) { return bool(t.name = v); }},
    {"--help",
     "",
     "this text",
     "",
     [](Target& t, const std::string&) { return t.help = true; },
     {},
     true},
};

std::string read(std::vector<std::string> args, Target& t, engine::GivenOptions& given) {
    // argv[0] stands for the program's name. The other pointers lead into the by-value args, so
    // they hold only until read returns.
    std::vector<char*> argv{const_cast<char*>("prog")};
    for (std::string& a : args) argv.push_back(a.data());
    return engine::readCommandLine<Target>(kTable, int(argv.size()), argv.data(), t, given);
}

}  // namespace

TEST(CommandLine, ABadOptionOrValueIsRefusedNamingIt) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--count", "3"}, ""},
        {{"--count", "12"}, "--count takes a whole number from 0 to 9, not '12'"},
        {{"--count", "3x"}, "--count takes a whole number from 0 to 9, not '3x'"},
        {{"--count"}, "--count needs a value"},
        {{"--fast", "--what"}, "unknown option '--what'"},
        {{"--a-very-long-name", "a b"},
         "--a-very-long-name takes a word without blanks, not 'a b'; blanks go nowhere"},
        {{"--help", "--what"}, ""},  // --help ends the reading: the rest is not looked at
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        Target t;
        engine::GivenOptions given;
        EXPECT_EQ(read(c.args, t, given), c.says);
    }
}

TEST(CommandLine, WhatGoesWithWhatIsCheckedInOrder) {
    const engine::Exclusion exclusions[] = {
        {"--help", {"--count", "--name"}, "help is all it does"},
    };
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // --help comes last because it ends the reading: options after it would never reach given.
    // Both --count and --name are excluded there, yet only the first is named.
    const Case cases[] = {
        {{"--fast", "--name", "x"}, ""},
        {{"--fast"}, "--fast goes with --name"},
        {{"--count", "1", "--name", "x", "--help"},
         "--count does not combine with --help; help is all it does"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        Target t;
        engine::GivenOptions given;
        // "--fast" alone passes the reader; its missing partner is found only by
        // checkCombinations.
        ASSERT_EQ(read(c.args, t, given), "");
        EXPECT_EQ(engine::checkCombinations<Target>(kTable, exclusions, given), c.says);
    }
}

TEST(CommandLine, TheUsageIsPrintedFromTheRowsInOneColumn) {
    std::ostringstream out;
    engine::printUsage<Target>(out, kTable);
    // The text column starts after 22 characters. "--a-very-long-name WORD" takes 25 with its
    // indent, so two blanks follow it instead, and --name, whose usage text is empty, gets no
    // line.
    EXPECT_EQ(out.str(),
              "  --count N           how many\n"
              "                      of them\n"
              "  --fast              go fast\n"
              "  --a-very-long-name WORD  a name\n"
              "  --help              this text\n");
}

TEST(CommandLine, NumbersAreWholeTextsAndASeedHasNoSign) {
    long n = 0;
    uint64_t u = 0;
    double d = 0;
    EXPECT_TRUE(engine::readWhole("-4", n));
    EXPECT_EQ(n, -4);
    EXPECT_FALSE(engine::readWhole("4.5", n));
    EXPECT_FALSE(engine::readWhole("", n));
    EXPECT_FALSE(engine::readUnsigned("-1", u)) << "would wrap round to the largest seed";
    EXPECT_TRUE(engine::readUnsigned("18446744073709551615", u));
    // One more than the largest 64-bit value, 2^64 - 1, which the line before accepts: overflow is
    // refused, not wrapped.
    EXPECT_FALSE(engine::readUnsigned("18446744073709551616", u));
    EXPECT_TRUE(engine::readReal("0.25", d));
    EXPECT_FALSE(engine::readReal("0.25s", d));
}
