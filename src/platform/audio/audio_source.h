#pragma once
// An audio source on a scene object. Sounds run on real (unscaled) time, so a click still plays
// over a frozen game. Without an output device the model is exact all the same: is-playing
// follows the clip's length divided by the pitch.
#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace engine {

class AudioSource : public Component {
    COMPONENT(AudioSource)
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = false;

    void Play();
    void PlayOneShot(const std::shared_ptr<AudioClip>& shot, float volumeScale = 1.0f);
    void Stop();
    bool isPlaying() const;
    // How often Play or PlayOneShot has started a sound; for tests and the developer overlay.
    int playCount() const { return playCount_; }
    const AudioClip* lastPlayed() const { return lastPlayed_.get(); }

protected:
    void created() override;
    void destroyed() override;

private:
    double playingUntil_ = -1.0;  // unscaled time; infinity while looping
    int playCount_ = 0;
    int voice_ = -1;
    std::shared_ptr<AudioClip> lastPlayed_;
};

}  // namespace engine
