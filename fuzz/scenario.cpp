// A scenario from anywhere, run through ScenarioRunner::runText on the game's own scenes.
//
// Lines that ask for long runs (more than 600 frames, more than 10 seconds, a drag over more than
// 600 frames, a new frame time) are left out: they are valid and only slow, and would turn every
// input into a time-out. Frame counts that no run can hold are the scenario runner's own errors
// and are left out with them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "fuzz_engine.h"
#include "platform/scenario/scenario.h"

namespace {

bool withinBounds(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w && words.size() < 7;) words.push_back(w);
    if (words.empty()) return true;
    auto atMost = [&](size_t index, double limit) {
        if (words.size() <= index) return true;
        char* end = nullptr;
        const double v = std::strtod(words[index].c_str(), &end);
        return v >= -limit && v <= limit;
    };
    if (words[0] == "frametime") return false;
    if (words[0] == "frames") return atMost(1, 600);
    if (words[0] == "seconds") return atMost(1, 10);
    if (words[0] == "drag") return atMost(5, 600);
    return true;
}

class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string kept;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        kept += (withinBounds(line) ? line : std::string()) + "\n";
    auto e = fuzz::freshEngine();
    NullBuffer nothing;
    std::ostream out(&nothing);
    engine::ScenarioRunner runner(*e, "fuzz.scn", out);
    runner.runText(kept);
    fuzz::tidy(*e);
    return 0;
}
