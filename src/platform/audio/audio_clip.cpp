/*
 * Generates the stock sounds as sample arrays and keeps clips in one shared map by name.
 * AudioClips::find looks in that map first and runs a generator only for a stock name not yet
 * there, so later calls share the same clip. The generators each get a zeroed buffer from make and
 * fill it with a sine or noise shaped by a volume envelope.
 */
#include "platform/audio/audio_clip.h"

#include <cmath>
#include <map>
#include <numbers>

#include "platform/core/random.h"

namespace engine {
namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// The sample count is cut to a whole number: 0.05 seconds at 22050 gives 1102.
std::shared_ptr<AudioClip> make(const std::string& name, float seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->samples.resize(static_cast<size_t>(seconds * AudioClip::kSampleRate));
    return clip;
}

std::shared_ptr<AudioClip> click() {
    auto c = make("click", 0.05f);
    for (size_t i = 0; i < c->samples.size(); ++i) {
        const float t = float(i) / AudioClip::kSampleRate;
        // The decay brings the level to about 1% by the end of the 0.05 seconds, so the cut-off is
        // not heard as a second click.
        c->samples[i] = 0.6f * std::sin(kTau * 1800.0f * t) * std::exp(-t * 90.0f);
    }
    return c;
}

// The fixed seed makes the same samples on every run. lowpass belongs between 0 and 1, and a
// smaller value sounds duller: 0.08 for the footstep, 0.35 for the gunshot.
std::shared_ptr<AudioClip> noiseBurst(const char* name, float seconds, float decay, float lowpass,
                                      uint64_t seed) {
    auto c = make(name, seconds);
    Random r(seed);
    float low = 0.0f;
    for (size_t i = 0; i < c->samples.size(); ++i) {
        const float t = float(i) / AudioClip::kSampleRate;
        low += lowpass * (r.range(-1.0f, 1.0f) - low);  // one-pole low-pass: a thud, not a hiss
        c->samples[i] = 0.9f * low * std::exp(-t * decay);
    }
    return c;
}

// Two short metallic clicks a beat apart: a magazine out, a magazine in.
std::shared_ptr<AudioClip> reload() {
    auto c = make("reload", 0.45f);
    for (size_t i = 0; i < c->samples.size(); ++i) {
        const float t = float(i) / AudioClip::kSampleRate;
        // The second click is held at zero until 0.3 seconds, then decays from there like the
        // first.
        const float a = std::exp(-t * 60.0f), b = t > 0.3f ? std::exp(-(t - 0.3f) * 60.0f) : 0.0f;
        c->samples[i] = 0.5f * (std::sin(kTau * 900.0f * t) * a + std::sin(kTau * 1300.0f * t) * b);
    }
    return c;
}

// A rising hiss: a blade or an arm going through the air.
std::shared_ptr<AudioClip> swing() {
    auto c = make("swing", 0.25f);
    Random r(5);
    for (size_t i = 0; i < c->samples.size(); ++i) {
        const float t = float(i) / AudioClip::kSampleRate;
        // The 2 Hz sine is the envelope: over 0.25 seconds it makes half a period, from zero to
        // its peak at 0.125 and back.
        c->samples[i] = 0.35f * r.range(-1.0f, 1.0f) * std::sin(kTau * 2.0f * t);
    }
    return c;
}

std::shared_ptr<AudioClip> tone(const char* name, float seconds, float hertz, float decay) {
    auto c = make(name, seconds);
    for (size_t i = 0; i < c->samples.size(); ++i) {
        const float t = float(i) / AudioClip::kSampleRate;
        c->samples[i] = 0.5f * std::sin(kTau * hertz * t) * std::exp(-t * decay);
    }
    return c;
}

std::shared_ptr<AudioClip> musicLoop() {
    // Four bars of a minor arpeggio; the loop closes on a whole period of every note.
    auto c = make("music loop", 4.0f);
    const float notes[] = {220.0f, 261.63f, 329.63f, 261.63f, 196.0f, 246.94f, 293.66f, 246.94f};
    // 88200 samples over 8 notes give 11025 each, half a second.
    const size_t perNote = c->samples.size() / std::size(notes);
    for (size_t i = 0; i < c->samples.size(); ++i) {
        // The min keeps the index inside the table for samples left over when the division is not
        // exact.
        const float f = notes[std::min(i / perNote, std::size(notes) - 1)];
        const float t = float(i) / AudioClip::kSampleRate;
        // Time within the note, so the decay starts afresh with each one.
        const float local = float(i % perNote) / AudioClip::kSampleRate;
        c->samples[i] = 0.25f * std::sin(kTau * f * t) * std::exp(-local * 3.0f);
    }
    return c;
}

std::map<std::string, std::shared_ptr<AudioClip>>& clips() {
    static std::map<std::string, std::shared_ptr<AudioClip>> map;
    return map;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClips::find(const std::string& name) {
    auto& map = clips();
    if (auto it = map.find(name); it != map.end()) return it->second;
    std::shared_ptr<AudioClip> made;
    if (name == "click")
        made = click();
    else if (name == "footstep")
        made = noiseBurst("footstep", 0.15f, 30.0f, 0.08f, 7);
    else if (name == "explosion")
        made = noiseBurst("explosion", 1.2f, 3.5f, 0.05f, 11);
    else if (name == "music loop")
        made = musicLoop();
    else if (name == "gunshot")
        made = noiseBurst("gunshot", 0.35f, 14.0f, 0.35f, 3);
    else if (name == "reload")
        made = reload();
    else if (name == "empty")
        made = tone("empty", 0.06f, 2600.0f, 120.0f);
    else if (name == "hit")
        made = tone("hit", 0.08f, 1200.0f, 50.0f);
    else if (name == "swing")
        made = swing();
    // Unknown names are not stored, so a clip added later under that name is found.
    if (made) map[name] = made;
    return made;
}

// The clip must not be null, since its name is read. One under an existing name, stock names
// included, replaces it for later finds; holders of the old clip keep it.
void AudioClips::add(std::shared_ptr<AudioClip> clip) {
    clips()[clip->name] = std::move(clip);
}

}  // namespace engine
