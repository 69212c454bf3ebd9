// Loads that must grow in step with their input, headless on whatever core it is pinned to:
//   colliders N  a scene of N static box colliders (one object each) loaded from its file until
//                they are in the physics world (its first fixed step): `--layout grid` spreads them
//                over a plane, `--layout stack` puts them all in one place (the broadphase's worst
//                case)
//   buildlist N  a build list of N scene names read and checked
//
//   load_bench [--bench colliders|buildlist|all] [--n N] [--layout grid|stack]   RESULT lines
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/physics/physics_world.h"

namespace fs = std::filesystem;

namespace {

double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

fs::path scratch() {
    const fs::path dir = fs::temp_directory_path() / ("load-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    return dir;
}

void colliders(int n, bool stack) {
    const fs::path dir = scratch();
    const fs::path file = dir / "colliders.json";
    {
        std::ofstream out(file);
        out << "{\"objects\": [\n";
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
        for (int i = 0; i < n; ++i) {
            const int x = stack ? 0 : (i % side) * 2, z = stack ? 0 : (i / side) * 2;
            out << (i ? ",\n" : "") << "{\"name\": \"Box" << i << "\", \"position\": [" << x
                << ", 0, " << z << "], \"components\": [{\"type\": \"BoxCollider\"}]}";
        }
        out << "\n]}\n";
    }
    engine::EngineOptions o;
    o.scenesDir = dir.string();
    o.adsFile.clear();
    engine::Engine e(o);
    const auto t0 = std::chrono::steady_clock::now();
    e.scenes().loadFile(file.string());
    // Bodies join the physics world at its first fixed step (0.02 s of game time).
    for (int f = 0; f < 3 && e.physics().bodyCount() == 0; ++f) e.step(1.0 / 60.0);
    const double ms = msSince(t0);
    std::printf("RESULT bench=colliders layout=%s n=%d bodies=%zu load_ms=%.1f\n",
                stack ? "stack" : "grid", n, e.physics().bodyCount(), ms);
    fs::remove_all(dir);
}

void buildList(int n) {
    const fs::path dir = scratch();
    {
        std::ofstream out(dir / "build.json");
        out << "{\"scenes\": [";
        for (int i = 0; i < n; ++i) out << (i ? ", " : "") << "\"Scene " << i << "\"";
        out << "]}\n";
    }
    engine::EngineOptions o;
    o.scenesDir = dir.string();
    o.adsFile.clear();
    engine::Engine e(o);
    const auto t0 = std::chrono::steady_clock::now();
    e.scenes().readBuildList();
    const double ms = msSince(t0);
    std::printf("RESULT bench=buildlist n=%d names=%zu read_ms=%.1f\n", n,
                e.scenes().buildList().size(), ms);
    fs::remove_all(dir);
}

}  // namespace

int main(int argc, char** argv) {
    std::string which = "all", layout = "grid";
    int n = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--bench") == 0)
            which = argv[i + 1];
        else if (std::strcmp(argv[i], "--n") == 0)
            n = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--layout") == 0)
            layout = argv[i + 1];
        else {
            std::fprintf(stderr, "load_bench: unknown option '%s'\n", argv[i]);
            return 2;
        }
    }
    engine::Log::setEcho(false);
    if (which == "colliders" || which == "all")
        for (int count : n > 0 ? std::vector<int>{n} : std::vector<int>{20000, 40000, 200000})
            colliders(count, layout == "stack");
    if (which == "buildlist" || which == "all") buildList(n > 0 ? n : 100000);
    return 0;
}
