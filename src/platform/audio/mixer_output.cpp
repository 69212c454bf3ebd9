// SDL2_mixer output: each clip becomes a mixer chunk in the device's format, resampled per pitch.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_output.h"
#include "platform/core/log.h"

namespace engine {
namespace {

// The most sounds that can be heard at once; when all channels are busy, play returns -1.
constexpr int kChannels = 32;

class MixerOutput : public AudioOutput {
public:
    explicit MixerOutput(int rate) : rate_(rate) {}
    // Playback is halted first because channels read the chunks' memory. The sample vectors are
    // members, so they outlive this body and the chunks that point into them.
    ~MixerOutput() override {
        Mix_HaltChannel(-1);
        for (auto& [key, chunk] : chunks_) Mix_FreeChunk(chunk.chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    int play(const AudioClip& clip, float volume, float pitch, bool loop) override {
        Mix_Chunk* chunk = chunkFor(clip, pitch);
        if (!chunk) return -1;
        // The first -1 picks a free channel; a loop count of -1 repeats without end, and 0 plays
        // once.
        const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel >= 0)
            Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
        return channel;
    }
    void stop(int voice) override {
        // A source without a voice passes -1, which SDL2_mixer would take as every channel.
        if (voice >= 0) Mix_HaltChannel(voice);
    }
    void setPaused(bool paused) override {
        if (paused)
            Mix_Pause(-1);
        else
            Mix_Resume(-1);
    }
    void setMasterVolume(float volume) override {
        Mix_MasterVolume(static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    }

private:
    struct Chunk {
        // Owns the memory that chunk plays from, so it must live as long as the chunk and not be
        // resized.
        std::vector<Sint16> samples;
        Mix_Chunk* chunk = nullptr;
    };

    Mix_Chunk* chunkFor(const AudioClip& clip, float pitch) {
        // Pitches are kept to hundredths, so random footstep pitches reuse a few dozen chunks.
        const int cents = static_cast<int>(std::lround(std::clamp(pitch, 0.1f, 4.0f) * 100.0f));
        auto key = std::make_pair(&clip, cents);
        if (auto it = chunks_.find(key); it != chunks_.end()) return it->second.chunk;
        Chunk c;
        // Source samples to advance per output frame. At a device rate of 44100 and pitch 1 it is
        // 0.5, so 22050 samples become 44100 frames; pitch 2 doubles the step and halves the
        // length.
        const double step = double(AudioClip::kSampleRate) / rate_ * (cents / 100.0);
        const size_t frames = static_cast<size_t>(clip.samples.size() / step);
        c.samples.resize(frames * 2);
        for (size_t i = 0; i < frames; ++i) {
            const double at = i * step;
            const size_t a = static_cast<size_t>(at);
            // The last sample has no right neighbour, so it is blended with itself.
            const size_t b = std::min(a + 1, clip.samples.size() - 1);
            const double f = at - double(a);
            const double v = clip.samples[a] * (1 - f) + clip.samples[b] * f;
            const auto s = static_cast<Sint16>(std::clamp(v, -1.0, 1.0) * 32767);
            // The mono sample goes to both the left and right channel.
            c.samples[i * 2] = c.samples[i * 2 + 1] = s;
        }
        // The mixer does not copy this buffer. The length is in bytes, two for each 16-bit sample.
        c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.samples.data()),
                                    static_cast<Uint32>(c.samples.size() * 2));
        // Moving keeps the vector's heap buffer, so the chunk's pointer stays valid; a copy would
        // leave it pointing at freed memory.
        auto& stored = chunks_[key] = std::move(c);
        return stored.chunk;
    }

    int rate_;
    std::map<std::pair<const AudioClip*, int>, Chunk> chunks_;
};

}  // namespace

std::unique_ptr<AudioOutput> openMixerOutput() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::info(std::string("no sound: ") + SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::info(std::string("no sound device: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    int rate = 44100;
    Uint16 format = 0;
    int channels = 0;
    // The rate really opened may differ from the one asked for, and chunkFor resamples to it.
    Mix_QuerySpec(&rate, &format, &channels);
    // chunkFor writes only 16-bit stereo frames, so another format is turned down and the device
    // closed again.
    if (format != AUDIO_S16SYS || channels != 2) {
        Log::info("the sound device did not take 16-bit stereo; staying silent");
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::make_unique<MixerOutput>(rate);
}

}  // namespace engine
