#pragma once
// A fixture for play-scene tests: the game's real scenes, a fresh process-wide state, and an ad
// controller stand-in on "adds" that counts the requests it gets.
#include <gtest/gtest.h>

#include "support/ad_recorder.h"
#include "support/test_engine.h"

namespace test {

class PlayScene : public ::testing::Test {
protected:
    PlayScene();
    void load(const std::string& scene);
    AdRecorder& addAds();
    void killEnemies(int count);  // every alive enemy in scene order, up to count
    TestEngine t;
};

}  // namespace test
