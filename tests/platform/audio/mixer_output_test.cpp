// The SDL2_mixer output, through SDL's disk driver: what would reach the speaker lands in a file.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_output.h"

namespace {

// Plays the clip once at the given volume and returns the loudest sample written to the device.
int loudestSample(float volume, float master) {
    const std::string file =
        (std::filesystem::temp_directory_path() / ("mixer-" + std::to_string(::getpid()) + ".raw"))
            .string();
    // SDL reads these variables when the audio device is opened, so they have to be set before
    // openMixerOutput().
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    {
        // The output lives in a block of its own so that it is destroyed, and the device closed,
        // before the file is read back.
        std::unique_ptr<engine::AudioOutput> out = engine::openMixerOutput();
        // No output could be opened. The -1 fails the check against 4000 in the test.
        if (!out) return -1;
        out->setMasterVolume(master);
        out->play(*engine::AudioClips::find("explosion"), volume, 1.0f, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::filesystem::remove(file);
    int loudest = 0;
    // Samples are read as signed 16-bit values, low byte first, so the bytes 0x00 0x80 give
    // -32768. The widening to int lets abs return 32768. An odd last byte is left out.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const int16_t s = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                               (static_cast<uint8_t>(bytes[i + 1]) << 8));
        loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    }
    return loudest;
}

TEST(MixerOutput, PlaysAClipAtItsVolumeUnderTheListenerVolume) {
    const int full = loudestSample(1.0f, 1.0f);
    ASSERT_GT(full, 4000) << "the explosion reaches the device";
    // The expected values are relative to the full-volume run: if that peaks at 20000, a quarter
    // is 5000, give or take 2000.
    const int quarter = loudestSample(0.25f, 1.0f);
    EXPECT_NEAR(quarter, full / 4, full / 10) << "the source's volume scales it";
    EXPECT_NEAR(loudestSample(1.0f, 0.5f), full / 2, full / 10)
        << "the listener volume scales everything";
    EXPECT_EQ(loudestSample(1.0f, 0.0f), 0) << "a listener volume of 0 is silence";
}

}  // namespace
