/*
 * Runs a scenario text against the engine, one line at a time. Each line is split into tokens, its
 * first word (or the word after `expect`) is looked up in a table, and the entry found is run with
 * the remaining tokens as arguments. The handlers share one Context, which carries the engine, the
 * current line number, the captured log and the pass and fail counts. A failed check is counted
 * and the run goes on, while an exception ends it. Each run resets the counts and the log but not
 * the engine, so a second text starts from the state the first one left.
 */
#include "platform/scenario/scenario.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <ostream>
#include <sstream>

#include "platform/core/file_read.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/scenario/scenario_table.h"

namespace engine {
namespace scenario {

std::vector<Token> tokenize(const std::string& line) {
    std::vector<Token> out;
    size_t i = 0;
    while (i < line.size()) {
        // The cast is needed because isspace is undefined for negative char values, which bytes of
        // UTF-8 text can be.
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        // A # opens a comment only where a token would start, so tag:Enemy#2 stays whole.
        if (line[i] == '#') break;
        Token t;
        if (line[i] == '"') {
            t.quoted = true;
            ++i;
            while (i < line.size() && line[i] != '"') {
                // A backslash makes the next character plain text, so \" does not close the quote.
                // There are no other escapes: \n gives the letter n.
                if (line[i] == '\\' && i + 1 < line.size()) ++i;
                t.text += line[i++];
            }
            // Reaching the end of the line inside quotes stops the run, since a text cannot
            // continue on the next line.
            if (i >= line.size()) throw Abort("a quoted text is not closed");
            ++i;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
                t.text += line[i++];
        }
        out.push_back(std::move(t));
    }
    return out;
}

double Args::number(size_t i, const char* what) const {
    const std::string& text = word(i);
    try {
        size_t used = 0;
        const double v = std::stod(text, &used);
        // The whole word has to be used up: stod reads 12 from 12abc and uses 2 of 5 characters,
        // which is refused. stod also accepts inf and nan, hence the test for a finite value.
        if (used == text.size() && std::isfinite(v)) return v;
    } catch (const std::exception&) {
    }
    throw Abort(std::string("expected ") + what + ", got '" + text + "'");
}

float Args::real(size_t i, const char* what) const {
    const double v = number(i, what);
    // Checked before the cast, because converting a double beyond the float range is undefined.
    if (std::abs(v) > double(FLT_MAX))
        throw Abort(std::string("expected ") + what + " from " + fmt(-FLT_MAX) + " to " +
                    fmt(FLT_MAX) + ", got '" + word(i) + "'");
    return static_cast<float>(v);
}

long Args::whole(size_t i, const char* what, long min, long max) const {
    const double v = number(i, what);
    // Judged by value and not by spelling, so 3.0 and 1e3 are accepted as whole numbers and 2.5 is
    // not.
    if (v != std::floor(v))
        throw Abort(std::string("expected ") + what + " (a whole number), got '" + word(i) + "'");
    // Compared as doubles, before any conversion: a number beyond the range has no integer value.
    if (v < double(min) || v > double(max))
        throw Abort(std::string("expected ") + what + " from " + std::to_string(min) + " to " +
                    std::to_string(max) + ", got '" + word(i) + "'");
    return static_cast<long>(v);
}

bool Args::boolean(size_t i) const {
    const std::string& text = word(i);
    if (text == "true" || text == "on") return true;
    if (text == "false" || text == "off") return false;
    throw Abort("expected true or false, got '" + text + "'");
}

Context::Context(Engine& e, std::string f, std::ostream& o, double& ft)
    : engine(e), file(std::move(f)), out(o), frameTime(ft), runner(e) {}

Context::~Context() = default;

// Does not throw: the failure is counted, printed with its file and line, and the run goes on.
void Context::fail(const std::string& what) {
    ++failed;
    out << file << ":" << line << ": " << what << "\n";
}

void Context::stepFrames(long frames) {
    runner.setFrameTime(frameTime);  // a `frametime` line may have changed it
    runner.steps(frames);
}

// Resolves a path, or a tag with an optional index and child path. tag:Enemy#2/Body/Head takes the
// third object tagged Enemy (indexes start at 0) and looks for Body/Head below it. Returns null
// when nothing is there and throws only for a malformed index.
SceneObject* Context::find(const std::string& target) {
    if (!target.starts_with("tag:")) return engine.world().findPath(target);
    std::string tag = target.substr(4);
    std::string below;
    // The child path is cut off before the index is looked for, so a # in a child's name is not
    // read as one.
    if (const size_t slash = tag.find('/'); slash != std::string::npos) {
        below = tag.substr(slash + 1);
        tag = tag.substr(0, slash);
    }
    size_t index = 0;
    if (const size_t hash = tag.find('#'); hash != std::string::npos) {
        const char* first = tag.data() + hash + 1;
        const char* last = tag.data() + tag.size();
        const auto [end, error] = std::from_chars(first, last, index);
        // from_chars into an unsigned type refuses a minus sign, and `end != last` catches
        // trailing characters as in #2x.
        if (error != std::errc() || end != last || first == last)
            throw Abort("expected tag:TAG#N with N a whole number of 0 or more, got '" + target +
                        "'");
        tag = tag.substr(0, hash);
    }
    const auto all = engine.world().findAllWithTag(tag);
    // Also covers a tag that no object carries, where the list is empty and index 0 is already too
    // high.
    if (index >= all.size()) return nullptr;
    return below.empty() ? all[index] : all[index]->findChild(below);
}

namespace {

std::string names(const std::vector<const SceneObject*>& objects) {
    constexpr size_t kShown = 12;
    std::string out;
    for (size_t i = 0; i < objects.size() && i < kShown; ++i)
        out += (i ? ", " : "") + objects[i]->name();
    if (objects.size() > kShown) out += ", ... (" + std::to_string(objects.size()) + " in all)";
    return out.empty() ? "nothing" : out;
}

// What lies nearest a path that leads nowhere, so a scenario's author can see the right name.
std::string nearestTo(const World& world, const std::string& path) {
    const Scene* scene = world.activeScene();
    if (!scene) return "no scene is loaded (a scenario starts with none: load or loadfile one)";
    if (path.starts_with("tag:") || path.starts_with("template:")) return "";
    std::string known;
    const SceneObject* deepest = nullptr;
    // Tries ever longer prefixes: for UI/Menu/Play first UI, then UI/Menu. The full path is left
    // out, since it has already failed. The last prefix found is the one whose children are
    // listed.
    for (size_t slash = path.find('/'); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        const SceneObject* o = world.findPath(path.substr(0, slash));
        if (!o) break;
        deepest = o;
        known = path.substr(0, slash);
    }
    std::vector<const SceneObject*> below;
    if (deepest) {
        below.assign(deepest->children().begin(), deepest->children().end());
        return "'" + known + "' holds " + names(below);
    }
    // The roots are ids, and one that no longer resolves to an object is skipped.
    for (ObjectId id : scene->roots())
        if (const SceneObject* o = world.object(id)) below.push_back(o);
    return "the roots of '" + scene->name() + "' are " + names(below);
}

}  // namespace

// For callers that cannot go on without the object: the reference is always to a found one, and a
// miss throws Abort with a hint.
SceneObject& Context::object(const std::string& target) {
    SceneObject* o = find(target);
    if (!o) {
        const std::string hint = nearestTo(engine.world(), target);
        throw Abort("no object at '" + target + "'" + (hint.empty() ? "" : "; " + hint));
    }
    return *o;
}

// Returns a copy of a variant of pointers, so the caller still reaches the live value through it.
SharedValue sharedValue(const std::string& name) {
    if (const SharedValue* v = SharedValues::find(name)) return *v;
    std::string known;
    for (const std::string& n : SharedValues::names()) known += (known.empty() ? "" : ", ") + n;
    throw Abort("no shared value '" + name + "'; the shared values are " +
                (known.empty() ? "none" : known));
}

// For messages only: quotes inside the text are not escaped, so the result is not meant to be read
// back.
std::string quote(const std::string& s) {
    return "\"" + s + "\"";
}

// Uses the stream's default of six significant digits: 0.1234567 is shown as 0.123457. Two values
// that differ beyond that look alike in a failure message.
std::string fmt(double v) {
    std::ostringstream o;
    o << v;
    return o.str();
}

// The limit itself counts as near. A NaN on either side is never near, since comparisons with it
// are false.
bool near(double a, double b, double tolerance) {
    return std::abs(a - b) <= tolerance;
}

namespace {

const Entry* lookup(std::span<const Entry> table, const std::string& name) {
    for (const Entry& e : table)
        if (e.name == name) return &e;
    return nullptr;
}

void printTable(std::ostream& out, std::span<const Entry> table) {
    size_t width = 0;
    for (const Entry& e : table) width = std::max(width, e.usage.size());
    std::string_view previous;
    for (const Entry& e : table) {
        // Compares with the row just before, so names sharing a usage are folded only when they
        // are neighbours in the table.
        if (e.usage == previous) continue;  // names that share one usage (press|hold|release)
        previous = e.usage;
        out << "  " << e.usage << std::string(width + 2 - e.usage.size(), ' ') << e.summary << "\n";
    }
}

}  // namespace
}  // namespace scenario

using scenario::Abort;

ScenarioRunner::ScenarioRunner(Engine& engine, std::string file, std::ostream& out)
    : engine_(engine),
      file_(std::move(file)),
      out_(out),
      context_(std::make_unique<scenario::Context>(engine_, file_, out_, frameTime)) {
    // A scenario plays as if no ad ever filled, unless it says otherwise (`ads fillRate 1`), sees
    // every ad event in the same frame on every run, and with the networks' caps lifted, so each
    // of the game's requests can be checked on its own (`ads minInterstitialInterval 90` and the
    // like put them back).
    AdSettings ads = engine_.ads().settings();
    ads.fillRate = 0.0;
    ads.lockstep = true;
    ads.liftCaps();
    // Starts from the engine's current settings, so this must run before the first line for `ads`
    // lines to have the last word.
    engine_.ads().configure(ads);
}

ScenarioRunner::~ScenarioRunner() = default;

namespace {
// A scenario is a few hundred lines; the cap only stops a read of something that is not one.
constexpr std::uintmax_t kMaxScenarioBytes = 16u << 20;
}  // namespace

ScenarioOutcome ScenarioRunner::run() {
    std::string text;
    try {
        text = readFileBytes(file_, kMaxScenarioBytes, "a scenario");
    } catch (const FileReadError& e) {
        using Why = FileReadError::Why;
        out_ << file_ << ": cannot be read"
             << (e.why == Why::Folder    ? " (it is a folder)"
                 : e.why == Why::Missing ? ""
                                         : ": it " + e.problem)
             << "\n0 passed, 1 failed\n";
        // An unreadable file counts as one failure and as aborted, so it can never look like a run
        // in which nothing failed.
        return {0, 1, true};
    }
    return runText(text);
}

ScenarioOutcome ScenarioRunner::runText(const std::string& text) {
    scenario::Context& c = *context_;
    c.passed = c.failed = 0;
    c.log.clear();
    ScenarioOutcome outcome;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Set before the line runs, because Context::fail prints it.
        c.line = ++number;
        try {
            execute(raw);
        } catch (const std::exception& e) {
            // An Abort, or anything the engine threw while carrying out the line.
            out_ << file_ << ":" << number << ": " << e.what() << " (scenario stopped)\n";
            // The line that threw counts as one failure, and the lines after it are not run. The
            // totals are still printed.
            ++c.failed;
            outcome.aborted = true;
            break;
        }
    }
    outcome.passed = c.passed;
    outcome.failed = c.failed;
    out_ << outcome.passed << " passed, " << outcome.failed << " failed\n";
    return outcome;
}

