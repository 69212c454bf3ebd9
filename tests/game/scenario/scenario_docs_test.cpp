// docs/scenarios.md and the runner name the same commands, expectations and shared values: an
// entry added to a table without a line in the docs, or a documented word the runner no longer
// takes, fails here.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/scenario/scenario_table.h"
#include "support/test_engine.h"

namespace {

std::vector<std::string> split(const std::string& text, char by) {
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, by))
        if (!part.empty()) out.push_back(part);
    return out;
}

// The names the docs' tables give in their first column: `frames N` in the table of commands
// names the command frames, `expect int\|float KEY VALUE` in the table of expectations the
// expectations int and float, `Level1.SpawnCount` in the table of shared values that value.
struct Documented {
    std::set<std::string> commands, expectations, shared;
};

Documented documented() {
    Documented out;
    std::ifstream in(std::string(GAME_SOURCE_DIR) + "/docs/scenarios.md");
    EXPECT_TRUE(in) << "docs/scenarios.md cannot be read";
    std::set<std::string>* table = nullptr;
    std::string line;
    while (std::getline(in, line)) {
        if (line.starts_with("| command |"))
            table = &out.commands;
        else if (line.starts_with("| expectation |"))
            table = &out.expectations;
        else if (line.starts_with("| name | kind |"))
            table = &out.shared;
        else if (!line.starts_with("|"))
            table = nullptr;
        if (!table || !line.starts_with("| `")) continue;
        std::string cell;  // up to the first column bar that is not written \|
        for (size_t i = 1; i < line.size() && !(line[i] == '|' && line[i - 1] != '\\'); ++i)
            if (line[i] != '\\') cell += line[i];
        for (size_t open = cell.find('`'); open != std::string::npos;) {
            const size_t close = cell.find('`', open + 1);
            if (close == std::string::npos) break;
            std::vector<std::string> words = split(cell.substr(open + 1, close - open - 1), ' ');
            if (table == &out.expectations && !words.empty() && words[0] == "expect")
                words.erase(words.begin());
            if (!words.empty())
                for (const std::string& name : split(words[0], '|')) table->insert(name);
            open = cell.find('`', close + 1);
        }
    }
    return out;
}

void sameNames(const std::set<std::string>& inRunner, const std::set<std::string>& inDocs,
               const char* kind) {
    for (const std::string& name : inRunner)
        EXPECT_TRUE(inDocs.count(name))
            << "the " << kind << " '" << name << "' has no row in docs/scenarios.md";
    for (const std::string& name : inDocs)
        EXPECT_TRUE(inRunner.count(name)) << "docs/scenarios.md lists the " << kind << " '" << name
                                          << "', which the runner does not know";
}

std::set<std::string> names(std::span<const engine::scenario::Entry> table) {
    std::set<std::string> out;
    for (const auto& entry : table) out.insert(std::string(entry.name));
    return out;
}

TEST(ScenarioDocs, TheDocsNameEveryCommandExpectationAndSharedValueAndNoOther) {
    test::TestEngine t;  // registers the game's types, and with them their shared values
    const Documented docs = documented();
    sameNames(names(engine::scenario::commands()), docs.commands, "command");
    sameNames(names(engine::scenario::expectations()), docs.expectations, "expectation");
    const std::vector<std::string> shared = engine::SharedValues::names();
    sameNames({shared.begin(), shared.end()}, docs.shared, "shared value");
}

}  // namespace
