// A preference store file from anywhere (damaged, another program's, ours): it opens, what it
// holds reads, and a save made on it is there when the store opens again.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/log.h"
#include "platform/store/pref_store.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Memory-backed where there is one: every save waits for the disk.
    static const fs::path dir =
        (fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
        ("fuzz-store-" + std::to_string(::getpid()));
    static const bool quiet = (engine::Log::setEcho(false), true);
    (void)quiet;
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "prefs.db").string();
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    bool saved = false;
    {
        engine::PrefStore s(path);
        (void)s.getInt("coins");
        (void)s.getFloat("sens");
        (void)s.getString("Shotgun");
        s.setInt("fuzz", 12345);
        s.setString("fuzz text", "kept");
        saved = s.flush() && s.writable();
    }
    if (saved) {
        engine::PrefStore again(path);
        // A completed save that is gone on the next open is lost progress.
        if (again.getInt("fuzz") != 12345 || again.getString("fuzz text") != "kept")
            __builtin_trap();
    }
    engine::Log::clear();
    return 0;
}
