/*
 * Checks that the stock clips can be found, that a source plays for its clip's length divided by
 * its pitch even while game time is frozen, that a looping source plays until stopped, and that
 * the listener volume is capped at 1.
 */
#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "support/test_engine.h"

TEST(Audio, ASoundPlaysForItsClipsLengthOnRealTimeAndStockClipsExist) {
    test::TestEngine t;
    t.live(
        R"({"objects": [{"name": "S", "components": [{"type": "AudioSource", "clip": "explosion", "pitch": 2}]}]})");
    auto& source = *t.at("S").getComponent<engine::AudioSource>();
    for (const char* name : {"click", "footstep", "explosion", "music loop"}) {
        auto clip = engine::AudioClips::find(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_GT(clip->length(), 0.0f);
    }
    const float length = source.clip->length() / 2.0f;  // pitch 2 plays twice as fast
    t->clock().setTimeScale(0.0f);
    source.Play();
    // Stops 0.05 s before the end; the next 0.1 s carries it 0.05 s past.
    t.seconds(length - 0.05);
    EXPECT_TRUE(source.isPlaying()) << "a frozen game does not stop a sound";
    t.seconds(0.1);
    EXPECT_FALSE(source.isPlaying());
    source.loop = true;
    source.Play();
    t.seconds(10);
    EXPECT_TRUE(source.isPlaying());
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    t->listener().setVolume(1.5f);
    EXPECT_EQ(t->listener().volume(), 1.0f);
    t->listener().setVolume(0.5f);
    EXPECT_EQ(t->listener().volume(), 0.5f);
}
