#pragma once
// Audio clips: mono samples at a fixed rate. The game's stock sounds are generated, so a clean
// checkout has them without binary files: "click", "footstep", "explosion", "music loop",
// "gunshot", "reload", "empty", "hit", "swing".
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    static constexpr int kSampleRate = 22050;
    std::string name;
    std::vector<float> samples;
    float length() const { return static_cast<float>(samples.size()) / kSampleRate; }
};

class AudioClips {
public:
    // A stock clip by name, made on first use; null for an unknown name.
    static std::shared_ptr<AudioClip> find(const std::string& name);
    static void add(std::shared_ptr<AudioClip> clip);
};

template <class T>
struct AssetTraits;
template <>
struct AssetTraits<AudioClip> {
    static constexpr const char* kind = "an audio clip";
    static std::shared_ptr<AudioClip> find(const std::string& name) {
        return AudioClips::find(name);
    }
};

}  // namespace engine
