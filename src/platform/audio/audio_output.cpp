/*
 * Holds the one output that sounds go through: silent at first, replaceable with install, and
 * never null, so current can dereference it unchecked.
 */
#include "platform/audio/audio_output.h"

namespace engine {
namespace {
std::unique_ptr<AudioOutput>& slot() {
    static std::unique_ptr<AudioOutput> output = std::make_unique<SilentAudioOutput>();
    return output;
}
}  // namespace

AudioOutput& AudioOutput::current() {
    return *slot();
}

void AudioOutput::install(std::unique_ptr<AudioOutput> output) {
    slot() = output ? std::move(output) : std::make_unique<SilentAudioOutput>();
}

}  // namespace engine
