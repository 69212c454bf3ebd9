#pragma once
// A headless engine for tests: an in-memory store, scenes built from JSON text. Which engine it is
// is chosen at link time: the engine's own tests (platform_tests) link platform_engine.cpp, the
// platform's types alone; the game's tests (unit_tests) link game_engine.cpp, the game's engine
// with the game's types.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/ui/ui_panel.h"

namespace test {

// The test components (probe.h, test_pawn.h).
void registerTestTypes();
// Registers the types the tests' engine knows and makes it (platform_engine.cpp or
// game_engine.cpp).
std::unique_ptr<engine::Engine> makeEngineUnderTest(engine::EngineOptions options);
// Puts every process-wide value of the code under test back to its value at process start, as a
// fresh run of the game: the engine's, and with the game's engine the game's too.
void resetProcessWideState();

class TestEngine {
public:
    explicit TestEngine(std::string scenesDir = std::string(GAME_SOURCE_DIR) + "/assets/scenes",
                        std::string storePath = "");
    engine::Engine& operator*() { return *engine_; }
    engine::Engine* operator->() { return engine_.get(); }

    // Builds a scene from JSON text and makes it the running scene (no frame runs).
    engine::Scene& live(const std::string& json, const std::string& name = "test");
    void frames(int n, double dt = 1.0 / 60.0);
    void seconds(double s, double dt = 1.0 / 60.0);
    engine::SceneObject& at(const std::string& path);

    std::string prefabsDir = std::string(GAME_SOURCE_DIR) + "/assets/prefabs";

    // What the game asked of the UI animation service, and the links it opened, since the engine
    // was made (tests clear them where they start looking).
    std::vector<engine::UIAnimationCall> panelCalls;
    std::vector<std::string> openedLinks;

private:
    struct PanelCalls : engine::UIAnimation::Observer {
        explicit PanelCalls(std::vector<engine::UIAnimationCall>& into) : calls(into) {}
        void played(const engine::UIAnimationCall& call) override { calls.push_back(call); }
        std::vector<engine::UIAnimationCall>& calls;
    };
    PanelCalls panelObserver_{panelCalls};
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace test
