#pragma once
// A fixture for ad tests: a headless engine whose networks are forced by settings (every load
// fills after 0.1 s unless a test says otherwise), with the game's "adds" and rewarded-button
// prefabs in a small scene.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ads/RewardedVideos.h"
#include "ads/adsManager.h"
#include "platform/ads/ad_service.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "support/test_engine.h"

namespace test {

// A canvas with the rewarded-video button, and the ad controller.
inline const char* kAdScene = R"({"objects": [
  {"prefab": "adds"},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [{"prefab": "rewarded_button"}]}
]})";

class AdScene : public ::testing::Test {
protected:
    AdScene() {
        force([](engine::AdSettings& s) {
            s.fillRate = 1.0;
            s.latencyMin = s.latencyMax = 0.1;
        });
    }
    engine::AdService& ads() { return t->ads(); }
    void force(const std::function<void(engine::AdSettings&)>& change) {
        engine::AdSettings s = ads().settings();
        change(s);
        ads().configure(s);
    }
    int coins() { return t->prefs().getInt("coins"); }
    ads::RewardedVideos& button() {
        return *t.at("Canvas/RewardedButton").getComponent<ads::RewardedVideos>();
    }
    ads::adsManager& manager() { return *t.at("adds").getComponent<ads::adsManager>(); }
    const engine::FullScreenAd* onScreen() {
        const auto& f = ads().screen().fullScreen;
        return f ? &*f : nullptr;
    }
    // Runs frames until the full-screen ad may be closed (or `limit` seconds pass).
    void untilClosable(double limit = 60.0) {
        for (double s = 0; s < limit && !(onScreen() && onScreen()->closable); s += 1.0 / 60.0)
            t.frames(1);
        ASSERT_TRUE(onScreen() && onScreen()->closable) << "the ad never offered its close button";
    }
    void closeAd() {
        ads().pressClose();
        t.frames(2);
    }
    TestEngine t;
};

}  // namespace test
