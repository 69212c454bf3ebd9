// A scene file from anywhere: it is built, and when it builds it runs for a few frames with every
// component it names. The same bytes are also a prefab ("fuzz", beside the game's own prefabs),
// placed by a small scene and by the input itself when it names it, so prefab files are fuzzed as
// well. Only a SceneFileError may come out of a build.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_engine.h"
#include "platform/reflect/load_context.h"
#include "platform/scene/scene_builder.h"

namespace fs = std::filesystem;

namespace {

// The game's prefabs by link, and the input's own file beside them.
const fs::path& prefabsDir() {
    static const fs::path dir = [] {
        const fs::path d =
            fs::temp_directory_path() / ("fuzz-prefabs-" + std::to_string(::getpid()));
        fs::remove_all(d);
        fs::create_directories(d);
        for (const auto& entry : fs::directory_iterator(GAME_SOURCE_DIR "/assets/prefabs"))
            fs::create_symlink(entry.path(), d / entry.path().filename());
        return d;
    }();
    return dir;
}

void build(engine::Engine& e, const std::string& text) {
    try {
        engine::SceneBuilder builder(e.world(), "fuzz.json", "fuzz", -1, text);
        builder.prefabsDir = prefabsDir().string();
        builder.buildAll();
        e.world().makeLive(builder.takeScene());
        for (int i = 0; i < 3; ++i) e.step(1.0 / 60.0);
    } catch (const engine::SceneFileError&) {
    }
    fuzz::tidy(e);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto e = fuzz::freshEngine();
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(prefabsDir() / "fuzz.json", std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    build(*e, text);
    build(*e, R"({"objects": [{"prefab": "fuzz", "name": "Placed"}]})");
    return 0;
}
