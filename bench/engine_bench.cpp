// Engine-layer costs: per-frame component updates, building a scene from its file, tearing a large
// scene down, waiting sequences.
#include <benchmark/benchmark.h>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/reflect/describe.h"
#include "platform/scene/scene_builder.h"

namespace {

// An enabled component whose update does nothing: the cost measured is the engine's own.
class EmptyUpdate : public engine::Component {
    COMPONENT(EmptyUpdate)
protected:
    // The barrier stops the optimiser from treating the body as empty, so the call stays in the
    // measurement.
    void update() override { benchmark::ClobberMemory(); }
};
void EmptyUpdate::describe(engine::Describe<EmptyUpdate>&) {}

// Has no update of its own; it exists to own the sequences started in the last benchmark.
class Waiter : public engine::Component {
    COMPONENT(Waiter)
};
void Waiter::describe(engine::Describe<Waiter>&) {}

}  // namespace
DEFINE_COMPONENT(EmptyUpdate)
DEFINE_COMPONENT(Waiter)

static void BM_FrameWithEmptyUpdates(benchmark::State& state) {
    engine::Log::setEcho(false);
    engine::Engine e;
    engine::Scene& scene = e.world().createScene("bench", -1);
    e.world().makeLive(scene);
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) e.world().createObject("O", &scene).addComponent<EmptyUpdate>();
    // One frame outside the timing, so whatever the new components need on their first step is not
    // counted.
    e.step(1.0 / 60.0);
    for (auto _ : state) e.step(1.0 / 60.0);
    // Multiplied by the iterations, divided by the time, then inverted: this gives seconds per
    // component. A 50 us frame over 10,000 components comes to 5e-9, printed as 5n.
    state.counters["ns_per_component"] = benchmark::Counter(
        double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithEmptyUpdates)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Writes the scene text by hand: Crate0 to Crate999 one unit apart along x, each with two
// components. The comma goes before every object except the first, so the array stays valid JSON.
static std::string thousandObjects() {
    std::string json = R"({"objects": [)";
    for (int i = 0; i < 1000; ++i) {
        json += std::string(i ? "," : "") + R"({"name": "Crate)" + std::to_string(i) +
                R"(", "position": [)" + std::to_string(i) +
                R"(, 0, 0], "components": [{"type": "Text", "text": "crate", "fontSize": 12}, )" +
                R"({"type": "AudioSource", "clip": "click", "volume": 0.5}]})";
    }
    return json + "]}";
}

static void BM_Build1000ObjectScene(benchmark::State& state) {
    engine::Log::setEcho(false);
    engine::Engine e;
    const std::string json = thousandObjects();
    for (auto _ : state) {
        // The text is made once, outside the loop, but constructing the builder is timed along
        // with buildAll and takeScene.
        engine::SceneBuilder builder(e.world(), "bench.json", "bench", -1, json);
        builder.buildAll();
        engine::Scene& s = builder.takeScene();
        // Destroying the scene is left out of the timing, and still has to happen each time, or
        // scenes would pile up in the world from one iteration to the next.
        state.PauseTiming();
        e.world().destroyScene(s);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Build1000ObjectScene)->Unit(benchmark::kMillisecond);

// Tearing down a running scene of 100,000 objects, each with a component that updates: as scene
// roots (range 0) or as children of one root (range 1).
static void BM_TearDown100000ObjectScene(benchmark::State& state) {
    engine::Log::setEcho(false);
    engine::Engine e;
    for (auto _ : state) {
        state.PauseTiming();
        engine::Scene& scene = e.world().createScene("bench", -1);
        engine::SceneObject* holder =
            state.range(0) ? &e.world().createObject("Holder", &scene) : nullptr;
        for (int i = 0; i < 100000; ++i)
            e.world().createObject("Crate", &scene, holder).addComponent<EmptyUpdate>();
        // Made live only once it is full, so the timed call tears down a live scene and none of
        // the building.
        e.world().makeLive(scene);
        state.ResumeTiming();
        e.world().destroyScene(scene);
    }
}
// The iterations are fixed because each one first creates 100,000 objects off the clock; left to
// choose its own count, the library could repeat that costly setup many times.
BENCHMARK(BM_TearDown100000ObjectScene)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// A billion seconds is over thirty years, so at 1/60 s a frame no sequence finishes and every
// measured frame has all 1000 still waiting.
static engine::Task waitLong() {
    co_await engine::seconds(1e9);
}

static void BM_FrameWith1000WaitingSequences(benchmark::State& state) {
    engine::Log::setEcho(false);
    engine::Engine e;
    engine::Scene& scene = e.world().createScene("bench", -1);
    e.world().makeLive(scene);
    auto* owner = e.world().createObject("Owner", &scene).addComponent<Waiter>();
    for (int i = 0; i < 1000; ++i) owner->startSequence(waitLong());
    for (auto _ : state) e.step(1.0 / 60.0);
}
BENCHMARK(BM_FrameWith1000WaitingSequences)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
