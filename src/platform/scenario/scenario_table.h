#pragma once
// Inside the scenario runner: the tables of commands and expectations, what their entries act
// on, and the reading of a line's words. Each entry is one row: its name, its usage (printed by
// `game --scenario-help` and in "usage:" errors), how many words follow the name, and the
// function that carries it out. docs/scenarios.md names every entry; a test holds it to that.
#include <climits>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_info.h"
#include "platform/runner/runner.h"

namespace engine {

class Engine;

namespace scenario {

// A line that cannot be carried out stops the scenario; a failed expectation does not.
struct Abort : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Token {
    std::string text;
    bool quoted = false;
};

// Splits a line into words; `#` starts a comment, text with blanks goes in double quotes.
std::vector<Token> tokenize(const std::string& line);

// The words after a command's name (or after `expect NAME`), with readers that name what they
// expected when a word does not fit.
class Args {
public:
    explicit Args(std::span<const Token> tokens) : tokens_(tokens) {}
    size_t size() const { return tokens_.size(); }
    const Token& token(size_t i) const { return tokens_[i]; }
    const std::string& word(size_t i) const { return tokens_[i].text; }

    // Any finite number.
    double number(size_t i, const char* what) const;
    // A number a float holds (scenario values end in float fields and positions).
    float real(size_t i, const char* what) const;
    // A whole number from min to max.
    long whole(size_t i, const char* what, long min = INT_MIN, long max = INT_MAX) const;
    // A whole number of 0 or more that fits an int: frames, counts.
    long count(size_t i, const char* what) const { return whole(i, what, 0, INT_MAX); }
    bool boolean(size_t i) const;

private:
    std::span<const Token> tokens_;
};

// The run in progress: what commands drive and expectations look at.
class Context {
public:
    Context(Engine& engine, std::string file, std::ostream& out, double& frameTime);
    ~Context();

    Engine& engine;
    std::string file;
    std::ostream& out;
    double& frameTime;
    int line = 0;
    int passed = 0;
    int failed = 0;
    ScopedLogCapture log;              // what log expectations read: the lines since clearlog
    std::map<int, glm::vec2> fingers;  // the fingers a `touch` line put down, where they are

    void pass() { ++passed; }
    void fail(const std::string& what);
    // Runs frames through the runner, at the frame time, until done or the game quits.
    void stepFrames(long frames);
    // The object at a path, "tag:Enemy" (the first active one), "tag:Enemy#2" (the third, in
    // scene order), "tag:Enemy#2/HealthBar" (a child of it); null when there is none.
    SceneObject* find(const std::string& target);
    SceneObject& object(const std::string& target);  // or Abort
    template <class T>
    T& widget(const std::string& target, const char* what);
    // Steps the frames and draws the screenshots (offscreen, opened on first use).
    Runner runner;
};

template <class T>
T& Context::widget(const std::string& target, const char* what) {
    T* w = object(target).getComponent<T>();
    if (!w) throw Abort("'" + target + "' has no " + what);
    return *w;
}

struct Entry {
    std::string_view name;
    std::string_view usage;
    std::string_view summary;  // one line for the help text
    size_t minArgs = 0;        // words after the name
    size_t maxArgs = 0;
    void (*run)(Context&, const Args&) = nullptr;
};

std::span<const Entry> commands();
std::span<const Entry> expectations();  // each follows the word `expect`

// A process-wide value by "Class.name"; an unknown name is an Abort that lists the known ones.
SharedValue sharedValue(const std::string& name);

// A quoted text, as failure messages show texts.
std::string quote(const std::string& s);
// A number as failure messages show it (shortest form, as streams write it).
std::string fmt(double v);
bool near(double a, double b, double tolerance);

}  // namespace scenario
}  // namespace engine
