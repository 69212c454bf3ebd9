#pragma once
// Scenarios: text files that drive the game headless with a fixed frame time and check what it
// shows. The format is documented in docs/scenarios.md and kept stable.
#include <iosfwd>
#include <memory>
#include <string>

namespace engine {

class Engine;
namespace scenario {
class Context;
}

struct ScenarioOutcome {
    int passed = 0;
    int failed = 0;
    bool aborted = false;  // a line could not be understood or carried out
    int exitCode() const { return aborted ? 2 : (failed > 0 ? 1 : 0); }
};

class ScenarioRunner {
public:
    ScenarioRunner(Engine& engine, std::string file, std::ostream& out);
    ~ScenarioRunner();
    // Runs the whole file; prints each failed expectation with its line number and ends with
    // the line "N passed, N failed".
    ScenarioOutcome run();
    // Runs text instead of the file (tests).
    ScenarioOutcome runText(const std::string& text);

    double frameTime = 1.0 / 60.0;

    // Every command and expectation with its usage, from the tables the runner reads, and the
    // shared values of the types registered so far.
    static void printHelp(std::ostream& out);

private:
    void execute(const std::string& raw);

    Engine& engine_;
    std::string file_;
    std::ostream& out_;
    std::unique_ptr<scenario::Context> context_;
};

}  // namespace engine
