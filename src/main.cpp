// The game binary: opens on the front menu (build index 0) unless told otherwise, runs headless
// with a fixed frame time, and can play a scenario file.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/scenario/scenario.h"
#include "platform/scene/load_context.h"

namespace {

const char* kUsage =
    "usage: game [options]\n"
    "  --scene NAME        start in this scene (default: the scene at build index 0)\n"
    "  --store PATH        preference store file (default: $XDG_DATA_HOME/mission-strike/prefs.db)\n"
    "  --seed N            seed of the random numbers (default 1)\n"
    "  --frames N          stop after N frames\n"
    "  --frame-time S      seconds per frame (default 1/60)\n"
    "  --headless          run without a window\n"
    "  --scenario FILE     play a scenario file and report its expectations\n"
    "  --assets DIR        folder that holds scenes/ (default: assets next to the working directory)\n"
    "  --help              this text\n";

std::string defaultStorePath() {
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::filesystem::path base = data && *data ? data : (home && *home ? std::filesystem::path(home) / ".local/share" : ".");
    return (base / "mission-strike" / "prefs.db").string();
}

struct Options {
    std::optional<std::string> scene;
    std::string store;
    uint64_t seed = 1;
    std::optional<long> frames;
    double frameTime = 1.0 / 60.0;
    bool headless = false;
    std::optional<std::string> scenario;
    std::string assets = "assets";
};

int fail(const std::string& message) {
    std::cerr << "game: " << message << "\n" << kUsage;
    return 2;
}

template <class T>
bool parseNumber(const std::string& text, T& out) {
    try {
        size_t used = 0;
        if constexpr (std::is_same_v<T, double>)
            out = std::stod(text, &used);
        else if constexpr (std::is_same_v<T, long>)
            out = std::stol(text, &used);
        else
            out = std::stoull(text, &used);
        return used == text.size();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    o.store = defaultStorePath();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--scene" || arg == "--store" || arg == "--seed" || arg == "--frames" ||
                   arg == "--frame-time" || arg == "--scenario" || arg == "--assets") {
            auto v = value();
            if (!v) return fail(arg + " needs a value");
            if (arg == "--scene") o.scene = *v;
            else if (arg == "--store") o.store = *v;
            else if (arg == "--scenario") o.scenario = *v;
            else if (arg == "--assets") o.assets = *v;
            else if (arg == "--seed") {
                if (!parseNumber(*v, o.seed)) return fail("--seed takes a whole number, not '" + *v + "'");
            } else if (arg == "--frames") {
                long n = 0;
                if (!parseNumber(*v, n) || n < 0) return fail("--frames takes a whole number of 0 or more, not '" + *v + "'");
                o.frames = n;
            } else {
                if (!parseNumber(*v, o.frameTime) || !(o.frameTime > 0.0 && o.frameTime <= 1.0))
                    return fail("--frame-time takes seconds above 0 and at most 1, not '" + *v + "'");
            }
        } else {
            return fail("unknown option '" + arg + "'");
        }
    }

    if (!o.store.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(o.store).parent_path(), ec);
    }
    engine::EngineOptions options;
    options.scenesDir = o.assets + "/scenes";
    options.storePath = o.store;
    options.seed = o.seed;
    engine::Engine game(options);

    try {
        game.scenes().readBuildList();
    } catch (const engine::SceneFileError& e) {
        std::cerr << "game: " << e.what() << "\n";
        return 2;
    }

    if (o.scenario) {
        engine::ScenarioRunner runner(game, *o.scenario, std::cout);
        runner.frameTime = o.frameTime;
        const engine::ScenarioOutcome outcome = runner.run();
        game.shutdown();
        return outcome.exitCode();
    }

    const auto& list = game.scenes().buildList();
    const std::string start = o.scene.value_or(list.empty() ? std::string() : list.front());
    if (start.empty()) return fail("the build list is empty");
    try {
        game.scenes().loadNow(start);
    } catch (const engine::SceneFileError& e) {
        std::cerr << "game: " << e.what() << "\n";
        return 2;
    }

    // No window yet: frames run headless on a fixed time step, paced to real time.
    using clock = std::chrono::steady_clock;
    auto next = clock::now();
    const auto period = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(o.frameTime));
    for (long frame = 0; !o.frames || frame < *o.frames; ++frame) {
        game.step(o.frameTime);
        if (game.application().quitRequested()) break;
        if (!o.frames) {
            next += period;
            std::this_thread::sleep_until(next);
        }
    }
    game.shutdown();
    engine::Log::info("game ended in scene '" + game.scenes().activeSceneName() + "' after " +
                      std::to_string(game.clock().frameCount()) + " frames");
    return 0;
}
