/*
 * Sets up an engine for repeatable tests and drives it. The constructor makes the engine, then
 * changes its ad settings, hooks its callbacks to the vectors tests read, and empties the log last
 * so startup lines are gone. A test then calls live, advances with frames or seconds, and finds
 * objects through at.
 */
#include "support/test_engine.h"

#include <cmath>
#include <stdexcept>

#include "platform/core/log.h"
#include "platform/core/type_info.h"
#include "platform/scene/scene_builder.h"
#include "support/ad_recorder.h"
#include "support/probe.h"
#include "support/test_pawn.h"

namespace test {

void registerTestTypes() {
    engine::TypeRegistry::add<Probe>();
    engine::TypeRegistry::add<Quiet>();
    engine::TypeRegistry::add<AdRecorder>();
    engine::TypeRegistry::add<TestPawn>();
}

TestEngine::TestEngine(std::string scenesDir, std::string storePath) {
    engine::EngineOptions options;
    options.scenesDir = std::move(scenesDir);
    options.storePath = std::move(storePath);
    options.adsFile = std::string(GAME_SOURCE_DIR) + "/assets/ads/ads.json";
    engine_ = makeEngineUnderTest(options);
    // Tests play as if no ad ever filled unless they say otherwise, with every ad event in a
    // known frame.
    engine::AdSettings ads = engine_->ads().settings();
    ads.fillRate = 0.0;
    ads.lockstep = true;
    ads.liftCaps();
    engine_->ads().configure(ads);
    engine_->runtime().provide<engine::UIAnimation::Observer>(panelObserver_);
    // The callback captures this, so the object must keep its address while the engine can call
    // it.
    engine_->application().onLinkOpened = [this](std::string_view url) {
        openedLinks.emplace_back(url);
    };
    engine::Log::clear();
}

engine::Scene& TestEngine::live(const std::string& json, const std::string& name) {
    engine::SceneBuilder builder(engine_->world(), name + ".json", name, -1, json);
    builder.prefabsDir = prefabsDir;
    builder.buildAll();
    engine::Scene& scene = builder.takeScene();
    // The old scene goes only once the new one is built, so a build that throws does not destroy
    // it.
    if (engine::Scene* old = engine_->world().activeScene()) engine_->world().destroyScene(*old);
    engine_->world().makeLive(scene);
    return scene;
}

void TestEngine::frames(int n, double dt) {
    for (int i = 0; i < n; ++i) engine_->step(dt);
}

void TestEngine::seconds(double s, double dt) {
    // Rounds up to whole frames, with slack for division error: a quotient of 6.0000001 gives 6
    // frames, while 6.6 gives 7.
    frames(static_cast<int>(std::ceil(s / dt - 1e-6)), dt);
}

engine::SceneObject& TestEngine::at(const std::string& path) {
    engine::SceneObject* o = engine_->world().findPath(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
}

}  // namespace test
