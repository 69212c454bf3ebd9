#pragma once
// A headless engine for tests: an in-memory store, scenes built from JSON text.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/ui/ui_panel.h"

namespace test {

// The game's types and the test components; the Engine registers its own.
void registerTestTypes();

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
