// A build list from anywhere, read as the game reads assets/scenes/build.json.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_engine.h"
#include "platform/reflect/load_context.h"
#include "platform/scene/scene_loader.h"

// Writes the input to a build.json in a directory named after the process id, has a fresh
// SceneLoader read it against one engine kept for all inputs, and traps when an entry does not map
// back to its own position.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("fuzz-build-list-" + std::to_string(::getpid()));
    static const bool made = std::filesystem::create_directories(dir);
    (void)made;
    {
        // The inner block closes the stream, so the bytes are flushed before the loader opens the
        // file.
        std::ofstream out(dir / "build.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    static auto e = fuzz::freshEngine();
    engine::SceneLoader loader(e->world(), dir.string());
    try {
        loader.readBuildList();
        // Each entry must look up to its own index: the same entry kept at 0 and 2 would trap,
        // since one lookup cannot answer both.
        for (size_t i = 0; i < loader.buildList().size(); ++i)
            if (loader.buildIndexOf(loader.buildList()[i]) != static_cast<int>(i)) __builtin_trap();
    } catch (const engine::SceneFileError&) {
    }
    fuzz::tidy(*e);
    return 0;
}
