/*
 * Turns command-line words into fields of Options by means of a table: each row joins an option's
 * name and help to a reader that stores the value, or returns false to refuse it. The usage text
 * is printed from the same rows, so a new option needs a field in Options and a row here. Optional
 * fields stay unset until their reader accepts a value, which lets later code tell a default from
 * a choice. Combinations that make no sense are listed apart, as exclusions.
 */
#include "game_options.h"

#include "autoplay/autoplay.h"
#include "platform/scene/scene_loader.h"

namespace {

// "800x600": whole pixels on each side, within what a GL surface holds.
bool readSize(const std::string& text, std::optional<glm::ivec2>& out) {
    // Splits at the first lower-case x: "800x600" gives "800" and "600", while "800X600" has no x
    // to split at and is refused.
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    long w = 0, h = 0;
    if (!engine::readWhole(text.substr(0, x), w) || !engine::readWhole(text.substr(x + 1), h))
        return false;
    // Both limits are allowed, so 64x64 and 8192x8192 pass and 8193 does not. The test is made on
    // the long values, before they are narrowed to int.
    constexpr long kMin = 64, kMax = 8192;
    if (w < kMin || h < kMin || w > kMax || h > kMax) return false;
    // Written only when both sides have passed, so a refused size leaves the option unset.
    out = glm::ivec2(int(w), int(h));
    return true;
}

// The field is a template argument, so each instance is a plain function with the reader's
// signature and can stand in the table without a lambda. It accepts any text, an empty one
// included; whether a path can be used is not checked here.
template <std::optional<std::string> Options::*field>
bool text(Options& o, const std::string& v) {
    o.*field = v;
    return true;
}

// The reader for switches that take no value: it ignores its text argument. The --help and -h rows
// use the same instance and so set the same field.
template <bool Options::*field>
bool on(Options& o, const std::string&) {
    o.*field = true;
    return true;
}

using Option = engine::Option<Options>;
// Made at start-up, not at compile time: the bot's profile names come from its own table.
const Option kOptions[] = {
    {"--scene",
     "NAME",
     "start in this scene of assets/scenes (default: the scene at build index 0);\n"
     "a name, never a path",
     "the name of a scene",
     [](Options& o, const std::string& v) {
         // Checked before it is stored, so a refused name leaves the scene unset.
         if (!engine::SceneLoader::isSceneName(v)) return false;
         o.scene = v;
         return true;
     },
     {},
     false,
     "; a scene file is given by its path with --scene-file"},
    {"--scene-file", "PATH", "start in this scene file instead, outside the build list", "",
     text<&Options::sceneFile>},
    {"--store", "PATH",
     "preference store file (default: $XDG_DATA_HOME/mission-strike/prefs.db;\n"
     "a scenario keeps its store in memory unless given one)",
     "", text<&Options::store>},
    {"--seed", "N", "seed of the random numbers, 0 to 18446744073709551615 (default 1)",
     "a whole number from 0 to 18446744073709551615",
     [](Options& o, const std::string& v) { return engine::readUnsigned(v, o.seed); }},
    {"--frames", "N", "stop after N frames", "a whole number of 0 or more",
     [](Options& o, const std::string& v) {
         // Read into a local first, so that "-1" is refused without touching frames. 0 is accepted
         // and stored, which is not the same as leaving the option out.
         long n = 0;
         if (!engine::readWhole(v, n) || n < 0) return false;
         o.frames = n;
         return true;
     }},
    {"--frame-time", "S", "seconds per frame (default 1/60)", "seconds above 0 and at most 1",
     [](Options& o, const std::string& v) {
         // The range leaves out 0 and includes 1. A NaN would fail the comparisons and be refused
         // as well.
         return engine::readReal(v, o.frameTime) && o.frameTime > 0.0 && o.frameTime <= 1.0;
     }},
    {"--headless", "", "run without a window, until quit or --frames", "", on<&Options::headless>},
    {"--autoplay", "",
     "the game plays itself from the front menu: every mission mode, a line\n"
     "per level and one for the run (with no display and none of --headless,\n"
     "--frames or --screenshot, this is what the game does, for 4 levels)",
     "", on<&Options::autoplay>},
    {"--levels", "N",
     "with --autoplay: stop after N levels (default 4 headless, no end in a\n"
     "window; 0: no end)",
     "a whole number from 0 to 1000000",
     [](Options& o, const std::string& v) {
         // 0 has to be accepted, because it asks for a run with no end; the optional field keeps
         // it apart from an option that was not given, whose default depends on how the game runs.
         long n = 0;
         if (!engine::readWhole(v, n) || n < 0 || n > 1000000) return false;
         o.levels = n;
         return true;
     },
     "--autoplay"},
    {"--shots", "DIR",
     "with --autoplay: a PNG of each menu screen, each level's start, first\n"
     "kill, clear and game over (offscreen when there is no display)",
     "", text<&Options::shots>, "--autoplay"},
    {"--trace", "", "with --autoplay: what the bot sees once a second and each tap, on stderr", "",
     on<&Options::trace>, "--autoplay"},
    {"--autoplay-profile", "P",
     "with --autoplay: who plays: expert (the default), human (a person's\n"
     "reaction and aim, keys and mouse) or touch (the same on the touch\n"
     "controls)",
     autoplay::profileNames(),
     [](Options& o, const std::string& v) {
         // The lookup serves only as a check: the name itself is stored, not the profile found.
         // The list of accepted names in this row comes from the bot's table, so it follows
         // changes there.
         if (!autoplay::profileNamed(v)) return false;
         o.profile = v;
         return true;
     },
     "--autoplay"},
    {"--autoplay-mode", "M",
     "with --autoplay: play only this mission mode: level, hostage, bomb or\n"
     "zombies",
     "level, hostage, bomb or zombies",
     [](Options& o, const std::string& v) {
         // The name is checked by the bot's lookup, but the modes named in this row's help and
         // accepted values are written out by hand, so a change to the modes has to be made here
         // too.
         if (!autoplay::modeNamed(v)) return false;
         o.mode = v;
         return true;
     },
     "--autoplay"},
    {"--autoplay-records", "FILE", "with --autoplay: one JSON line per level and one for the run",
     "", text<&Options::records>, "--autoplay"},
    {"--screenshot", "FILE",
     "draw the scene after --frames frames (default 60) into a PNG file; offscreen\n"
     "when there is no display",
     "", text<&Options::screenshot>},
    {"--size", "WxH", "the window's (or the headless screen's) size in pixels (default 1280x720)",
     "WIDTHxHEIGHT in whole pixels from 64 to 8192 (800x600)",
     [](Options& o, const std::string& v) { return readSize(v, o.size); }},
    {"--scenario", "FILE", "play a scenario file and report its expectations", "",
     text<&Options::scenario>},
    {"--record", "FILE",
     "write the session (in a window, headless or in autoplay) as a scenario\n"
     "file: its seed, every input frame by frame, and where it ended;\n"
     "--scenario FILE replays it",
     "", text<&Options::record>},
    {"--scenario-help",
     "",
     "the commands and expectations a scenario file can hold",
     "",
     on<&Options::scenarioHelp>,
     {},
     true},
    {"--assets", "DIR", "folder that holds scenes/ (default: assets next to the working directory)",
     "",
     [](Options& o, const std::string& v) {
         // This field is a plain string with a default, not an optional, so the text reader's
         // template does not fit it.
         o.assets = v;
         return true;
     }},
    {"--help", "", "this text", "", on<&Options::help>, {}, true},
    {"-h", "", "", "", on<&Options::help>, {}, true},
};

// Options a run would silently ignore, refused (checked in this order).
constexpr engine::Exclusion kExclusions[] = {
    {"--autoplay",
     {"--scenario", "--scene", "--scene-file", "--screenshot"},
     "the bot starts on the front menu and takes its pictures with --shots DIR"},
    {"--scenario", {"--record"}, "a scenario is a recording already"},
    {"--scenario",
     {"--screenshot"},
     "a scenario takes its screenshots with the line: screenshot \"FILE.png\""},
    {"--scenario",
     {"--scene", "--scene-file", "--frames"},
     "the scenario loads its scenes and runs its frames itself (load \"NAME\", frames N)"},
};

}  // namespace

// The span points into the static table and copies nothing. That table is filled during start-up,
// so do not call this from another file's static initializer, which may run first.
std::span<const engine::Option<Options>> gameOptions() {
    return kOptions;
}

// The order of the entries counts: a command line with --autoplay, --scenario and --record breaks
// the first entry and the second, and the --autoplay one comes first. This table is constexpr, so
// it needs no start-up work.
std::span<const engine::Exclusion> gameExclusions() {
    return kExclusions;
}

// Writes to the stream it is given, so the caller chooses where the usage goes.
void printUsage(std::ostream& out) {
    out << "usage: game [options]\n";
    engine::printUsage<Options>(out, kOptions);
}
