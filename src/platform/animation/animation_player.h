#pragma once
// Animation: named clips with lengths, set in the scene, that may drive simple transform curves of
// their object or of its parts (so characters visibly walk, swing and fall: a curve's path names
// a child, "ArmR/Hand"); play and cross-fade by name. An animator holds the parameters (bool,
// int, float, trigger) that state logic reads.
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace engine {

struct AnimationKey {
    float time;
    glm::vec3 value;
};

enum class AnimatedProperty { Position, Rotation, Scale };  // local; rotation in euler degrees

struct AnimationCurve {
    std::string path;  // the part it moves, below the player's object; empty for the object itself
    AnimatedProperty property = AnimatedProperty::Position;
    std::vector<AnimationKey> keys;  // in time order
    glm::vec3 sample(float time) const;
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;
    bool loop = false;
    std::vector<AnimationCurve> curves;
};

class AnimationPlayer : public Component {
    COMPONENT(AnimationPlayer)
public:
    std::vector<AnimationClip> clips;
    std::string playOnStart;

    // Starts a clip from its beginning at full weight; false for an unknown name.
    bool Play(const std::string& name);
    // Blends from what plays now into the clip over `fade` seconds of game time.
    bool CrossFade(const std::string& name, float fade = 0.3f);
    void Stop();
    // The same, as handlers that events and scenarios call by name.
    void playNamed(const std::string& name) { Play(name); }
    void crossFadeNamed(const std::string& name) { CrossFade(name); }
    bool isPlaying(const std::string& name) const;
    bool isPlaying() const;
    const AnimationClip* clip(const std::string& name) const;
    float clipLength(const std::string& name) const;  // 0 for an unknown clip
    const std::string& current() const { return current_; }

protected:
    void started() override;
    void update() override;

private:
    struct Track {
        std::string clip;
        float time = 0.0f;
        float weight = 0.0f;
        float fadeRate = 0.0f;  // weight change per second
    };
    void applyPose();
    std::vector<Track> tracks_;
    std::string current_;
};

class Animator : public Component {
    COMPONENT(Animator)
public:
    void SetBool(const std::string& name, bool v) { bools_[name] = v; }
    void SetInteger(const std::string& name, int v) { ints_[name] = v; }
    void SetFloat(const std::string& name, float v) { floats_[name] = v; }
    void SetTrigger(const std::string& name) { triggers_[name] = true; }
    void ResetTrigger(const std::string& name) { triggers_[name] = false; }
    bool GetBool(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    // Reads a trigger and clears it, as a state transition consumes it.
    bool ConsumeTrigger(const std::string& name);

private:
    std::map<std::string, bool> bools_, triggers_;
    std::map<std::string, int> ints_;
    std::map<std::string, float> floats_;
};

}  // namespace engine
