#pragma once
// Scenarios: text files that drive the game headless with a fixed frame time and check what it
// shows. The format is documented in docs/scenarios.md and kept stable.
#include <iosfwd>
#include <string>
#include <vector>

namespace engine {

class Engine;

struct ScenarioOutcome {
    int passed = 0;
    int failed = 0;
    bool aborted = false;  // a line could not be understood or carried out
    int exitCode() const { return aborted ? 2 : (failed > 0 ? 1 : 0); }
};

class ScenarioRunner {
public:
    ScenarioRunner(Engine& engine, std::string file, std::ostream& out);
    // Runs the whole file; prints each failed expectation with its line number and ends with
    // the line "N passed, N failed".
    ScenarioOutcome run();
    // Runs text instead of the file (tests).
    ScenarioOutcome runText(const std::string& text);

    double frameTime = 1.0 / 60.0;

private:
    struct Line;
    void execute(const Line& line);
    void stepFrames(long frames);

    Engine& engine_;
    std::string file_;
    std::ostream& out_;
    ScenarioOutcome outcome_;
    size_t logMark_ = 0;
};

}  // namespace engine
