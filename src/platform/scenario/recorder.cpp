/*
 * Writes a live session out as a scenario that can be replayed. The constructor writes the
 * starting state and then installs itself as the input tap. From then on the tap callbacks write
 * nothing themselves: they queue lines or remember a value, and beforeStep puts these in the file
 * ahead of the frame they belong to. Frames without news are only counted and come out as a single
 * line, so the count has to be flushed before anything else is written. close() adds the closing
 * expectations and lifts the tap.
 */
#include "platform/scenario/recorder.h"

#include <cstdio>

#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"

namespace engine {

namespace {

// Numbers as the runner reads them back to the same float (nine digits) or double (seventeen).
std::string real(double v, int digits = 9) {
    // Seventeen digits with sign, point and a three-digit exponent take 24 characters, so the
    // buffer holds any finite double.
    char text[40];
    std::snprintf(text, sizeof text, "%.*g", digits, v);
    return text;
}

std::string point(glm::vec2 p) {
    return real(p.x) + " " + real(p.y);
}

// A text in double quotes, as the scenario tokenizer reads it (a backslash keeps the next
// character).
std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        // Escapes just the two characters the tokenizer treats specially inside quotes: a"b is
        // written as "a\"b" and reads back as a"b.
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

SessionRecorder::SessionRecorder(Engine& engine, std::string path, const RecordStart& start,
                                 std::vector<std::string> savedKeys)
    : engine_(engine), path_(std::move(path)), out_(path_), savedKeys_(std::move(savedKeys)) {
    // When the file did not open, the tap is never installed, beforeStep does nothing and close()
    // returns false.
    if (!out_) return;
    out_ << "# A session recorded by game --record; replay it with game --scenario " << path_
         << "\n";
    out_ << "seed " << start.seed << "\n";
    const AdSettings& ads = start.ads;
    out_ << "ads fillRate " << real(ads.fillRate, 17) << "\n";
    out_ << "ads minInterstitialInterval " << real(ads.minInterstitialInterval, 17) << "\n";
    out_ << "ads sceneGrace " << real(ads.sceneGrace, 17) << "\n";
    std::string quiet;
    for (const std::string& scene : ads.quietScenes) quiet += (quiet.empty() ? "" : ", ") + scene;
    out_ << "ads quietScenes " << quoted(quiet) << "\n";
    out_ << "ads showOverFrozenGame " << (ads.showOverFrozenGame ? "true" : "false") << "\n";
    // The saved progress and settings the session started from.
    engine_.prefs().forEach([&](const std::string& key, const PrefStore::Stored& value) {
        // The command follows the type held in the store, so the replay stores each value under
        // the same type.
        if (const int* i = std::get_if<int>(&value))
            out_ << "set int " << quoted(key) << " " << *i << "\n";
        else if (const float* f = std::get_if<float>(&value))
            out_ << "set float " << quoted(key) << " " << real(*f) << "\n";
        else
            out_ << "set string " << quoted(key) << " " << quoted(std::get<std::string>(value))
                 << "\n";
    });
    out_ << "save\n";
    // A scene file wins over a scene name when both are set. The load comes after the stored
    // values, so the scene starts with them in place.
    if (!start.sceneFile.empty())
        out_ << "loadfile " << quoted(start.sceneFile) << "\n";
    else
        out_ << "load " << quoted(start.scene) << "\n";
    // Installed last, so no input can be queued before the opening lines are out. The engine is
    // handed a plain pointer, which is why close() and the destructor take it back.
    engine_.input().setTap(this);
}

// Only lifts the tap. Counted frames and closing expectations are written by close(), which has to
// be called before.
SessionRecorder::~SessionRecorder() {
    engine_.input().setTap(nullptr);
}

void SessionRecorder::event(const std::string& line) {
    gap_.push_back(line);
}

void SessionRecorder::flushFrames() {
    if (frames_ > 0) out_ << "frames " << frames_ << "\n";
    frames_ = 0;
}

bool SessionRecorder::beforeStep(Runner&, double dt) {
    if (finished_ || !out_) return true;
    const bool changed = dt != frameTime_;
    // Frames counted so far ran before this news, so they go out first. Three quiet frames and
    // then a key press give `frames 3`, the hold line, and a new count starting at 1.
    if (changed || !gap_.empty() || delta_ != glm::vec2(0.0f) || scroll_ != 0.0f) flushFrames();
    // The stored frame time starts at -1, so the first frame writes its frametime line.
    if (changed) {
        out_ << "frametime " << real(dt, 17) << "\n";
        frameTime_ = dt;
    }
    for (const std::string& line : gap_) out_ << line << "\n";
    gap_.clear();
    if (delta_ != glm::vec2(0.0f)) out_ << "look " << point(delta_) << "\n";
    delta_ = glm::vec2(0.0f);
    if (scroll_ != 0.0f) {
        // The wheel line runs its own frame.
        out_ << "wheel " << real(scroll_) << "\n";
        scroll_ = 0.0f;
        // Returns without counting the frame; counting it too would make the replay run one frame
        // more than the session.
        return true;
    }
    ++frames_;
    return true;
}

bool SessionRecorder::close() {
    // A second call writes nothing and only reports the state of the stream, so finish() may
    // follow an explicit close().
    if (finished_) return bool(out_);
    finished_ = true;
    engine_.input().setTap(nullptr);
    if (!out_) return false;
    flushFrames();
    // Input fed after the last frame never reached the game: it is left out.
    out_ << "# where the session ended\n";
    out_ << "expect scene " << quoted(engine_.scenes().activeSceneName()) << "\n";
    for (const std::string& key : savedKeys_) {
        // An absent key is written as a haskey check, so the replay tells it apart from a stored
        // number.
        if (engine_.prefs().hasKey(key))
            out_ << "expect int " << quoted(key) << " " << engine_.prefs().getInt(key) << "\n";
        else
            out_ << "expect haskey " << quoted(key) << " false\n";
    }
    if (SceneObject* player = engine_.world().findWithTag(tag::kPlayer)) {
        const glm::vec3 p = player->transform().position();
        out_ << "expect position tag:Player " << real(p.x) << " " << real(p.y) << " " << real(p.z)
             << " 0.001\n";
    }
    // Pushes the buffered text out first, so that a failed write shows in the result.
    out_.flush();
    return bool(out_);
}

void SessionRecorder::key(Key key, bool held) {
    event(std::string(held ? "hold " : "release ") + keyName(key));
}

void SessionRecorder::mouseButton(int button, bool held) {
    event("mouse " + std::to_string(button) + (held ? " on" : " off"));
}

void SessionRecorder::mousePosition(glm::vec2 position) {
    event("pointer move " + point(position));
}

// Replaces the earlier value and does not add to it: of several calls between two frames the last
// one counts. mouseScroll works the same way.
void SessionRecorder::mouseDelta(glm::vec2 delta) {
    delta_ = delta;
}

void SessionRecorder::mouseScroll(float notches) {
    scroll_ = notches;
}

void SessionRecorder::axis(const std::string& axis, float value) {
    event("axis " + quoted(axis) + " " + real(value));
}

void SessionRecorder::button(const std::string& button, bool held) {
    event(std::string(held ? "hold " : "release ") + quoted(button));
}

void SessionRecorder::touch(int fingerId, glm::vec2 position, bool down) {
    // The scenario's `touch` line: down once, then moves, then up.
    const std::string finger = std::to_string(fingerId);
    if (!down) {
        // erase() returns how many it removed, so lifting a finger that was never recorded as down
        // writes no line.
        if (fingersDown_.erase(fingerId)) event("touch up " + finger);
        return;
    }
    // insert() reports whether the finger was new: the first contact becomes `touch down`, later
    // ones `touch move` until it is lifted.
    const bool first = fingersDown_.insert(fingerId).second;
    event((first ? "touch down " : "touch move ") + finger + " " + point(position));
}

}  // namespace engine
