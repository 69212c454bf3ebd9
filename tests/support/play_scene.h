#pragma once
// A fixture for play-scene tests: the game's real scenes, a fresh process-wide state, and an ad
// controller stand-in on "adds" that counts the requests it gets.
#include <gtest/gtest.h>

#include "platform/core/component.h"
#include "support/test_engine.h"

namespace test {

class AdRecorder : public engine::Component {
    COMPONENT(AdRecorder)
public:
    int interstitials = 0;
    int videos = 0;
    void PellarKorvShow() { ++interstitials; }
    void KorvJust() { ++videos; }
};

// Puts every process-wide value back to its value at process start, as a fresh run of the game.
void resetProcessWideState();

class PlayScene : public ::testing::Test {
protected:
    PlayScene();
    void load(const std::string& scene);
    AdRecorder& addAds();
    void killEnemies(int count);  // every alive enemy in scene order, up to count
    TestEngine t;
};

}  // namespace test
