#include "platform/scenario/scenario.h"

#include <cmath>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_info.h"
#include "platform/scene/load_context.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace engine {
namespace {

// A line that cannot be carried out stops the scenario; a failed expectation does not.
struct Abort : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Token {
    std::string text;
    bool quoted = false;
};

std::vector<Token> tokenize(const std::string& line) {
    std::vector<Token> out;
    size_t i = 0;
    while (i < line.size()) {
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        if (line[i] == '#') break;
        Token t;
        if (line[i] == '"') {
            t.quoted = true;
            ++i;
            while (i < line.size() && line[i] != '"') {
                if (line[i] == '\\' && i + 1 < line.size()) ++i;
                t.text += line[i++];
            }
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

double number(const Token& t, const char* what) {
    try {
        size_t used = 0;
        const double v = std::stod(t.text, &used);
        if (used == t.text.size() && std::isfinite(v)) return v;
    } catch (const std::exception&) {
    }
    throw Abort(std::string("expected ") + what + ", got '" + t.text + "'");
}

long whole(const Token& t, const char* what) {
    const double v = number(t, what);
    if (v != std::floor(v))
        throw Abort(std::string("expected ") + what + " (a whole number), got '" + t.text + "'");
    return static_cast<long>(v);
}

bool boolean(const Token& t) {
    if (t.text == "true" || t.text == "on") return true;
    if (t.text == "false" || t.text == "off") return false;
    throw Abort("expected true or false, got '" + t.text + "'");
}

Arg argOf(const Token& t) {
    if (t.quoted) return t.text;
    if (t.text == "true") return true;
    if (t.text == "false") return false;
    try {
        size_t used = 0;
        const long long i = std::stoll(t.text, &used);
        if (used == t.text.size()) return static_cast<int>(i);
        const float f = std::stof(t.text, &used);
        if (used == t.text.size()) return f;
    } catch (const std::exception&) {
    }
    return t.text;
}

std::string quote(const std::string& s) {
    return "\"" + s + "\"";
}

bool near(double a, double b, double tolerance) {
    return std::abs(a - b) <= tolerance;
}

std::string fmt(double v) {
    std::ostringstream o;
    o << v;
    return o.str();
}

}  // namespace

struct ScenarioRunner::Line {
    int number;
    std::vector<Token> tokens;
    const std::string& word(size_t i) const { return tokens.at(i).text; }
    size_t size() const { return tokens.size(); }
    void need(size_t n, const char* usage) const {
        if (tokens.size() != n) throw Abort(std::string("usage: ") + usage);
    }
};

ScenarioRunner::ScenarioRunner(Engine& engine, std::string file, std::ostream& out)
    : engine_(engine), file_(std::move(file)), out_(out) {}

ScenarioOutcome ScenarioRunner::run() {
    std::ifstream in(file_);
    if (!in) {
        out_ << file_ << ": cannot be read\n0 passed, 1 failed\n";
        return {0, 1, true};
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return runText(buffer.str());
}

ScenarioOutcome ScenarioRunner::runText(const std::string& text) {
    outcome_ = {};
    logMark_ = Log::lines().size();
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        try {
            Line line{number, tokenize(raw)};
            if (line.tokens.empty()) continue;
            execute(line);
        } catch (const Abort& e) {
            out_ << file_ << ":" << number << ": " << e.what() << " (scenario stopped)\n";
            ++outcome_.failed;
            outcome_.aborted = true;
            break;
        } catch (const std::exception& e) {
            out_ << file_ << ":" << number << ": " << e.what() << " (scenario stopped)\n";
            ++outcome_.failed;
            outcome_.aborted = true;
            break;
        }
    }
    out_ << outcome_.passed << " passed, " << outcome_.failed << " failed\n";
    return outcome_;
}

void ScenarioRunner::stepFrames(long frames) {
    for (long i = 0; i < frames && !engine_.application().quitRequested(); ++i)
        engine_.step(frameTime);
}

namespace {

// "Canvas/HUD/Coins", or "tag:Enemy" (the first), or "tag:Enemy#2" (the third, in scene order).
SceneObject* findTarget(Engine& engine, const std::string& target) {
    if (target.starts_with("tag:")) {
        std::string tag = target.substr(4);
        std::string below;
        if (const size_t slash = tag.find('/'); slash != std::string::npos) {
            below = tag.substr(slash + 1);
            tag = tag.substr(0, slash);
        }
        size_t index = 0;
        if (const size_t hash = tag.find('#'); hash != std::string::npos) {
            index = std::stoul(tag.substr(hash + 1));
            tag = tag.substr(0, hash);
        }
        const auto all = engine.world().findAllWithTag(tag);
        if (index >= all.size()) return nullptr;
        return below.empty() ? all[index] : all[index]->findChild(below);
    }
    return engine.world().findPath(target);
}

template <class T>
T& widget(Engine& engine, const std::string& target, const char* what) {
    SceneObject* o = findTarget(engine, target);
    if (!o) throw Abort("no object at '" + target + "'");
    T* w = o->getComponent<T>();
    if (!w) throw Abort("'" + target + "' has no " + what);
    return *w;
}

}  // namespace

void ScenarioRunner::execute(const Line& line) {
    const std::string& cmd = line.word(0);
    auto pass = [&] { ++outcome_.passed; };
    auto failed = [&](const std::string& what) {
        ++outcome_.failed;
        out_ << file_ << ":" << line.number << ": " << what << "\n";
    };
    auto object = [&](const std::string& target) -> SceneObject& {
        SceneObject* o = findTarget(engine_, target);
        if (!o) throw Abort("no object at '" + target + "'");
        return *o;
    };

    if (cmd == "frametime") {
        line.need(2, "frametime SECONDS");
        frameTime = number(line.tokens[1], "seconds");
        if (frameTime <= 0) throw Abort("the frame time must be above 0");
    } else if (cmd == "load") {
        line.need(2, "load \"SCENE NAME\"");
        try {
            engine_.scenes().loadNow(line.word(1));
        } catch (const SceneFileError& e) {
            throw Abort(e.what());
        }
    } else if (cmd == "loadfile") {
        line.need(2, "loadfile \"PATH.json\"");
        try {
            engine_.scenes().loadFile(line.word(1));
        } catch (const SceneFileError& e) {
            throw Abort(e.what());
        }
    } else if (cmd == "frames") {
        line.need(2, "frames N");
        stepFrames(whole(line.tokens[1], "a number of frames"));
    } else if (cmd == "seconds") {
        line.need(2, "seconds S");
        const double s = number(line.tokens[1], "seconds");
        stepFrames(static_cast<long>(std::ceil(s / frameTime - 1e-6)));
    } else if (cmd == "press" || cmd == "hold" || cmd == "release") {
        line.need(2, "press|hold|release KEY-OR-BUTTON");
        const bool held = cmd != "release";
        if (auto key = keyFromName(line.word(1)))
            engine_.input().setKey(*key, held);
        else
            engine_.input().setButton(line.word(1), held);
        if (cmd == "press") {
            stepFrames(1);
            if (auto key = keyFromName(line.word(1)))
                engine_.input().setKey(*key, false);
            else
                engine_.input().setButton(line.word(1), false);
        }
    } else if (cmd == "mouse") {
        line.need(3, "mouse BUTTON on|off");
        engine_.input().setMouseButton(static_cast<int>(whole(line.tokens[1], "a mouse button")),
                                       boolean(line.tokens[2]));
    } else if (cmd == "axis") {
        line.need(3, "axis NAME VALUE");
        engine_.input().setAxis(line.word(1),
                                static_cast<float>(number(line.tokens[2], "an axis value")));
    } else if (cmd == "tap" || cmd == "pointer" || cmd == "drag") {
        // Screen pixels, origin at the bottom left (as the window reports them after flipping).
        Input& in = engine_.input();
        auto at = [&](size_t i) {
            return glm::vec2(number(line.tokens[i], "x"), number(line.tokens[i + 1], "y"));
        };
        if (cmd == "tap") {
            line.need(3, "tap X Y");
            in.setMousePosition(at(1));
            in.setMouseButton(0, true);
            stepFrames(1);
            in.setMouseButton(0, false);
            stepFrames(1);
        } else if (cmd == "drag") {
            if (line.size() != 5 && line.size() != 6)
                throw Abort("usage: drag X1 Y1 X2 Y2 [FRAMES]");
            const glm::vec2 from = at(1), to = at(3);
            const long steps =
                line.size() == 6 ? std::max(1L, whole(line.tokens[5], "frames")) : 10;
            in.setMousePosition(from);
            in.setMouseButton(0, true);
            stepFrames(1);
            for (long i = 1; i <= steps; ++i) {
                in.setMousePosition(from + (to - from) * (float(i) / float(steps)));
                stepFrames(1);
            }
            in.setMouseButton(0, false);
            stepFrames(1);
        } else {
            if (line.size() < 2)
                throw Abort("usage: pointer down X Y | pointer move X Y | pointer up");
            if (line.word(1) == "up") {
                in.setMouseButton(0, false);
            } else {
                line.need(4, "pointer down|move X Y");
                in.setMousePosition(at(2));
                if (line.word(1) == "down")
                    in.setMouseButton(0, true);
                else if (line.word(1) != "move")
                    throw Abort("pointer takes down, move or up");
            }
        }
    } else if (cmd == "click") {
        line.need(2, "click PATH");
        widget<Button>(engine_, line.word(1), "Button").click();
    } else if (cmd == "toggle") {
        if (line.size() != 2 && line.size() != 3) throw Abort("usage: toggle PATH [on|off]");
        Toggle& t = widget<Toggle>(engine_, line.word(1), "Toggle");
        if (line.size() == 2)
            t.tap();
        else if (t.interactable && t.isActiveAndEnabled())
            t.setIsOn(boolean(line.tokens[2]));
    } else if (cmd == "slider") {
        line.need(3, "slider PATH VALUE");
        Slider& s = widget<Slider>(engine_, line.word(1), "Slider");
        if (s.interactable && s.isActiveAndEnabled())
            s.setValue(static_cast<float>(number(line.tokens[2], "a value")));
    } else if (cmd == "call") {
        if (line.size() != 3 && line.size() != 4)
            throw Abort("usage: call PATH Type.Handler [ARG]");
        SceneObject& o = object(line.word(1));
        const std::string& typeAndHandler = line.word(2);
        const size_t dot = typeAndHandler.find('.');
        if (dot == std::string::npos)
            throw Abort("expected Type.Handler, got '" + typeAndHandler + "'");
        const TypeInfo* type = TypeRegistry::find(typeAndHandler.substr(0, dot));
        if (!type) throw Abort("no component type '" + typeAndHandler.substr(0, dot) + "'");
        Component* c = o.getComponent(*type);
        if (!c) throw Abort("'" + line.word(1) + "' has no " + type->name);
        if (!type->findHandler(typeAndHandler.substr(dot + 1)))
            throw Abort(type->name + " has no handler '" + typeAndHandler.substr(dot + 1) + "'");
        if (!callHandler(*c, typeAndHandler.substr(dot + 1),
                         line.size() == 4 ? argOf(line.tokens[3]) : Arg{}))
            throw Abort("the argument does not fit " + typeAndHandler);
    } else if (cmd == "set") {
        if (line.size() != 4) throw Abort("usage: set int|float|string KEY VALUE");
        const std::string& kind = line.word(1);
        PrefStore& p = engine_.prefs();
        if (kind == "int")
            p.setInt(line.word(2), static_cast<int>(whole(line.tokens[3], "an int")));
        else if (kind == "float")
            p.setFloat(line.word(2), static_cast<float>(number(line.tokens[3], "a float")));
        else if (kind == "string")
            p.setString(line.word(2), line.word(3));
        else
            throw Abort("set takes int, float or string, not '" + kind + "'");
    } else if (cmd == "save") {
        engine_.prefs().save();
    } else if (cmd == "shared") {
        line.need(3, "shared Class.name VALUE");
        const SharedValue* v = SharedValues::find(line.word(1));
        if (!v) throw Abort("no shared value '" + line.word(1) + "'");
        std::visit(
            [&](auto* p) {
                using V = std::remove_pointer_t<decltype(p)>;
                if constexpr (std::is_same_v<V, int>)
                    *p = static_cast<int>(whole(line.tokens[2], "an int"));
                else if constexpr (std::is_same_v<V, float>)
                    *p = static_cast<float>(number(line.tokens[2], "a float"));
                else if constexpr (std::is_same_v<V, bool>)
                    *p = boolean(line.tokens[2]);
                else
                    *p = line.word(2);
            },
            *v);
    } else if (cmd == "timescale") {
        line.need(2, "timescale VALUE");
        engine_.clock().setTimeScale(static_cast<float>(number(line.tokens[1], "a time scale")));
    } else if (cmd == "clearlog") {
        logMark_ = Log::lines().size();
    } else if (cmd == "expect") {
        if (line.size() < 2) throw Abort("usage: expect WHAT ...");
        const std::string& what = line.word(1);
        PrefStore& p = engine_.prefs();
        if (what == "int" || what == "float" || what == "string") {
            line.need(4, "expect int|float|string KEY VALUE");
            const std::string& key = line.word(2);
            if (what == "int") {
                const long want = whole(line.tokens[3], "an int");
                const int saw = p.getInt(key);
                saw == want ? pass()
                            : failed("expected int " + key + " = " + std::to_string(want) +
                                     ", saw " + (p.hasKey(key) ? std::to_string(saw) : "no value"));
            } else if (what == "float") {
                const double want = number(line.tokens[3], "a float");
                const float saw = p.getFloat(key);
                near(saw, want, 1e-5)
                    ? pass()
                    : failed("expected float " + key + " = " + fmt(want) + ", saw " + fmt(saw));
            } else {
                const std::string saw = p.getString(key);
                saw == line.word(3) ? pass()
                                    : failed("expected string " + key + " = " +
                                             quote(line.word(3)) + ", saw " + quote(saw));
            }
        } else if (what == "haskey") {
            line.need(4, "expect haskey KEY true|false");
            p.hasKey(line.word(2)) == boolean(line.tokens[3])
                ? pass()
                : failed("expected key " + line.word(2) +
                         (boolean(line.tokens[3]) ? " to be stored" : " to be absent"));
        } else if (what == "text") {
            line.need(4, "expect text PATH \"TEXT\"");
            const std::string& saw = widget<Text>(engine_, line.word(2), "Text").text;
            saw == line.word(3) ? pass()
                                : failed("expected text " + quote(line.word(3)) + " at '" +
                                         line.word(2) + "', saw " + quote(saw));
        } else if (what == "active") {
            line.need(4, "expect active PATH true|false");
            const bool want = boolean(line.tokens[3]);
            const bool saw = object(line.word(2)).activeInHierarchy();
            saw == want
                ? pass()
                : failed("expected '" + line.word(2) + "' to be " + (want ? "active" : "inactive") +
                         ", it is " + (saw ? "active" : "inactive"));
        } else if (what == "exists") {
            line.need(4, "expect exists PATH true|false");
            const bool want = boolean(line.tokens[3]);
            const bool saw = findTarget(engine_, line.word(2)) != nullptr;
            saw == want
                ? pass()
                : failed("expected '" + line.word(2) + "' to " + (want ? "exist" : "be gone") +
                         ", it " + (saw ? "exists" : "is gone"));
        } else if (what == "scene") {
            line.need(3, "expect scene \"NAME\"");
            const std::string saw = engine_.scenes().activeSceneName();
            saw == line.word(2)
                ? pass()
                : failed("expected scene " + quote(line.word(2)) + ", saw " + quote(saw));
        } else if (what == "log" || what == "nolog") {
            line.need(3, "expect log|nolog \"LINE\"");
            bool seen = false;
            const auto& lines = Log::lines();
            for (size_t i = logMark_; i < lines.size() && !seen; ++i)
                seen = lines[i].text == line.word(2);
            (seen == (what == "log")) ? pass()
                                      : failed(std::string(seen ? "did not expect" : "expected") +
                                               " log line " + quote(line.word(2)));
        } else if (what == "logcount") {
            line.need(4, "expect logcount \"LINE\" N");
            long n = 0;
            const auto& lines = Log::lines();
            for (size_t i = logMark_; i < lines.size(); ++i) n += lines[i].text == line.word(2);
            const long want = whole(line.tokens[3], "a count");
            n == want
                ? pass()
                : failed("expected log line " + quote(line.word(2)) + " " + std::to_string(want) +
                         " times, saw it " + std::to_string(n) + " times");
        } else if (what == "shared") {
            line.need(4, "expect shared Class.name VALUE");
            const SharedValue* v = SharedValues::find(line.word(2));
            if (!v) throw Abort("no shared value '" + line.word(2) + "'");
            std::string saw;
            bool ok = false;
            std::visit(
                [&](auto* ptr) {
                    using V = std::remove_pointer_t<decltype(ptr)>;
                    if constexpr (std::is_same_v<V, int>) {
                        saw = std::to_string(*ptr);
                        ok = *ptr == whole(line.tokens[3], "an int");
                    } else if constexpr (std::is_same_v<V, float>) {
                        saw = fmt(*ptr);
                        ok = near(*ptr, number(line.tokens[3], "a float"), 1e-5);
                    } else if constexpr (std::is_same_v<V, bool>) {
                        saw = *ptr ? "true" : "false";
                        ok = *ptr == boolean(line.tokens[3]);
                    } else {
                        saw = quote(*ptr);
                        ok = *ptr == line.word(3);
                    }
                },
                *v);
            ok ? pass()
               : failed("expected " + line.word(2) + " = " + line.word(3) + ", saw " + saw);
        } else if (what == "timescale") {
            line.need(3, "expect timescale VALUE");
            const double want = number(line.tokens[2], "a time scale");
            near(engine_.clock().timeScale(), want, 1e-6)
                ? pass()
                : failed("expected time scale " + fmt(want) + ", saw " +
                         fmt(engine_.clock().timeScale()));
        } else if (what == "volume") {
            line.need(3, "expect volume VALUE");
            const double want = number(line.tokens[2], "a volume");
            near(engine_.listener().volume(), want, 1e-6)
                ? pass()
                : failed("expected listener volume " + fmt(want) + ", saw " +
                         fmt(engine_.listener().volume()));
        } else if (what == "count") {
            line.need(4, "expect count tag:TAG N");
            if (!line.word(2).starts_with("tag:")) throw Abort("expect count takes tag:TAG");
            const long saw =
                static_cast<long>(engine_.world().findAllWithTag(line.word(2).substr(4)).size());
            const long want = whole(line.tokens[3], "a count");
            saw == want ? pass()
                        : failed("expected " + std::to_string(want) + " active objects tagged " +
                                 line.word(2).substr(4) + ", saw " + std::to_string(saw));
        } else if (what == "fill") {
            line.need(4, "expect fill PATH VALUE");
            const float saw = widget<Image>(engine_, line.word(2), "Image").fillAmount();
            const double want = number(line.tokens[3], "a fill amount");
            near(saw, want, 1e-4) ? pass()
                                  : failed("expected fill " + fmt(want) + " at '" + line.word(2) +
                                           "', saw " + fmt(saw));
        } else if (what == "interactable") {
            line.need(4, "expect interactable PATH true|false");
            const bool saw = widget<Button>(engine_, line.word(2), "Button").interactable;
            saw == boolean(line.tokens[3]) ? pass()
                                           : failed("expected '" + line.word(2) + "' to be " +
                                                    (saw ? "not " : "") + "interactable");
        } else if (what == "playing") {
            line.need(4, "expect playing PATH true|false");
            const bool saw = widget<AudioSource>(engine_, line.word(2), "AudioSource").isPlaying();
            saw == boolean(line.tokens[3])
                ? pass()
                : failed("expected the audio source of '" + line.word(2) + "' " +
                         (saw ? "to be silent" : "to be playing"));
        } else if (what == "field") {
            line.need(5, "expect field PATH Type.field VALUE");
            SceneObject& o = object(line.word(2));
            const std::string& typeAndField = line.word(3);
            const size_t dot = typeAndField.find('.');
            const TypeInfo* type = dot == std::string::npos
                                       ? nullptr
                                       : TypeRegistry::find(typeAndField.substr(0, dot));
            if (!type)
                throw Abort("expected Type.field with a known type, got '" + typeAndField + "'");
            const FieldInfo* field = type->findField(typeAndField.substr(dot + 1));
            if (!field)
                throw Abort(type->name + " has no field '" + typeAndField.substr(dot + 1) + "'");
            Component* c = o.getComponent(*type);
            if (!c) throw Abort("'" + line.word(2) + "' has no " + type->name);
            const nlohmann::json saw = field->write(static_cast<const Component*>(c));
            nlohmann::json want;
            if (line.tokens[4].quoted) {
                want = line.word(4);
            } else {
                try {
                    want = nlohmann::json::parse(line.word(4));
                } catch (const std::exception&) {
                    throw Abort("expected a JSON value, got '" + line.word(4) + "'");
                }
            }
            const bool same = saw.is_number() && want.is_number()
                                  ? near(saw.get<double>(), want.get<double>(), 1e-4)
                                  : saw == want;
            same ? pass()
                 : failed("expected " + typeAndField + " of '" + line.word(2) +
                          "' = " + want.dump() + ", saw " + saw.dump());
        } else if (what == "onscreen") {
            line.need(4, "expect onscreen PATH true|false");
            const bool saw = isOnScreen(object(line.word(2)));
            saw == boolean(line.tokens[3])
                ? pass()
                : failed("expected '" + line.word(2) + "' " + (saw ? "off" : "on") +
                         " screen, it is " + (saw ? "on" : "off") + " screen");
        } else if (what == "color") {
            if (line.size() != 6 && line.size() != 7)
                throw Abort("usage: expect color PATH R G B [A]");
            SceneObject& o = object(line.word(2));
            Color c;
            if (auto* img = o.getComponent<Image>())
                c = img->color;
            else if (auto* txt = o.getComponent<Text>())
                c = txt->color;
            else
                throw Abort("'" + line.word(2) + "' has no Image or Text");
            const double a = line.size() == 7 ? number(line.tokens[6], "alpha") : 1.0;
            const bool ok = near(c.r, number(line.tokens[3], "red"), 1e-3) &&
                            near(c.g, number(line.tokens[4], "green"), 1e-3) &&
                            near(c.b, number(line.tokens[5], "blue"), 1e-3) && near(c.a, a, 1e-3);
            ok ? pass()
               : failed("expected colour of '" + line.word(2) + "' (" + line.word(3) + ", " +
                        line.word(4) + ", " + line.word(5) + ", " + fmt(a) + "), saw (" + fmt(c.r) +
                        ", " + fmt(c.g) + ", " + fmt(c.b) + ", " + fmt(c.a) + ")");
        } else if (what == "toggle") {
            line.need(4, "expect toggle PATH on|off");
            const bool saw = widget<Toggle>(engine_, line.word(2), "Toggle").isOn();
            saw == boolean(line.tokens[3])
                ? pass()
                : failed("expected toggle '" + line.word(2) + "' " + line.word(3) + ", it is " +
                         (saw ? "on" : "off"));
        } else if (what == "slider") {
            line.need(4, "expect slider PATH VALUE");
            const float saw = widget<Slider>(engine_, line.word(2), "Slider").value();
            near(saw, number(line.tokens[3], "a value"), 1e-4)
                ? pass()
                : failed("expected slider '" + line.word(2) + "' at " + line.word(3) + ", saw " +
                         fmt(saw));
        } else if (what == "axis") {
            line.need(4, "expect axis NAME VALUE");
            const float saw = engine_.input().getAxisRaw(line.word(2));
            near(saw, number(line.tokens[3], "a value"), 1e-3)
                ? pass()
                : failed("expected axis " + line.word(2) + " at " + line.word(3) + ", saw " +
                         fmt(saw));
        } else if (what == "position") {
            if (line.size() != 6 && line.size() != 7)
                throw Abort("usage: expect position PATH X Y Z [TOLERANCE]");
            const glm::vec3 saw = object(line.word(2)).transform().position();
            const glm::vec3 want(number(line.tokens[3], "x"), number(line.tokens[4], "y"),
                                 number(line.tokens[5], "z"));
            const double tol = line.size() == 7 ? number(line.tokens[6], "a tolerance") : 1e-3;
            glm::length(saw - want) <= tol
                ? pass()
                : failed("expected '" + line.word(2) + "' at (" + fmt(want.x) + ", " + fmt(want.y) +
                         ", " + fmt(want.z) + "), saw (" + fmt(saw.x) + ", " + fmt(saw.y) + ", " +
                         fmt(saw.z) + ")");
        } else {
            throw Abort("unknown expectation '" + what + "'");
        }
    } else {
        throw Abort("unknown command '" + cmd + "'");
    }
}

}  // namespace engine
