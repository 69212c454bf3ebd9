/*
 * Plays clips through the engine's AudioOutput and works out from the unscaled clock alone when a
 * sound ends. Play and PlayOneShot set playingUntil_, Stop resets it, and isPlaying compares it
 * with the present time, so the output is never asked.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <limits>

#include "platform/audio/audio_output.h"
#include "platform/core/runtime.h"
#include "platform/reflect/describe.h"

namespace engine {

void AudioSource::describe(Describe<AudioSource>& d) {
    d.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .handler("Play", &AudioSource::Play)
        .handler("Stop", &AudioSource::Stop);
}
DEFINE_COMPONENT(AudioSource)

namespace {
double now() {
    return runtime().clock().unscaledTime();
}
}  // namespace

void AudioSource::created() {
    if (playOnAwake) Play();
}

void AudioSource::Play() {
    if (!clip) return;
    ++playCount_;
    lastPlayed_ = clip;
    // The floor avoids dividing by zero: a one-second clip at pitch 0 counts as 100 seconds, and
    // at pitch -2 as half a second.
    const double p = std::max(0.01f, std::abs(pitch));
    playingUntil_ = loop ? std::numeric_limits<double>::infinity() : now() + clip->length() / p;
    AudioOutput& out = subsystem<AudioOutput>();
    out.stop(voice_);  // a source plays one clip at a time; Play restarts it
    voice_ = out.play(*clip, volume, pitch, loop);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& shot, float volumeScale) {
    if (!shot) return;
    ++playCount_;
    lastPlayed_ = shot;
    const double p = std::max(0.01f, std::abs(pitch));
    // Keeps the later end, so a short shot neither shortens a longer sound nor ends a loop's
    // infinity.
    playingUntil_ = std::max(playingUntil_, now() + shot->length() / p);
    subsystem<AudioOutput>().play(*shot, volume * volumeScale, pitch,
                                  false);  // overlaps, never cut
}

void AudioSource::Stop() {
    // Unscaled time starts at 0 and never falls, so -1 is already past.
    playingUntil_ = -1.0;
    subsystem<AudioOutput>().stop(voice_);
    voice_ = -1;
}

void AudioSource::destroyed() {
    Stop();
}

bool AudioSource::isPlaying() const {
    return now() < playingUntil_;
}

}  // namespace engine
