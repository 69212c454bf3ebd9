// Scenario expectations: `expect NAME ...` lines. Each one passes or fails (and says what it saw);
// only a line that cannot be checked at all stops the run.
#include <type_traits>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/type_info.h"
#include "platform/engine/engine.h"
#include "platform/scenario/scenario_table.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace engine::scenario {
namespace {
// Its own namespace: the commands have checks of the same names (toggle, slider, axis, ...).
namespace expect {

// Only getInt's answer decides the result. hasKey is asked just to word the failure, so this check
// does not by itself prove that the key is stored; `expect haskey` does that.
void storedInt(Context& c, const Args& a) {
    PrefStore& p = c.engine.prefs();
    const std::string& key = a.word(0);
    const long want = a.whole(1, "an int");
    const int saw = p.getInt(key);
    // Both arms return void, so the conditional stands as a statement: exactly one of pass or fail
    // is called and the check is counted once. The other checks here end the same way.
    saw == want ? c.pass()
                : c.fail("expected int " + key + " = " + std::to_string(want) + ", saw " +
                         (p.hasKey(key) ? std::to_string(saw) : "no value"));
}

// The wanted number is parsed as a double while the store holds a float, so plain equality would
// reject most decimal fractions: 0.1 read back from a float is off by about 1.5e-9. The tolerance
// of 1e-5 covers that; it is absolute and does not grow with the value.
void storedFloat(Context& c, const Args& a) {
    const std::string& key = a.word(0);
    const double want = a.number(1, "a float");
    const float saw = c.engine.prefs().getFloat(key);
    near(saw, want, 1e-5)
        ? c.pass()
        : c.fail("expected float " + key + " = " + fmt(want) + ", saw " + fmt(saw));
}

// The comparison is exact, including case and blanks. An empty value can be asked for with an
// empty pair of quotes, which the tokenizer keeps as a token with no text.
void storedString(Context& c, const Args& a) {
    const std::string& key = a.word(0);
    const std::string saw = c.engine.prefs().getString(key);
    saw == a.word(1)
        ? c.pass()
        : c.fail("expected string " + key + " = " + quote(a.word(1)) + ", saw " + quote(saw));
}

void haskey(Context& c, const Args& a) {
    // Parsed before the store is asked, so a word other than true, on, false or off stops the run
    // instead of counting as a failed check.
    const bool want = a.boolean(1);
    c.engine.prefs().hasKey(a.word(0)) == want
        ? c.pass()
        : c.fail("expected key " + a.word(0) + (want ? " to be stored" : " to be absent"));
}

void text(Context& c, const Args& a) {
    // Bound by reference to the widget's own string, which is fine because nothing steps the
    // engine before the comparison and the message are done.
    const std::string& saw = c.widget<Text>(a.word(0), "Text").text;
    saw == a.word(1) ? c.pass()
                     : c.fail("expected text " + quote(a.word(1)) + " at '" + a.word(0) +
                              "', saw " + quote(saw));
}

// object() throws Abort when the path leads nowhere, so a missing object stops the run and is
// never taken for an inactive one. Use `exists` to check for absence.
void active(Context& c, const Args& a) {
    const bool want = a.boolean(1);
    const bool saw = c.object(a.word(0)).activeInHierarchy();
    saw == want ? c.pass()
                : c.fail("expected '" + a.word(0) + "' to be " + (want ? "active" : "inactive") +
                         ", it is " + (saw ? "active" : "inactive"));
}

void exists(Context& c, const Args& a) {
    const bool want = a.boolean(1);
    // find() is used here and not object(), because a null result is a valid answer for this
    // check. A malformed index such as tag:Enemy#x still throws Abort.
    const bool saw = c.find(a.word(0)) != nullptr;
    saw == want ? c.pass()
                : c.fail("expected '" + a.word(0) + "' to " + (want ? "exist" : "be gone") +
                         ", it " + (saw ? "exists" : "is gone"));
}

void scene(Context& c, const Args& a) {
    const std::string saw = c.engine.scenes().activeSceneName();
    saw == a.word(0) ? c.pass()
                     : c.fail("expected scene " + quote(a.word(0)) + ", saw " + quote(saw));
}

// The one place where log, nolog and logcount ask for a number, so the three agree on what counts
// as a match. runText clears the log when it starts and these checks do not, so a line written
// early in the run still counts much later.
long logCount(Context& c, const std::string& text) {
    return c.log.count(text);
}

void log(Context& c, const Args& a) {
    logCount(c, a.word(0)) > 0 ? c.pass() : c.fail("expected log line " + quote(a.word(0)));
}

void nolog(Context& c, const Args& a) {
    logCount(c, a.word(0)) == 0 ? c.pass() : c.fail("did not expect log line " + quote(a.word(0)));
}

void logcount(Context& c, const Args& a) {
    // The log is asked once and the number kept, so the comparison and the message speak of the
    // same count.
    const long n = logCount(c, a.word(0));
    const long want = a.count(1, "a count");
    n == want ? c.pass()
              : c.fail("expected log line " + quote(a.word(0)) + " " + std::to_string(want) +
                       " times, saw it " + std::to_string(n) + " times");
}

// Checks a process-wide value whose C++ type is known only at run time. The type held in the
// variant decides how the wanted word is parsed, so the same word 1 is an int for one name and a
// text for another.
void shared(Context& c, const Args& a) {
    std::string saw;
    bool ok = false;
    // The variant holds pointers to the live values, so the lambda is instantiated once per
    // pointer type and reads the current value through it. An Abort thrown while parsing the
    // wanted word passes out through the visit and stops the run.
    std::visit(
        [&](auto* ptr) {
            using V = std::remove_pointer_t<decltype(ptr)>;
            // The branches have to be `if constexpr`: each instantiation compiles only its own
            // branch, and comparing a string with a whole number would not compile.
            if constexpr (std::is_same_v<V, int>) {
                saw = std::to_string(*ptr);
                ok = *ptr == a.whole(1, "an int");
            } else if constexpr (std::is_same_v<V, float>) {
                saw = fmt(*ptr);
                // Same tolerance as storedFloat, for the same reason: a float is compared with a
                // number parsed as a double.
                ok = near(*ptr, a.number(1, "a float"), 1e-5);
            } else if constexpr (std::is_same_v<V, bool>) {
                saw = *ptr ? "true" : "false";
                ok = *ptr == a.boolean(1);
            } else {
                // What is left is the text alternative, compared exactly with the word and shown
                // in quotes so that blanks at its ends can be seen.
                saw = quote(*ptr);
                ok = *ptr == a.word(1);
            }
        },
        sharedValue(a.word(0)));
    ok ? c.pass() : c.fail("expected " + a.word(0) + " = " + a.word(1) + ", saw " + saw);
}

// The tolerance only absorbs the step from float to double: a scale of 0.3 is held as about
// 0.300000012, which is 1.2e-8 away and well within 1e-6.
void timescale(Context& c, const Args& a) {
    const double want = a.number(0, "a time scale");
    const float saw = c.engine.clock().timeScale();
    near(saw, want, 1e-6) ? c.pass()
                          : c.fail("expected time scale " + fmt(want) + ", saw " + fmt(saw));
}

void volume(Context& c, const Args& a) {
    // Parsed first, so a word that is not a finite number stops the run before the listener is
    // read.
    const double want = a.number(0, "a volume");
    const float saw = c.engine.listener().volume();
    near(saw, want, 1e-6) ? c.pass()
                          : c.fail("expected listener volume " + fmt(want) + ", saw " + fmt(saw));
}

// Full-screen ads and banners are held apart on the screen, so `none` speaks only of the
// full-screen slot and passes while a banner is showing.
void ad(Context& c, const Args& a) {
    const AdScreen& screen = c.engine.ads().screen();
    const std::string& want = a.word(0);
    std::string saw = screen.fullScreen ? formatName(screen.fullScreen->format) : "none";
    bool ok = saw == want;
    // A banner is never the full-screen format being compared above, so both the verdict and the
    // text seen are replaced by a look at the banner list. It passes whether or not a full-screen
    // ad is up as well.
    if (want == "banner") {
        ok = !screen.banners.empty();
        saw = ok ? "banner" : "no banner";
    }
    ok ? c.pass() : c.fail("expected ad " + want + " on the screen, saw " + saw);
}

void count(Context& c, const Args& a) {
    // The argument is a tag and not a path; without the prefix there is nothing to count, so the
    // run stops.
    if (!a.word(0).starts_with("tag:")) throw Abort("expect count takes tag:TAG");
    // Drops the four characters of the prefix: tag:Enemy gives Enemy. Unlike Context::find, the
    // rest is taken whole, with no #N index or /child path split off.
    const std::string tag = a.word(0).substr(4);
    // Converted from the unsigned size so that it is compared with the wanted count as a signed
    // number.
    const long saw = static_cast<long>(c.engine.world().findAllWithTag(tag).size());
    const long want = a.count(1, "a count");
    saw == want ? c.pass()
                : c.fail("expected " + std::to_string(want) + " active objects tagged " + tag +
                         ", saw " + std::to_string(saw));
}

void fill(Context& c, const Args& a) {
    // The widget is looked up before the number is parsed, so when both are wrong the message
    // names the path.
    const float saw = c.widget<Image>(a.word(0), "Image").fillAmount();
    const double want = a.number(1, "a fill amount");
    near(saw, want, 1e-4)
        ? c.pass()
        : c.fail("expected fill " + fmt(want) + " at '" + a.word(0) + "', saw " + fmt(saw));
}

void interactable(Context& c, const Args& a) {
    const bool saw = c.widget<Button>(a.word(0), "Button").interactable;
    // Both sides are booleans, so on a mismatch the wanted state is the opposite of the one seen.
    // That is why the message can be worded from `saw` alone; playing and onscreen do the same.
    saw == a.boolean(1)
        ? c.pass()
        : c.fail("expected '" + a.word(0) + "' to be " + (saw ? "not " : "") + "interactable");
}

void playing(Context& c, const Args& a) {
    const bool saw = c.widget<AudioSource>(a.word(0), "AudioSource").isPlaying();
    saw == a.boolean(1) ? c.pass()
                        : c.fail("expected the audio source of '" + a.word(0) + "' " +
                                 (saw ? "to be silent" : "to be playing"));
}

// JSON values alike, numbers (also those in lists and records: a position, a colour) within 1e-4.
bool sameValue(const nlohmann::json& saw, const nlohmann::json& want) {
    // Both are compared as doubles, so 1 and 1.0 match although JSON keeps integers and floats as
    // different types.
    if (saw.is_number() && want.is_number())
        return near(saw.get<double>(), want.get<double>(), 1e-4);
    // Lists match element by element in order. The recursion carries the number tolerance into
    // nested values, which a plain == on the whole list would not do.
    if (saw.is_array() && want.is_array()) {
        if (saw.size() != want.size()) return false;
        for (size_t i = 0; i < saw.size(); ++i)
            if (!sameValue(saw[i], want[i])) return false;
        return true;
    }
    if (saw.is_object() && want.is_object()) {
        // Equal sizes, together with every key of `saw` being found in `want`, mean that the two
        // key sets are the same, so one loop is enough.
        if (saw.size() != want.size()) return false;
        // contains() has to come first: operator[] on a const JSON object requires the key to be
        // present.
        for (auto it = saw.begin(); it != saw.end(); ++it)
            if (!want.contains(it.key()) || !sameValue(it.value(), want[it.key()])) return false;
        return true;
    }
    // Texts, booleans and null compare exactly, and values of different kinds come out unequal.
    return saw == want;
}

// Compares a component's field through its JSON form, so one check serves every registered type. A
// wrong object, type, field or component is an error in the scenario and throws Abort; only a
// differing value is a failed check.
void field(Context& c, const Args& a) {
    SceneObject& o = c.object(a.word(0));
    const std::string& typeAndField = a.word(1);
    // The first dot splits type from field: in Text.text it stands at 4, which gives Text before
    // it and text from position 5 on.
    const size_t dot = typeAndField.find('.');
    // Without a dot the type stays null, so that case and an unknown type share the message below.
    const TypeInfo* type =
        dot == std::string::npos ? nullptr : TypeRegistry::find(typeAndField.substr(0, dot));
    if (!type) throw Abort("expected Type.field with a known type, got '" + typeAndField + "'");
    const FieldInfo* info = type->findField(typeAndField.substr(dot + 1));
    if (!info) throw Abort(type->name + " has no field '" + typeAndField.substr(dot + 1) + "'");
    Component* component = o.getComponent(*type);
    if (!component) throw Abort("'" + a.word(0) + "' has no " + type->name);
    const nlohmann::json saw = info->write(static_cast<const Component*>(component));
    nlohmann::json want;
    // Quotes in the scenario force a text: "5" is compared as a string, while a bare 5 is parsed
    // as a JSON number.
    if (a.token(2).quoted) {
        want = a.word(2);
    } else {
        // A bare token ends at the first blank, so lists and records are written without blanks,
        // as in [1,2,3]. Quotes inside such a token survive the tokenizer, which treats a quote
        // specially only at the start of a token.
        try {
            want = nlohmann::json::parse(a.word(2));
        } catch (const std::exception&) {
            // The parser's own exception is replaced by an Abort that shows the word as the
            // scenario wrote it.
            throw Abort("expected a JSON value, got '" + a.word(2) + "'");
        }
    }
    sameValue(saw, want) ? c.pass()
                         : c.fail("expected " + typeAndField + " of '" + a.word(0) +
                                  "' = " + want.dump() + ", saw " + saw.dump());
}

void onscreen(Context& c, const Args& a) {
    const bool saw = isOnScreen(c.object(a.word(0)));
    saw == a.boolean(1) ? c.pass()
                        : c.fail("expected '" + a.word(0) + "' " + (saw ? "off" : "on") +
                                 " screen, it is " + (saw ? "on" : "off") + " screen");
}

void color(Context& c, const Args& a) {
    SceneObject& o = c.object(a.word(0));
    Color saw;
    // An Image is preferred when the object carries both, so a Text's colour can be checked only
    // where there is no Image.
    if (auto* img = o.getComponent<Image>())
        saw = img->color;
    else if (auto* txt = o.getComponent<Text>())
        saw = txt->color;
    else
        throw Abort("'" + a.word(0) + "' has no Image or Text");
    // The path and four channels make five arguments. With alpha left out the colour has to be
    // opaque, not of any alpha.
    const double alpha = a.size() == 5 ? a.number(4, "alpha") : 1.0;
    // The tolerance is finer than one step of an 8-bit channel (1/255 is about 0.0039). For a
    // channel of 128/255, which is 0.50196, writing 0.502 passes and 0.5 does not.
    const bool ok = near(saw.r, a.number(1, "red"), 1e-3) &&
                    near(saw.g, a.number(2, "green"), 1e-3) &&
                    near(saw.b, a.number(3, "blue"), 1e-3) && near(saw.a, alpha, 1e-3);
    ok ? c.pass()
       : c.fail("expected colour of '" + a.word(0) + "' (" + a.word(1) + ", " + a.word(2) + ", " +
                a.word(3) + ", " + fmt(alpha) + "), saw (" + fmt(saw.r) + ", " + fmt(saw.g) + ", " +
                fmt(saw.b) + ", " + fmt(saw.a) + ")");
}

void toggle(Context& c, const Args& a) {
    const bool saw = c.widget<Toggle>(a.word(0), "Toggle").isOn();
    // boolean() takes on and off as well as true and false; the message repeats the word the line
    // used.
    saw == a.boolean(1) ? c.pass()
                        : c.fail("expected toggle '" + a.word(0) + "' " + a.word(1) + ", it is " +
                                 (saw ? "on" : "off"));
}

void slider(Context& c, const Args& a) {
    const float saw = c.widget<Slider>(a.word(0), "Slider").value();
    near(saw, a.number(1, "a value"), 1e-4)
        ? c.pass()
        : c.fail("expected slider '" + a.word(0) + "' at " + a.word(1) + ", saw " + fmt(saw));
}

void axis(Context& c, const Args& a) {
    const float saw = c.engine.input().getAxisRaw(a.word(0));
    near(saw, a.number(1, "a value"), 1e-3)
        ? c.pass()
        : c.fail("expected axis " + a.word(0) + " at " + a.word(1) + ", saw " + fmt(saw));
}

void position(Context& c, const Args& a) {
    const glm::vec3 saw = c.object(a.word(0)).transform().position();
    // real() rejects numbers outside the float range before they are narrowed into the vector.
    const glm::vec3 want(a.real(1, "x"), a.real(2, "y"), a.real(3, "z"));
    const double tolerance = a.size() == 5 ? a.number(4, "a tolerance") : 1e-3;
    // The tolerance is the straight distance, not a limit per axis: being 0.0008 off on both x and
    // y gives 0.00113 and fails the default of 0.001.
    glm::length(saw - want) <= tolerance
        ? c.pass()
        : c.fail("expected '" + a.word(0) + "' at (" + fmt(want.x) + ", " + fmt(want.y) + ", " +
                 fmt(want.z) + "), saw (" + fmt(saw.x) + ", " + fmt(saw.y) + ", " + fmt(saw.z) +
                 ")");
}

// Each row gives name, usage, summary, fewest and most arguments, and the check. The arguments are
// counted after `expect NAME`, and execute() enforces the limits first, so a check may read up to
// its minimum without testing. Rows that share a usage must stay next to each other: the help
// prints the usage once, with the first row's summary, which is why the later ones are empty.
constexpr Entry kExpectations[] = {
    {"int", "expect int|float|string KEY VALUE", "the store holds that value (floats within 1e-5)",
     2, 2, storedInt},
    {"float", "expect int|float|string KEY VALUE", "", 2, 2, storedFloat},
    {"string", "expect int|float|string KEY VALUE", "", 2, 2, storedString},
    {"haskey", "expect haskey KEY true|false", "the key is stored or absent", 2, 2, haskey},
    {"text", "expect text PATH \"TEXT\"", "the text widget shows exactly TEXT", 2, 2, text},
    {"active", "expect active PATH true|false", "the object is active in the hierarchy", 2, 2,
     active},
    {"exists", "expect exists PATH true|false", "the object exists (destroyed objects do not)", 2,
     2, exists},
    {"scene", "expect scene \"NAME\"", "the running scene", 1, 1, scene},
    {"log", "expect log|nolog \"LINE\"", "a log line with exactly that text was (not) written", 1,
     1, log},
    {"nolog", "expect log|nolog \"LINE\"", "", 1, 1, nolog},
    {"logcount", "expect logcount \"LINE\" N", "... written N times", 2, 2, logcount},
    {"shared", "expect shared Class.name VALUE", "a process-wide value", 2, 2, shared},
    {"field", "expect field PATH Type.field VALUE",
     "a component's field, as a scene file would write it (JSON; numbers within 1e-4)", 3, 3,
     field},
    {"timescale", "expect timescale VALUE", "the game clock's time scale", 1, 1, timescale},
    {"volume", "expect volume VALUE", "the listener volume", 1, 1, volume},
    {"ad", "expect ad none|interstitial|rewarded|video|banner",
     "the full-screen ad on the screen (or none), or a banner showing", 1, 1, ad},
    {"count", "expect count tag:TAG N", "N active objects carry the tag", 2, 2, count},
    {"fill", "expect fill PATH VALUE", "an image's fill amount", 2, 2, fill},
    {"interactable", "expect interactable PATH true|false", "a button's interactable flag", 2, 2,
     interactable},
    {"playing", "expect playing PATH true|false", "an audio source is playing", 2, 2, playing},
    {"onscreen", "expect onscreen PATH true|false",
     "the UI element is active, not faded out, and overlaps the screen", 2, 2, onscreen},
    {"color", "expect color PATH R G B [A]", "an image's (or text's) colour", 4, 5, color},
    {"toggle", "expect toggle PATH on|off", "a toggle's state", 2, 2, toggle},
    {"slider", "expect slider PATH VALUE", "a slider's value", 2, 2, slider},
    {"axis", "expect axis NAME VALUE", "the raw value of a named axis", 2, 2, axis},
    {"position", "expect position PATH X Y Z [TOLERANCE]",
     "world position within the tolerance (default 0.001)", 4, 5, position},
};

}  // namespace expect
}  // namespace

// The span views a constant array with static lifetime, so callers may keep it and pointers to its
// entries.
std::span<const Entry> expectations() {
    return expect::kExpectations;
}

}  // namespace engine::scenario
