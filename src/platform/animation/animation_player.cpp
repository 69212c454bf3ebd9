/*
 * Reads clips from scene data, plays them as weighted tracks and writes the blended result to the
 * transforms of an object and its parts. Play replaces the track list with one full-weight track,
 * while CrossFade turns the present tracks downward and appends a rising one. Each update moves
 * the tracks on, calls applyPose, then drops those that have ended. Tracks hold a clip's name and
 * look it up in clips when needed, so a clip taken out of the list ends its track. Animator is
 * separate: it is a store of named parameters and moves nothing.
 */
#include "platform/animation/animation_player.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/reflect/describe.h"

namespace engine {

// The names stand in the order of the enumerators, so a name's index equals its enumerator's
// value; keep the two lists in step.
template <>
struct EnumNames<AnimatedProperty> {
    static constexpr std::array names{"position", "rotation", "scale"};
};

// A clip in a scene file: {"name": "walk", "length": 0.8, "loop": true,
//   "curves": [{"path": "LegL", "property": "rotation", "keys": [[0, 0, 0, 0], [0.4, 20, 0, 0],
//   [0.8, 0, 0, 0]]}]}
template <>
struct FieldCodec<AnimationClip> : PlainCopy<AnimationClip> {
    // Unknown keys are refused, so a misspelt one is reported instead of ignored. The code after
    // each fail relies on it not returning: j["name"], for one, is read without another check.
    static void read(const nlohmann::json& j, AnimationClip& clip, LoadContext& ctx) {
        if (!j.is_object() || !j.contains("name") || !j["name"].is_string())
            ctx.fail("a clip {\"name\": ..., \"length\": seconds}", j);
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "name" && it.key() != "length" && it.key() != "loop" &&
                it.key() != "curves")
                ctx.fail("unknown key '" + it.key() + "' (a clip has name, length, loop, curves)");
        clip.name = j["name"].get<std::string>();
        if (j.contains("length")) FieldCodec<float>::read(j["length"], clip.length, ctx);
        // Written as a negated comparison so that NaN is refused along with zero and negatives.
        // applyPose divides by this length in fmod when the clip loops.
        if (!(clip.length > 0.0f))
            ctx.fail("a clip length above 0", j.value("length", nlohmann::json()));
        if (j.contains("loop")) FieldCodec<bool>::read(j["loop"], clip.loop, ctx);
        // Reading into a clip that already has curves replaces them instead of appending.
        clip.curves.clear();
        if (!j.contains("curves")) return;
        if (!j["curves"].is_array()) ctx.fail("a list of curves", j["curves"]);
        for (const auto& cj : j["curves"]) {
            AnimationCurve curve;
            if (!cj.is_object() || !cj.contains("keys"))
                ctx.fail("a curve {\"property\": ..., \"keys\": [[t, x, y, z], ...]}", cj);
            for (auto k = cj.begin(); k != cj.end(); ++k)
                if (k.key() != "path" && k.key() != "property" && k.key() != "keys")
                    ctx.fail("unknown key '" + k.key() + "' (a curve has path, property, keys)");
            if (cj.contains("path")) {
                if (!cj["path"].is_string())
                    ctx.fail("a path to a part below the animated object", cj["path"]);
                curve.path = cj["path"].get<std::string>();
            }
            if (cj.contains("property"))
                FieldCodec<AnimatedProperty>::read(cj["property"], curve.property, ctx);
            for (const auto& k : cj["keys"]) {
                float v[4];
                readFloats<4>(k, v, ctx, "a key [time, x, y, z]");
                // Equal times are accepted, and two keys at one time make a jump: sample gives the
                // first value exactly at that time and starts from the second just after it.
                if (!curve.keys.empty() && v[0] < curve.keys.back().time)
                    ctx.fail("keys in time order", k);
                curve.keys.push_back({v[0], {v[1], v[2], v[3]}});
            }
            clip.curves.push_back(std::move(curve));
        }
    }
    static nlohmann::json write(const AnimationClip& c) {
        return {{"name", c.name}, {"length", c.length}, {"loop", c.loop}};
    }
};