void ScenarioRunner::execute(const std::string& raw) {
    const std::vector<scenario::Token> tokens = scenario::tokenize(raw);
    if (tokens.empty()) return;
    // The span only views the local tokens, so the arguments are valid just while the handler
    // runs.
    std::span<const scenario::Token> words(tokens);
    const scenario::Entry* entry = nullptr;
    if (tokens[0].text == "expect") {
        if (tokens.size() < 2) throw Abort("usage: expect WHAT ...");
        entry = scenario::lookup(scenario::expectations(), tokens[1].text);
        if (!entry) throw Abort("unknown expectation '" + tokens[1].text + "'");
        // Skips `expect` and the name: `expect int coins 5` leaves coins and 5, which is what the
        // table's limits count.
        words = words.subspan(2);
    } else {
        entry = scenario::lookup(scenario::commands(), tokens[0].text);
        if (!entry) throw Abort("unknown command '" + tokens[0].text + "'");
        words = words.subspan(1);
    }
    // The one check on the number of arguments; handlers with optional ones look at size()
    // themselves.
    if (words.size() < entry->minArgs || words.size() > entry->maxArgs)
        throw Abort("usage: " + std::string(entry->usage));
    entry->run(*context_, scenario::Args(words));
}

void ScenarioRunner::printHelp(std::ostream& out) {
    out << "A scenario file holds one command per line; # starts a comment and text with blanks\n"
           "goes in double quotes (docs/scenarios.md). Run one with game --scenario FILE.\n"
           "\nCommands:\n";
    scenario::printTable(out, scenario::commands());
    out << "\nExpectations (a failed one is reported with its line and the run goes on):\n";
    scenario::printTable(out, scenario::expectations());
    out << "\nShared values (shared NAME VALUE, expect shared NAME VALUE):\n";
    for (const std::string& name : SharedValues::names()) out << "  " << name << "\n";
}

}  // namespace engine
