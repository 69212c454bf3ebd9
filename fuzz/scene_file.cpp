// A scene file from anywhere: it is built, and when it builds it runs for a few frames with every
// component it names. Only a SceneFileError may come out of the build.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_engine.h"
#include "platform/scene/load_context.h"
#include "platform/scene/scene_builder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto e = fuzz::freshEngine();
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        engine::SceneBuilder builder(e->world(), "fuzz.json", "fuzz", -1, text);
        builder.buildAll();
        e->world().makeLive(builder.takeScene());
        for (int i = 0; i < 3; ++i) e->step(1.0 / 60.0);
    } catch (const engine::SceneFileError&) {
    }
    fuzz::tidy(*e);
    return 0;
}
