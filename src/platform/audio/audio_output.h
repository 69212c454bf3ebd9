#pragma once
// Where sounds go. Headless runs use the silent output, which keeps the same books (voices and
// their ends) so the audio model stays exact; with a window, SDL2_mixer plays them. The engine owns
// the output its sources play through (Engine::setAudioOutput).
#include <memory>

namespace engine {

struct AudioClip;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Starts a voice; returns its id, or -1 when it could not start.
    virtual int play(const AudioClip& clip, float volume, float pitch, bool loop) = 0;
    virtual void stop(int voice) = 0;
    virtual void setMasterVolume(float volume) = 0;
    // Every voice holds where it is (a full-screen ad over the game) and goes on when unpaused.
    virtual void setPaused(bool /*paused*/) {}
};

class SilentAudioOutput : public AudioOutput {
public:
    int play(const AudioClip&, float, float, bool) override { return next_++; }
    void stop(int) override {}
    void setMasterVolume(float) override {}

private:
    int next_ = 0;
};

// Opens the sound device through SDL2_mixer; null when there is none (then stay silent).
std::unique_ptr<AudioOutput> openMixerOutput();

}  // namespace engine