// Holds the first value before the first key and the last value after the last. The search in
// between relies on the keys being in time order.
glm::vec3 AnimationCurve::sample(float time) const {
    if (keys.empty()) return glm::vec3(0.0f);
    if (time <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i)
        if (time <= keys[i].time) {
            const AnimationKey& a = keys[i - 1];
            const AnimationKey& b = keys[i];
            // With keys 20 at 0.4 and 0 at 0.8, time 0.6 lies half way along the 0.4 span and
            // gives 10.
            const float span = b.time - a.time;
            return span <= 0.0f ? b.value
                                : a.value + (b.value - a.value) * ((time - a.time) / span);
        }
    return keys.back().value;
}

// The handlers go through the one-argument wrappers, so a CrossFade called by name uses the
// default 0.3 second fade.
void AnimationPlayer::describe(Describe<AnimationPlayer>& d) {
    d.field("clips", &AnimationPlayer::clips)
        .field("playOnStart", &AnimationPlayer::playOnStart)
        .handler("Play", &AnimationPlayer::playNamed)
        .handler("CrossFade", &AnimationPlayer::crossFadeNamed);
}
DEFINE_COMPONENT(AnimationPlayer)

const AnimationClip* AnimationPlayer::clip(const std::string& name) const {
    for (const AnimationClip& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

float AnimationPlayer::clipLength(const std::string& name) const {
    const AnimationClip* c = clip(name);
    return c ? c->length : 0.0f;
}

// Paths are checked here because applyPose skips a missing part silently on every frame.
void AnimationPlayer::started() {
    // A part a curve names that is not there is the scene's mistake: said once, then left alone.
    for (const AnimationClip& c : clips)
        for (const AnimationCurve& curve : c.curves)
            if (!curve.path.empty() && !object().findChild(curve.path))
                Log::warning("animation on '" + object().path() + "', clip '" + c.name +
                             "': no part '" + curve.path + "'");
    if (!playOnStart.empty()) Play(playOnStart);
}

bool AnimationPlayer::Play(const std::string& name) {
    if (!clip(name)) {
        Log::warning("animation on '" + object().path() + "' has no clip '" + name + "'");
        return false;
    }
    // Drops every earlier track without a fade. Playing the clip that already runs restarts it,
    // unlike CrossFade.
    tracks_.assign(1, Track{name, 0.0f, 1.0f, 0.0f});
    current_ = name;
    // Shows the first pose at once instead of waiting for the next update.
    applyPose();
    return true;
}

bool AnimationPlayer::CrossFade(const std::string& name, float fade) {
    if (!clip(name)) {
        Log::warning("animation on '" + object().path() + "' has no clip '" + name + "'");
        return false;
    }
    // With nothing to blend from, or no time to blend in, the clip starts at full weight. This
    // also keeps a zero fade out of the divisions below.
    if (fade <= 0.0f || tracks_.empty()) return Play(name);
    if (current_ == name && !tracks_.empty() && tracks_.back().clip == name)
        return true;  // already fading in or playing
    // Each track falls from the weight it has now: with a fade of 0.3 a track at 1 lasts 0.3
    // seconds, one at 0.5 only 0.15. Going back to a clip that is still fading out adds a second
    // track of the same name.
    for (Track& t : tracks_) t.fadeRate = -1.0f / fade;
    tracks_.push_back(Track{name, 0.0f, 0.0f, 1.0f / fade});
    current_ = name;
    return true;
}

// The parts stay in the pose they had; nothing returns them to a rest pose.
void AnimationPlayer::Stop() {
    tracks_.clear();
    current_.clear();
}

// A clip that is fading out still counts as playing until its track is removed.
bool AnimationPlayer::isPlaying(const std::string& name) const {
    for (const Track& t : tracks_)
        if (t.clip == name) return true;
    return false;
}

bool AnimationPlayer::isPlaying() const {
    return !tracks_.empty();
}

void AnimationPlayer::update() {
    if (tracks_.empty()) return;
    const float dt = runtime().clock().deltaTime();
    for (Track& t : tracks_) {
        t.time += dt;
        t.weight = std::clamp(t.weight + t.fadeRate * dt, 0.0f, 1.0f);
        if (t.weight >= 1.0f) t.fadeRate = 0.0f;
    }
    // The pose is applied before ended tracks are removed, so a non-looping clip that passes its
    // end in this frame still leaves its final pose.
    applyPose();
    // A clip ends when a non-looping clip has played its length, or when it has faded out.
    std::erase_if(tracks_, [&](const Track& t) {
        const AnimationClip* c = clip(t.clip);
        return !c || (t.fadeRate < 0.0f && t.weight <= 0.0f) || (!c->loop && t.time >= c->length);
    });
    if (tracks_.empty()) current_.clear();
}

void AnimationPlayer::applyPose() {
    // Weighted sum of the curves of every playing clip, per part and property that some clip
    // drives; what no playing clip drives keeps its pose.
    struct Sum {
        // Points into the curves of clips, which must not change while the sums are in use.
        const std::string* path;
        int property;
        glm::vec3 value{0.0f};
        float weight = 0.0f;
    };
    std::vector<Sum> sums;
    for (const Track& t : tracks_) {
        const AnimationClip* c = clip(t.clip);
        if (!c) continue;
        // A looping clip of length 0.8 at track time 2.0 samples at 0.4; a non-looping one is held
        // at its end.
        const float local = c->loop ? std::fmod(t.time, c->length) : std::min(t.time, c->length);
        for (const AnimationCurve& curve : c->curves) {
            const int p = static_cast<int>(curve.property);
            auto it = std::find_if(sums.begin(), sums.end(), [&](const Sum& s) {
                return s.property == p && *s.path == curve.path;
            });
            if (it == sums.end()) it = sums.insert(sums.end(), Sum{&curve.path, p});
            it->value += curve.sample(local) * t.weight;
            it->weight += t.weight;
        }
    }
    for (const Sum& s : sums) {
        // Guards the division below when the only tracks driving this property have no weight yet.
        if (s.weight <= 0.0f) continue;
        SceneObject* part = s.path->empty() ? &object() : object().findChild(*s.path);
        if (!part) continue;
        Transform& tr = part->transform();
        // Dividing by the weight makes an average: 0 at weight 0.25 and 4 at weight 0.75 give 3. A
        // property driven by a single clip therefore gets that clip's full value even during a
        // fade.
        const glm::vec3 v = s.value / s.weight;
        switch (static_cast<AnimatedProperty>(s.property)) {
            case AnimatedProperty::Position:
                tr.setLocalPosition(v);
                break;
            case AnimatedProperty::Rotation:
                tr.setLocalEulerAngles(v);
                break;
            case AnimatedProperty::Scale:
                tr.setLocalScale(v);
                break;
        }
    }
}

void Animator::describe(Describe<Animator>& d) {
    d.handler("SetTrigger", &Animator::SetTrigger).handler("ResetTrigger", &Animator::ResetTrigger);
}
DEFINE_COMPONENT(Animator)

bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    // A name never set reads as false, and find, unlike operator[], does not add it to the map.
    return it != bools_.end() && it->second;
}
int Animator::GetInteger(const std::string& name) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? 0 : it->second;
}
float Animator::GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}
// Only the first call after SetTrigger returns true. Setting a trigger twice before it is read
// still counts once.
bool Animator::ConsumeTrigger(const std::string& name) {
    auto it = triggers_.find(name);
    if (it == triggers_.end() || !it->second) return false;
    it->second = false;
    return true;
}

}  // namespace engine
