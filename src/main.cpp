// The game binary: opens on the front menu (build index 0) unless told otherwise, runs headless
// with a fixed frame time, can play a scenario file, and can play itself (--autoplay; what it does
// on a machine without a display). Its options are one table (game_options.cpp); its frames, in
// every mode, go through the one runner (src/platform/runner/).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "autoplay/autoplay.h"
#include "game/make_engine.h"
#include "game/register_game_types.h"
#include "game_options.h"
#include "platform/engine/engine.h"
#include "platform/npc/enemy_behaviour.h"
#include "platform/npc/player_health.h"
#include "platform/reflect/load_context.h"
#include "platform/runner/drivers.h"
#include "platform/runner/runner.h"
#include "platform/scenario/recorder.h"
#include "platform/scenario/scenario.h"
#include "platform/ui/canvas.h"
#include "platform/window/window.h"
#include "state/keys.h"

namespace {

int fail(const std::string& message) {
    std::cerr << "game: " << message << "\n";
    printUsage(std::cerr);
    return 2;
}

std::string defaultStorePath() {
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::filesystem::path base =
        data && *data ? data : (home && *home ? std::filesystem::path(home) / ".local/share" : ".");
    return (base / "mission-strike" / "prefs.db").string();
}

// What the bot's report counts, from the game itself (the bot decides from the screen alone).
class GameReferee : public autoplay::Referee {
public:
    explicit GameReferee(engine::Engine& game) : game_(game) {}
    int kills() const override { return engine::EnemyBehaviour::death_counter; }
    int playerHealth() const override {
        engine::SceneObject* player = game_.npcs().player();
        const auto* h = player ? player->getComponent<engine::PlayerHealth>() : nullptr;
        return h ? h->currentHealth : 0;
    }
    int savedCoins() const override { return keys::coins.get(); }

private:
    engine::Engine& game_;
};

// The bot's hands before each frame (after the window's events, as a second person at the
// controls), and the pictures it asks for of the screen it just looked at.
class BotDriver : public engine::FrameDriver {
public:
    explicit BotDriver(autoplay::Autoplay& bot) : bot_(bot) {}
    bool beforeStep(engine::Runner& runner, double) override {
        bot_.beforeFrame();
        if (std::optional<std::string> shot = bot_.takeShot()) {
            using Picture = engine::Runner::Picture;
            const Picture taken = runner.picture(*shot);
            if (taken != Picture::Saved) {
                if (taken == Picture::NoDrawing)
                    std::cerr << "game: --shots needs offscreen drawing (the log says why)\n";
                else
                    std::cerr << "game: could not write the picture '" << *shot << "'\n";
                runner.fail(2);
                return false;
            }
        }
        return !bot_.finished();
    }
    int finish(engine::Runner&) override {
        bot_.finish();
        return bot_.stuck() ? 1 : 0;
    }

private:
    autoplay::Autoplay& bot_;
};

// Without a display, and told nothing else, the game shows what it is by playing this many levels.
constexpr int kUnattendedLevels = 4;

// Everything the frames use. It lives on the heap: in the browser the runner never returns, and
// the stack of main does not outlive that call (its locals read as garbage from the first frame).
struct Session {
    std::unique_ptr<engine::Engine> game;
    std::unique_ptr<GameReferee> referee;
    std::ofstream records;
    std::unique_ptr<autoplay::Autoplay> bot;
    std::unique_ptr<BotDriver> botDriver;
    std::unique_ptr<engine::StopSignal> stop;
    std::unique_ptr<engine::SessionRecorder> recorder;
    std::unique_ptr<engine::ScreenshotAt> screenshot;
    std::unique_ptr<engine::Runner> runner;  // last: it goes first, its windows before the engine
};

// The player bot and its driver; a refusal's exit code when an option's file or folder cannot be
// made.
std::optional<int> addBot(Session& session, const Options& o, bool display) {
    engine::Engine& game = *session.game;
    autoplay::AutoplayOptions ao;
    ao.seed = o.seed;
    if (o.trace) ao.trace = &std::cerr;
    if (o.profile) ao.profile = *autoplay::profileNamed(*o.profile);
    if (o.mode) ao.onlyMode = autoplay::modeNamed(*o.mode);
    if (o.records) {
        session.records.open(*o.records, std::ios::trunc);
        if (!session.records) return fail("--autoplay-records cannot write '" + *o.records + "'");
        ao.records = &session.records;
    }
    // A demo in a window plays on until closed; headless, a few levels.
    ao.levels = static_cast<int>(o.levels.value_or(!o.headless && display ? 0 : kUnattendedLevels));
    if (o.shots) {
        std::error_code ec;
        std::filesystem::create_directories(*o.shots, ec);
        if (ec) return fail("--shots cannot make the folder '" + *o.shots + "': " + ec.message());
        ao.shotsDir = *o.shots;
    }
    session.referee = std::make_unique<GameReferee>(game);
    session.bot = std::make_unique<autoplay::Autoplay>(
        autoplay::Surface{game.world(), game.clock(), game.input(), game.pointer(), game.physics(),
                          game.ads().screen()},
        session.referee.get(), ao, std::cout);
    session.botDriver = std::make_unique<BotDriver>(*session.bot);
    return std::nullopt;
}

// Steps the run's frames in its mode: a window (offscreen for a screenshot without a display) or
// headless, with the drivers the options ask for.
int run(Session& session, const Options& o, bool display) {
    engine::Engine& game = *session.game;
    // Screenshots and frame-limited runs step a fixed time so they come out the same every time;
    // a window a person plays in steps the time each frame took; headless without a frame limit
    // keeps to real time (the bot, headless, plays as fast as the machine goes).
    using Timing = engine::RunOptions::Timing;
    engine::RunOptions loop;
    loop.frameTime = o.frameTime;
    loop.frames = o.frames;
    bool windowed = false;
    if (o.screenshot || (!o.headless && display)) {
        loop.timing = o.screenshot || o.frames ? Timing::Fixed : Timing::Wall;
        if (o.screenshot) loop.frames = o.frames.value_or(60);
        session.runner = std::make_unique<engine::Runner>(game, loop);
        engine::WindowOptions wo;
        wo.offscreen = !display;
        if (o.size) {
            wo.width = o.size->x;
            wo.height = o.size->y;
        }
        windowed = session.runner->openWindow(wo);
        if (!windowed && o.screenshot)
            return fail("cannot draw the screenshot without a GL context");
        if (!windowed) std::cerr << "game: no window could be opened; running headless\n";
    }
    if (!windowed) {
        loop.timing = o.frames || session.bot ? Timing::Fixed : Timing::Paced;
        loop.frames = o.frames;
        session.runner = std::make_unique<engine::Runner>(game, loop);
    }
    engine::Runner& runner = *session.runner;
    if (session.botDriver) runner.add(*session.botDriver);
    if (!windowed) {
        session.stop = std::make_unique<engine::StopSignal>();
        runner.add(*session.stop);
    }
    if (session.recorder) runner.add(*session.recorder);
    if (o.screenshot) {
        session.screenshot = std::make_unique<engine::ScreenshotAt>(*loop.frames, *o.screenshot);
        runner.add(*session.screenshot);
    }
    return runner.run();
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    engine::GivenOptions given;
    if (const std::string problem =
            engine::readCommandLine<Options>(gameOptions(), argc, argv, o, given);
        !problem.empty())
        return fail(problem);
    if (o.help) {
        printUsage(std::cout);
        return 0;
    }
    if (o.scenarioHelp) {
        engine::registerPlatformTypes();  // their shared values
        game::registerGameTypes();
        engine::ScenarioRunner::printHelp(std::cout);
        return 0;
    }
    if (o.scene && o.sceneFile)
        return fail("--scene and --scene-file both name the start; give one");
    if (const std::string problem =
            engine::checkCombinations<Options>(gameOptions(), gameExclusions(), given);
        !problem.empty())
        return fail(problem);

    const bool display = engine::Window::displayAvailable();
    if (!display && !o.autoplay && !o.scenario && !o.headless && !o.frames && !o.screenshot) {
        // Nobody can see or steer a run that has no display: the game shows itself playing.
        o.autoplay = true;
        std::cerr << "game: no display; the game plays itself headless for " << kUnattendedLevels
                  << " levels (--headless to run without it, --autoplay --levels N for more)\n";
    }
    // A scenario is a test run and the bot spends coins and changes settings: neither writes into
    // the player's saved progress unless given a store to use.
    const std::string store =
        o.store.value_or(o.scenario || o.autoplay ? std::string() : defaultStorePath());
    if (!store.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(store).parent_path(), ec);
    }
    engine::EngineOptions options;
    options.scenesDir = o.assets + "/scenes";
    options.storePath = store;
    options.seed = o.seed;
    options.adsFile = o.assets + "/ads/ads.json";
    auto session = std::make_unique<Session>();
    try {
        session->game = game::makeEngine(options);
    } catch (const std::runtime_error& e) {
        std::cerr << "game: " << e.what() << "\n";
        return 2;
    }
    engine::Engine& game = *session->game;
    // Headless runs and scenarios lay the UI out on this screen; a window reports its own.
    if (o.size) engine::setScreenSize(glm::vec2(*o.size));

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
    const std::string startScene = o.scene.value_or(list.empty() ? std::string() : list.front());
    if (startScene.empty() && !o.sceneFile) return fail("the build list is empty");
    if (o.screenshot || o.frames || o.headless || !display || o.record) {
        // Runs at a fixed frame time come out the same every time, ad events included (set
        // before the first scene asks for an ad, as a scenario sets it).
        engine::AdSettings ads = game.ads().settings();
        ads.lockstep = true;
        game.ads().configure(ads);
    }
    // The session as a scenario: the saved values it starts from, the scene, then what it is fed
    // from the first frame on.
    if (o.record) {
        engine::RecordStart start;
        start.seed = o.seed;
        start.ads = game.ads().settings();
        if (o.sceneFile)
            start.sceneFile = *o.sceneFile;
        else
            start.scene = startScene;
        session->recorder = std::make_unique<engine::SessionRecorder>(
            game, *o.record, start,
            std::vector<std::string>{keys::coins.name, keys::currlevel1.name});
        if (!session->recorder->ok()) return fail("--record cannot write '" + *o.record + "'");
    }

    try {
        // A scene file (a test fixture, a scene being made) runs outside the build list.
        if (o.sceneFile)
            game.scenes().loadFile(*o.sceneFile);
        else
            game.scenes().loadNow(startScene);
    } catch (const engine::SceneFileError& e) {
        std::cerr << "game: " << e.what() << "\n";
        return 2;
    }

    if (o.autoplay)
        if (const std::optional<int> refused = addBot(*session, o, display)) return *refused;
    return run(*session, o, display);
}
