// Scenario commands: what a line that drives the game does.
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>

#include "platform/core/log.h"
#include "platform/core/type_info.h"
#include "platform/engine/engine.h"
#include "platform/reflect/load_context.h"
#include "platform/scenario/scenario_table.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

namespace engine::scenario {
namespace {

// Screen positions are pixels from the bottom left, as the window reports them after flipping.
glm::vec2 at(const Args& a, size_t i) {
    // Reads two arguments in a row, the x at `i` and the y after it: drag takes its start from 0
    // and its end from 2.
    return {a.real(i, "x"), a.real(i + 1, "y")};
}

// Key names are tried first, so a button that shares its name with a key cannot be reached from
// here. Any other name is passed on as a button's, with no check in this function that such a
// button exists.
void setKeyOrButton(Input& in, const std::string& name, bool held) {
    if (auto key = keyFromName(name))
        in.setKey(*key, held);
    else
        in.setButton(name, held);
}

// A handler's argument as the line writes it: "text", true/false, a number, or a bare word
// (a string). A whole number goes to an int handler as an int and must fit one.
Arg handlerArg(const Token& t, ArgKind takes) {
    // Quotes keep the text as it is: "5" and "true" in quotes reach the handler as strings.
    if (t.quoted) return t.text;
    if (t.text == "true") return true;
    if (t.text == "false") return false;
    size_t used = 0;
    long long whole = 0;
    bool wholeOutOfRange = false;
    try {
        // stoll stops at the first character that does not fit, so `used` tells a whole number
        // from the rest: "12" uses both characters, while "1.5" uses one of three and goes on to
        // be read as a real.
        whole = std::stoll(t.text, &used);
    } catch (const std::out_of_range&) {
        wholeOutOfRange = true;
        // Too many digits even for a long long. Counting the text as fully used sends it into the
        // range check below instead of letting it pass for a word.
        used = t.text.size();
    } catch (const std::exception&) {
        used = 0;
    }
    // 3000000000 is above INT_MAX (2147483647): a float handler still gets it, through stod below,
    // and for any other kind the command is refused instead of cutting the number short.
    if (used == t.text.size() && (wholeOutOfRange || whole < INT_MIN || whole > INT_MAX)) {
        if (takes != ArgKind::Float)
            throw Abort("the argument " + t.text + " does not fit an int (" +
                        std::to_string(INT_MIN) + " to " + std::to_string(INT_MAX) + ")");
    } else if (used == t.text.size()) {
        return static_cast<int>(whole);
    }
    double real = 0.0;
    try {
        real = std::stod(t.text, &used);
    } catch (const std::out_of_range&) {
        throw Abort("the argument " + t.text + " does not fit a float");
    } catch (const std::exception&) {
        return t.text;
    }
    // Text that only starts as a number, such as "3rd", is a plain word.
    if (used != t.text.size()) return t.text;
    // stod also accepts "inf" and "nan", and 1e39 fits a double but not a float; these are refused
    // before the cast.
    if (!std::isfinite(real) || std::abs(real) > double(FLT_MAX))
        throw Abort("the argument " + t.text + " does not fit a float");
    return static_cast<float>(real);
}

void frametime(Context& c, const Args& a) {
    c.frameTime = a.number(0, "seconds");
    if (c.frameTime <= 0) throw Abort("the frame time must be above 0");
}

void load(Context& c, const Args& a) {
    try {
        // A scene file error is passed on as an Abort, the same way the other commands here refuse
        // a line.
        c.engine.scenes().loadNow(a.word(0));
    } catch (const SceneFileError& e) {
        throw Abort(e.what());
    }
}

void loadfile(Context& c, const Args& a) {
    try {
        c.engine.scenes().loadFile(a.word(0));
    } catch (const SceneFileError& e) {
        throw Abort(e.what());
    }
}

void frames(Context& c, const Args& a) {
    c.stepFrames(a.count(0, "a number of frames"));
}

void seconds(Context& c, const Args& a) {
    const double s = a.number(0, "seconds");
    if (s < 0) throw Abort("expected seconds of 0 or more, got '" + a.word(0) + "'");
    // Rounds up to whole frames: at 1/60 s, 0.02 s is 1.2 frames and runs 2. The small subtraction
    // absorbs the division's rounding error, so that 1 s stays 60 frames when the quotient comes
    // out a hair above 60. Zero seconds gives no frames.
    const double n = std::ceil(s / c.frameTime - 1e-6);
    // Checked while still a double, since casting a value too large for a long is undefined.
    if (n > double(INT_MAX))
        throw Abort(a.word(0) + " seconds make more than " + std::to_string(INT_MAX) +
                    " frames of " + fmt(c.frameTime) + " s");
    c.stepFrames(static_cast<long>(n));
}

void press(Context& c, const Args& a) {
    setKeyOrButton(c.engine.input(), a.word(0), true);
    // The frame must run between the two calls, or the game would never step with the key held.
    // The release is seen by whatever frame the scenario runs next.
    c.stepFrames(1);
    setKeyOrButton(c.engine.input(), a.word(0), false);
}

// Runs no frame, so several keys can be held before the same one: two hold lines followed by
// "frames 1" step the game with both down. Nothing here lets go by itself; that takes a release
// line with the same name.
void hold(Context& c, const Args& a) {
    setKeyOrButton(c.engine.input(), a.word(0), true);
}

void release(Context& c, const Args& a) {
    setKeyOrButton(c.engine.input(), a.word(0), false);
}

void mouse(Context& c, const Args& a) {
    // Buttons count from 0, so the highest number accepted is one less than their count.
    c.engine.input().setMouseButton(
        static_cast<int>(a.whole(0, "a mouse button", 0, Input::kMouseButtons - 1)), a.boolean(1));
}

void wheel(Context& c, const Args& a) {
    c.engine.input().setMouseScroll(a.real(0, "notches"));
    c.stepFrames(1);
}

void axis(Context& c, const Args& a) {
    c.engine.input().setAxis(a.word(0), a.real(1, "an axis value"));
}

void tap(Context& c, const Args& a) {
    Input& in = c.engine.input();
    // The position is set before the button, so the press lands on the given point and not where
    // an earlier command left the pointer. The press and the release each get a frame of their
    // own, so the game can see both.
    in.setMousePosition(at(a, 0));
    in.setMouseButton(0, true);
    c.stepFrames(1);
    in.setMouseButton(0, false);
    c.stepFrames(1);
}

void drag(Context& c, const Args& a) {
    Input& in = c.engine.input();
    const glm::vec2 from = at(a, 0), to = at(a, 2);
    // With four arguments the move takes 10 frames. A given count is at least 1, which also keeps
    // the division in the loop from being by zero.
    const long steps = a.size() == 5 ? a.whole(4, "frames", 1, INT_MAX) : 10;
    in.setMousePosition(from);
    in.setMouseButton(0, true);
    // The press gets a frame at the start point before anything moves, so the drag begins there
    // and not at the first step along the way.
    c.stepFrames(1);
    for (long i = 1; i <= steps; ++i) {
        // Counting from 1 makes the last step land on the end point: from x 100 to 200 in 10 steps
        // the pointer is at 110, 120 and so on up to 200. With the press and release frames, such
        // a drag takes 12 frames.
        in.setMousePosition(from + (to - from) * (float(i) / float(steps)));
        c.stepFrames(1);
    }
    in.setMouseButton(0, false);
    c.stepFrames(1);
}

void pointer(Context& c, const Args& a) {
    Input& in = c.engine.input();
    const std::string& step = a.word(0);
    // Handled first because it is the one form without a position; the button is released wherever
    // the pointer was left.
    if (step == "up") {
        if (a.size() != 1) throw Abort("usage: pointer up");
        in.setMouseButton(0, false);
        return;
    }
    if (step != "down" && step != "move") throw Abort("pointer takes down, move or up");
    if (a.size() != 3) throw Abort("usage: pointer down|move X Y");
    // A move changes only the position: after a down it drags, and with the button up it just
    // hovers.
    in.setMousePosition(at(a, 1));
    if (step == "down") in.setMouseButton(0, true);
}

// The context remembers where each finger that is down was last put. That lets up do without
// coordinates and a move start from the right place, and it is how a second down, or a move or up
// of a finger not down, is refused.
void touch(Context& c, const Args& a) {
    Input& in = c.engine.input();
    const std::string& step = a.word(0);
    if (step != "down" && step != "move" && step != "up")
        throw Abort("touch takes down, move or up, not '" + step + "'");
    if (a.size() < 2) throw Abort("usage: touch down|move|up FINGER ...");
    const int finger = static_cast<int>(a.whole(1, "a finger number", 0, INT_MAX));
    auto held = c.fingers.find(finger);
    if (step == "down") {
        if (a.size() != 4) throw Abort("usage: touch down FINGER X Y");
        if (held != c.fingers.end()) throw Abort("finger " + a.word(1) + " is down already");
        const glm::vec2 p = at(a, 2);
        in.setTouch(finger, p, true);
        c.fingers[finger] = p;
        return;
    }
    if (held == c.fingers.end()) throw Abort("finger " + a.word(1) + " is not down");
    if (step == "up") {
        if (a.size() != 2) throw Abort("usage: touch up FINGER");
        // The finger lifts at its last known position. This has to come before the erase, which
        // ends the life of the entry `held` points to.
        in.setTouch(finger, held->second, false);
        c.fingers.erase(held);
        return;
    }
    if (a.size() != 4 && a.size() != 5) throw Abort("usage: touch move FINGER X Y [FRAMES]");
    const glm::vec2 from = held->second, to = at(a, 2);
    const long steps = a.size() == 5 ? a.whole(4, "frames", 1, INT_MAX) : 0;
    // The start was copied into `from` above, so the entry can take the end point now, for the
    // next move or up to use.
    held->second = to;
    // Without a frame count the finger jumps and no frame runs, so a scenario can place several
    // fingers before the game steps, as a pinch needs.
    if (steps == 0) {
        in.setTouch(finger, to, true);
        return;
    }
    for (long i = 1; i <= steps; ++i) {
        // Over 4 frames, a move from x 0 to 100 puts the finger at 25, 50, 75 and 100, one frame
        // at each.
        in.setTouch(finger, from + (to - from) * (float(i) / float(steps)), true);
        c.stepFrames(1);
    }
}

void look(Context& c, const Args& a) {
    c.engine.input().setMouseDelta({a.real(0, "a mouse motion"), a.real(1, "a mouse motion")});
}

void seed(Context& c, const Args& a) {
    // What --seed does: the game's random numbers and both ad networks start from it.
    const std::string& text = a.word(0);
    // Digits only, because stoull accepts "-1" and wraps it round to the largest value.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        throw Abort("expected a seed from 0 to 18446744073709551615, got '" + text + "'");
    uint64_t value = 0;
    try {
        value = std::stoull(text);
    } catch (const std::exception&) {
        // Digits alone can still be too many: 18446744073709551616 is one above the range and
        // makes stoull throw.
        throw Abort("expected a seed from 0 to 18446744073709551615, got '" + text + "'");
    }
    c.engine.random().setSeed(value);
    // Works on a copy in which only the seed changes, so settings made by earlier ads lines are
    // kept.
    AdSettings settings = c.engine.ads().settings();
    settings.seed = value;
    c.engine.ads().configure(settings);
}

void click(Context& c, const Args& a) {
    c.widget<Button>(a.word(0), "Button").click();
}

void toggle(Context& c, const Args& a) {
    Toggle& t = c.widget<Toggle>(a.word(0), "Toggle");
    // Without a value the toggle is tapped, whatever its state. With one it is set, but a toggle
    // that is disabled or inactive is left alone and the line still succeeds, so a scenario that
    // depends on the change should check for it.
    if (a.size() == 1)
        t.tap();
    else if (t.interactable && t.isActiveAndEnabled())
        t.setIsOn(a.boolean(1));
}

void slider(Context& c, const Args& a) {
    Slider& s = c.widget<Slider>(a.word(0), "Slider");
    // A disabled or inactive slider keeps its value, and the line is not refused.
    if (s.interactable && s.isActiveAndEnabled()) s.setValue(a.real(1, "a value"));
}

void call(Context& c, const Args& a) {
    SceneObject& o = c.object(a.word(0));
    const std::string& typeAndHandler = a.word(1);
    // The first dot splits the two names: "Door.open" gives the type "Door" and the handler
    // "open". Any later dot stays in the handler's name.
    const size_t dot = typeAndHandler.find('.');
    if (dot == std::string::npos)
        throw Abort("expected Type.Handler, got '" + typeAndHandler + "'");
    const TypeInfo* type = TypeRegistry::find(typeAndHandler.substr(0, dot));
    if (!type) throw Abort("no component type '" + typeAndHandler.substr(0, dot) + "'");
    Component* component = o.getComponent(*type);
    if (!component) throw Abort("'" + a.word(0) + "' has no " + type->name);
    const std::string handler = typeAndHandler.substr(dot + 1);
    // Looked up before the argument is read, because the kind the handler takes decides what
    // happens to a number too large for an int.
    const HandlerInfo* info = type->findHandler(handler);
    if (!info) throw Abort(type->name + " has no handler '" + handler + "'");
    if (!callHandler(*component, handler,
                     a.size() == 3 ? handlerArg(a.token(2), info->kind) : Arg{}))
        throw Abort("the argument does not fit " + typeAndHandler);
}

// Writes to the preference store only; calling the store's own save is left to the save command.
void set(Context& c, const Args& a) {
    const std::string& kind = a.word(0);
    PrefStore& p = c.engine.prefs();
    if (kind == "int")
        p.setInt(a.word(1), static_cast<int>(a.whole(2, "an int")));
    else if (kind == "float")
        p.setFloat(a.word(1), a.real(2, "a float"));
    else if (kind == "string")
        p.setString(a.word(1), a.word(2));
    else
        throw Abort("set takes int, float or string, not '" + kind + "'");
}

void save(Context& c, const Args&) {
    c.engine.prefs().save();
}

void shared(Context&, const Args& a) {
    // The type behind the shared value's pointer, not the look of the text, picks the reader: "1"
    // is read as a number for an int and kept as text for a string. The write goes straight to the
    // process-wide value, so it outlasts this command.
    std::visit(
        [&](auto* p) {
            using V = std::remove_pointer_t<decltype(p)>;
            // Chosen at compile time, since the visitor is built once per pointer type and an
            // assignment meant for one type need not compile for another.
            if constexpr (std::is_same_v<V, int>)
                *p = static_cast<int>(a.whole(1, "an int"));
            else if constexpr (std::is_same_v<V, float>)
                *p = a.real(1, "a float");
            else if constexpr (std::is_same_v<V, bool>)
                *p = a.boolean(1);
            else
                *p = a.word(1);
        },
        sharedValue(a.word(0)));
}

void timescale(Context& c, const Args& a) {
    const float scale = a.real(0, "a time scale");
    // Zero is allowed. The scale does not alter how many frames the seconds command runs, as that
    // divides by the frame time alone.
    if (scale < 0) throw Abort("expected a time scale of 0 or more, got '" + a.word(0) + "'");
    c.engine.clock().setTimeScale(scale);
}

void clearlog(Context& c, const Args&) {
    c.log.clear();
}

void ads(Context& c, const Args& a) {
    AdSettings settings = c.engine.ads().settings();
    try {
        // Applied to a copy, so a setting that is refused throws before configure and leaves the
        // ads as they were.
        settings.set(a.word(0), a.word(1));
    } catch (const std::runtime_error& e) {
        throw Abort(e.what());
    }
    c.engine.ads().configure(settings);
}

void ad(Context& c, const Args& a) {
    if (!c.engine.ads().screen().fullScreen) throw Abort("no full-screen ad is showing");
    if (a.word(0) == "close")
        c.engine.ads().pressClose();
    else if (a.word(0) == "skip")
        c.engine.ads().pressSkip();
    else
        throw Abort("ad takes close or skip, not '" + a.word(0) + "'");
    // Gives the game a frame to react to the press before the next line is read.
    c.stepFrames(1);
}

void screenshot(Context& c, const Args& a) {
    // The runner keeps a frame time of its own and draws the picture with it, so the scenario's is
    // copied over first.
    c.runner.setFrameTime(c.frameTime);
    switch (c.runner.picture(a.word(0))) {
        case Runner::Picture::Saved:
            return;
        case Runner::Picture::NoDrawing:
            throw Abort("no offscreen drawing for a screenshot (the log says why)");
        case Runner::Picture::NotWritten:
            throw Abort("could not write the screenshot '" + a.word(0) + "'");
    }
}

// Each row holds the name, the usage, the help, the fewest and most arguments, and the function.
// Functions such as set read their arguments by position without counting them, so a row's limits
// must match what its function reads. Where the forms of a command differ in length, as with
// pointer and touch, the row gives the widest range and the function checks the rest.
constexpr Entry kCommands[] = {
    {"load", "load \"SCENE NAME\"", "builds and runs a scene of the build list now", 1, 1, load},
    {"loadfile", "loadfile \"PATH.json\"", "builds and runs a scene file outside the build list", 1,
     1, loadfile},
    {"frames", "frames N", "runs N frames", 1, 1, frames},
    {"seconds", "seconds S", "runs the frames that make S seconds of real time", 1, 1, seconds},
    {"frametime", "frametime SECONDS", "sets the frame time (1/60 s unless set)", 1, 1, frametime},
    {"press", "press|hold|release KEY-OR-BUTTON",
     "holds a key or named button for one frame; hold and release until told otherwise", 1, 1,
     press},
    {"hold", "press|hold|release KEY-OR-BUTTON", "", 1, 1, hold},
    {"release", "press|hold|release KEY-OR-BUTTON", "", 1, 1, release},
    {"mouse", "mouse BUTTON on|off", "presses or releases mouse button 0, 1 or 2", 2, 2, mouse},
    {"wheel", "wheel NOTCHES",
     "turns the mouse wheel for one frame (positive away from the player)", 1, 1, wheel},
    {"axis", "axis NAME VALUE", "drives a named axis (Horizontal, Vertical, Mouse X)", 2, 2, axis},
    {"look", "look DX DY", "moves the mouse by DX DY (look-axis units) in the next frame", 2, 2,
     look},
    {"seed", "seed N", "seeds the game's random numbers and the ad networks, as --seed N does", 1,
     1, seed},
    {"click", "click PATH", "clicks the button", 1, 1, click},
    {"tap", "tap X Y", "presses and releases the pointer at a screen position (2 frames)", 2, 2,
     tap},
    {"drag", "drag X1 Y1 X2 Y2 [FRAMES]", "presses, moves over FRAMES frames (10), releases", 4, 5,
     drag},
    {"pointer", "pointer down X Y | pointer move X Y | pointer up",
     "one step of the pointer; no frame runs", 1, 3, pointer},
    {"touch", "touch down FINGER X Y | touch move FINGER X Y [FRAMES] | touch up FINGER",
     "a finger on the screen; a move with FRAMES glides there one frame a step, else no frame runs",
     2, 5, touch},
    {"toggle", "toggle PATH [on|off]", "taps the toggle, or sets it", 1, 2, toggle},
    {"slider", "slider PATH VALUE", "moves the slider", 2, 2, slider},
    {"call", "call PATH Type.Handler [ARG]", "calls a component's handler", 2, 3, call},
    {"set", "set int|float|string KEY VALUE", "writes a preference", 3, 3, set},
    {"save", "save", "saves the store", 0, 0, save},
    {"shared", "shared Class.name VALUE", "sets a process-wide value", 2, 2, shared},
    {"timescale", "timescale VALUE", "sets the game clock's time scale", 1, 1, timescale},
    {"ads", "ads SETTING VALUE",
     "sets an ad setting (docs/ads.md); scenarios start with fillRate 0 and the caps lifted", 2, 2,
     ads},
    {"ad", "ad close|skip", "presses the full-screen ad's close or skip button, runs one frame", 1,
     1, ad},
    {"clearlog", "clearlog", "log expectations look only at lines after this point", 0, 0,
     clearlog},
    {"screenshot", "screenshot \"FILE.png\"", "draws the current frame offscreen into a PNG file",
     1, 1, screenshot},
};

}  // namespace

// The span refers to a table that lives as long as the program, so callers may keep it.
std::span<const Entry> commands() {
    return kCommands;
}

}  // namespace engine::scenario
