// The game binary: opens on the front menu (build index 0) unless told otherwise, runs headless
// with a fixed frame time, can play a scenario file, and can play itself (--autoplay; what it does
// on a machine without a display).
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "autoplay/autoplay.h"
#include "game/make_engine.h"
#include "game/register_game_types.h"
#include "platform/audio/audio_output.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/npc/enemy_behaviour.h"
#include "platform/npc/player_health.h"
#include "platform/reflect/load_context.h"
#include "platform/scenario/recorder.h"
#include "platform/scenario/scenario.h"
#include "platform/ui/canvas.h"
#include "platform/window/frame_loop.h"
#include "platform/window/window.h"
#include "state/keys.h"

namespace {

const char* kUsage =
    "usage: game [options]\n"
    "  --scene NAME        start in this scene of assets/scenes (default: the scene at build index "
    "0);\n"
    "                      a name, never a path\n"
    "  --scene-file PATH   start in this scene file instead, outside the build list\n"
    "  --store PATH        preference store file (default: "
    "$XDG_DATA_HOME/mission-strike/prefs.db;\n"
    "                      a scenario keeps its store in memory unless given one)\n"
    "  --seed N            seed of the random numbers, 0 to 18446744073709551615 (default 1)\n"
    "  --frames N          stop after N frames\n"
    "  --frame-time S      seconds per frame (default 1/60)\n"
    "  --headless          run without a window, until quit or --frames\n"
    "  --autoplay          the game plays itself from the front menu: every mission mode, a line\n"
    "                      per level and one for the run (with no display and none of --headless,\n"
    "                      --frames or --screenshot, this is what the game does, for 4 levels)\n"
    "  --levels N          with --autoplay: stop after N levels (default 4 headless, no end in a\n"
    "                      window; 0: no end)\n"
    "  --trace             with --autoplay: what the bot sees once a second and each tap, on "
    "stderr\n"
    "  --shots DIR         with --autoplay: a PNG of each menu screen, each level's start, first\n"
    "                      kill, clear and game over (offscreen when there is no display)\n"
    "  --autoplay-profile P  with --autoplay: who plays: expert (the default), human (a person's\n"
    "                      reaction and aim, keys and mouse) or touch (the same on the touch\n"
    "                      controls)\n"
    "  --autoplay-mode M   with --autoplay: play only this mission mode: level, hostage, bomb or\n"
    "                      zombies\n"
    "  --autoplay-records FILE  with --autoplay: one JSON line per level and one for the run\n"
    "  --screenshot FILE   draw the scene after --frames frames (default 60) into a PNG file; "
    "offscreen\n"
    "                      when there is no display\n"
    "  --size WxH          the window's (or the headless screen's) size in pixels (default "
    "1280x720)\n"
    "  --scenario FILE     play a scenario file and report its expectations\n"
    "  --record FILE       write the session (in a window, headless or in autoplay) as a scenario\n"
    "                      file: its seed, every input frame by frame, and where it ended;\n"
    "                      --scenario FILE replays it\n"
    "  --scenario-help     the commands and expectations a scenario file can hold\n"
    "  --assets DIR        folder that holds scenes/ (default: assets next to the working "
    "directory)\n"
    "  --help              this text\n";

std::string defaultStorePath() {
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::filesystem::path base =
        data && *data ? data : (home && *home ? std::filesystem::path(home) / ".local/share" : ".");
    return (base / "mission-strike" / "prefs.db").string();
}

struct Options {
    std::optional<std::string> scene;
    std::optional<std::string> sceneFile;
    std::string store;
    uint64_t seed = 1;
    std::optional<long> frames;
    double frameTime = 1.0 / 60.0;
    bool headless = false;
    std::optional<std::string> scenario;
    std::optional<std::string> screenshot;
    std::optional<glm::ivec2> size;
    std::string assets = "assets";
    bool autoplay = false;
    std::optional<long> levels;
    std::optional<std::string> shots;
    bool trace = false;
    std::optional<std::string> profile;
    std::optional<std::string> mode;
    std::optional<std::string> records;
    std::optional<std::string> record;
};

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

// Without a display, and told nothing else, the game shows what it is by playing this many levels.
constexpr int kUnattendedLevels = 4;

// A headless run told to stop (Ctrl+C, or SIGTERM from a tool such as tools/soak) ends between
// frames as if it had quit: the bot reports, progress is saved and the program exits normally.
volatile std::sig_atomic_t stopAsked = 0;
void askToStop(int) {
    stopAsked = 1;
}

int fail(const std::string& message) {
    std::cerr << "game: " << message << "\n" << kUsage;
    return 2;
}

template <class T>
bool parseNumber(const std::string& text, T& out) {
    // Digits only for a count or a seed: stoull would take "-1" and wrap it.
    if constexpr (std::is_same_v<T, uint64_t>) {
        if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    }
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

// "800x600": whole pixels on each side, within what a GL surface holds.
std::optional<glm::ivec2> parseSize(const std::string& text) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    long w = 0, h = 0;
    if (!parseNumber(text.substr(0, x), w) || !parseNumber(text.substr(x + 1), h))
        return std::nullopt;
    constexpr long kMin = 64, kMax = 8192;
    if (w < kMin || h < kMin || w > kMax || h > kMax) return std::nullopt;
    return glm::ivec2(int(w), int(h));
}

// What the frames of a windowed run share. It lives on the heap: in the browser runFrames never
// returns, and the stack of the function that called it does not outlive that call (its locals
// read as garbage from the first frame on).
struct WindowedRun {
    using clock = std::chrono::steady_clock;
    WindowedRun(engine::Engine& g, const Options& options, autoplay::Autoplay* b,
                engine::SessionRecorder* rec)
        : game(g), o(options), bot(b), recorder(rec) {}
    engine::Engine& game;
    const Options o;
    autoplay::Autoplay* const bot;
    engine::SessionRecorder* const recorder;
    engine::Window window;
    long frames = -1;
    clock::time_point last;
    double renderTotal = 0.0;
    long rendered = 0;
    long frame = 0;
    int code = 0;
};

// Runs the game in a window (or offscreen for a screenshot). Empty when no window could be opened,
// so the caller can run headless instead.
std::optional<int> runWindowed(engine::Engine& game, const Options& o, bool offscreen,
                               autoplay::Autoplay* bot, engine::SessionRecorder* recorder) {
    auto run = std::make_shared<WindowedRun>(game, o, bot, recorder);
    engine::WindowOptions wo;
    wo.offscreen = offscreen;
    if (o.size) {
        wo.width = o.size->x;
        wo.height = o.size->y;
    }
    if (!run->window.open(wo, game.runtime())) {
        if (o.screenshot) return fail("cannot draw the screenshot without a GL context");
        return std::nullopt;
    }
    if (!offscreen) game.setAudioOutput(engine::openMixerOutput());

    using clock = WindowedRun::clock;
    run->frames = o.screenshot ? o.frames.value_or(60) : o.frames.value_or(-1);
    run->last = clock::now();
    // In the browser runFrames never returns: the end of the run is in the second function.
    engine::runFrames(
        [run] {
            WindowedRun& r = *run;
            engine::Engine& game = r.game;
            const Options& o = r.o;
            if (r.frames >= 0 && r.frame >= r.frames) return engine::FrameResult::Done;
            r.window.pumpEvents(game.runtime());
            if (game.application().quitRequested()) return engine::FrameResult::Done;
            if (r.bot && r.bot->finished()) return engine::FrameResult::Done;
            if (r.window.paused()) {
                r.window.waitWhilePaused(game.runtime());
                r.last = clock::now();
                return engine::FrameResult::Idle;
            }
            const auto now = clock::now();
            // Screenshots and frame-limited runs step a fixed time so they come out the same every
            // time.
            const double dt = o.screenshot || o.frames
                                  ? o.frameTime
                                  : std::chrono::duration<double>(now - r.last).count();
            r.last = now;
            // The bot's hands come after the window's events, as a second person at the controls.
            if (r.bot) r.bot->beforeFrame();
            if (r.recorder) r.recorder->beforeStep(dt);
            game.step(dt);
            r.window.render(game.runtime(), static_cast<float>(dt * 1000.0));
            r.renderTotal += r.window.renderMs();
            ++r.rendered;
            ++r.frame;
            if (o.screenshot && r.frame == r.frames && !r.window.saveScreenshot(*o.screenshot)) {
                r.code = 1;
                return engine::FrameResult::Done;
            }
            if (auto shot = r.bot ? r.bot->takeShot() : std::nullopt;
                shot && !r.window.saveScreenshot(*shot)) {
                std::cerr << "game: could not write the picture '" << *shot << "'\n";
                r.code = 2;
                return engine::FrameResult::Done;
            }
            r.window.present();
            return engine::FrameResult::Drawn;
        },
        [run] {
            WindowedRun& r = *run;
            if (r.bot) r.bot->finish();
            if (r.recorder && !r.recorder->finish()) r.code = 2;
            r.game.shutdown();
            r.game.setAudioOutput(nullptr);
            if (r.rendered > 0)
                engine::Log::info(
                    "drew " + std::to_string(r.rendered) + " frames, " +
                    std::to_string(r.renderTotal / r.rendered) + " ms of drawing and " +
                    std::to_string(engine::frameCost().meanMs) + " ms in all per frame");
        });
    if (run->code == 0 && bot && bot->stuck()) run->code = 1;
    return run->code;
}

// The bot plays headless on a fixed frame time, as fast as the machine goes, until its levels are
// played, --frames run out or the game quits. Pictures are drawn offscreen.
int autoplayHeadless(engine::Engine& game, const Options& o, autoplay::Autoplay& bot,
                     engine::SessionRecorder* recorder) {
    std::unique_ptr<engine::Window> pictures;
    int code = 0;
    for (long frame = 0; !o.frames || frame < *o.frames; ++frame) {
        bot.beforeFrame();
        if (auto shot = bot.takeShot()) {
            if (!pictures) {
                pictures = std::make_unique<engine::Window>();
                engine::WindowOptions wo;
                wo.offscreen = true;
                wo.width = static_cast<int>(engine::screenSize().x);
                wo.height = static_cast<int>(engine::screenSize().y);
                if (!pictures->open(wo, game.runtime())) {
                    std::cerr << "game: --shots needs offscreen drawing (the log says why)\n";
                    code = 2;
                    break;
                }
            }
            pictures->render(game.runtime(), static_cast<float>(o.frameTime * 1000.0));
            if (!pictures->saveScreenshot(*shot)) {
                std::cerr << "game: could not write the picture '" << *shot << "'\n";
                code = 2;
                break;
            }
        }
        if (bot.finished() || stopAsked) break;
        if (recorder) recorder->beforeStep(o.frameTime);
        game.step(o.frameTime);
        if (game.application().quitRequested()) break;
    }
    bot.finish();
    if (recorder && !recorder->finish()) code = 2;
    game.shutdown();
    engine::Log::info("game ended in scene '" + game.scenes().activeSceneName() + "' after " +
                      std::to_string(game.clock().frameCount()) + " frames");
    return code ? code : bot.stuck() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    std::optional<std::string> store;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (arg == "--scenario-help") {
            engine::registerPlatformTypes();  // their shared values
            game::registerGameTypes();
            engine::ScenarioRunner::printHelp(std::cout);
            return 0;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--autoplay") {
            o.autoplay = true;
        } else if (arg == "--trace") {
            o.trace = true;
        } else if (arg == "--scene" || arg == "--scene-file" || arg == "--store" ||
                   arg == "--seed" || arg == "--frames" || arg == "--frame-time" ||
                   arg == "--scenario" || arg == "--assets" || arg == "--screenshot" ||
                   arg == "--size" || arg == "--levels" || arg == "--shots" ||
                   arg == "--autoplay-profile" || arg == "--autoplay-mode" ||
                   arg == "--autoplay-records" || arg == "--record") {
            auto v = value();
            if (!v) return fail(arg + " needs a value");
            if (arg == "--scene") {
                if (!engine::SceneLoader::isSceneName(*v))
                    return fail("--scene takes the name of a scene, not '" + *v +
                                "'; a scene file is given by its path with --scene-file");
                o.scene = *v;
            } else if (arg == "--scene-file") {
                o.sceneFile = *v;
            } else if (arg == "--store")
                store = *v;
            else if (arg == "--scenario")
                o.scenario = *v;
            else if (arg == "--assets")
                o.assets = *v;
            else if (arg == "--screenshot")
                o.screenshot = *v;
            else if (arg == "--shots")
                o.shots = *v;
            else if (arg == "--autoplay-profile") {
                if (!autoplay::profileNamed(*v))
                    return fail("--autoplay-profile takes " +
                                std::string(autoplay::profileNames()) + ", not '" + *v + "'");
                o.profile = *v;
            } else if (arg == "--autoplay-mode") {
                if (!autoplay::modeNamed(*v))
                    return fail("--autoplay-mode takes level, hostage, bomb or zombies, not '" +
                                *v + "'");
                o.mode = *v;
            } else if (arg == "--autoplay-records")
                o.records = *v;
            else if (arg == "--record")
                o.record = *v;
            else if (arg == "--levels") {
                long n = 0;
                if (!parseNumber(*v, n) || n < 0 || n > 1000000)
                    return fail("--levels takes a whole number from 0 to 1000000, not '" + *v +
                                "'");
                o.levels = n;
            } else if (arg == "--size") {
                if (!(o.size = parseSize(*v)))
                    return fail(
                        "--size takes WIDTHxHEIGHT in whole pixels from 64 to 8192 "
                        "(800x600), not '" +
                        *v + "'");
            } else if (arg == "--seed") {
                if (!parseNumber(*v, o.seed))
                    return fail(
                        "--seed takes a whole number from 0 to 18446744073709551615, not '" + *v +
                        "'");
            } else if (arg == "--frames") {
                long n = 0;
                if (!parseNumber(*v, n) || n < 0)
                    return fail("--frames takes a whole number of 0 or more, not '" + *v + "'");
                o.frames = n;
            } else {
                if (!parseNumber(*v, o.frameTime) || !(o.frameTime > 0.0 && o.frameTime <= 1.0))
                    return fail("--frame-time takes seconds above 0 and at most 1, not '" + *v +
                                "'");
            }
        } else {
            return fail("unknown option '" + arg + "'");
        }
    }

    if (o.scene && o.sceneFile)
        return fail("--scene and --scene-file both name the start; give one");
    if ((o.levels || o.shots || o.trace || o.profile || o.mode || o.records) && !o.autoplay)
        return fail(std::string(o.levels    ? "--levels"
                                : o.shots   ? "--shots"
                                : o.trace   ? "--trace"
                                : o.profile ? "--autoplay-profile"
                                : o.mode    ? "--autoplay-mode"
                                            : "--autoplay-records") +
                    " goes with --autoplay");
    if (o.autoplay && (o.scenario || o.scene || o.sceneFile || o.screenshot))
        return fail(
            std::string(o.scenario    ? "--scenario"
                        : o.scene     ? "--scene"
                        : o.sceneFile ? "--scene-file"
                                      : "--screenshot") +
            " does not combine with --autoplay; the bot starts on the front menu and takes its "
            "pictures with --shots DIR");
    const bool display = engine::Window::displayAvailable();
    if (!display && !o.autoplay && !o.scenario && !o.headless && !o.frames && !o.screenshot) {
        // Nobody can see or steer a run that has no display: the game shows itself playing.
        o.autoplay = true;
        std::cerr << "game: no display; the game plays itself headless for " << kUnattendedLevels
                  << " levels (--headless to run without it, --autoplay --levels N for more)\n";
    }
    // A scenario is a test run and the bot spends coins and changes settings: neither writes into
    // the player's saved progress unless given a store to use.
    o.store = store.value_or(o.scenario || o.autoplay ? std::string() : defaultStorePath());
    if (o.scenario && o.record)
        return fail("--record does not combine with --scenario; a scenario is a recording already");
    if (o.scenario && o.screenshot)
        return fail(
            "--screenshot does not combine with --scenario; a scenario takes its "
            "screenshots with the line: screenshot \"FILE.png\"");
    if (o.scenario && (o.scene || o.sceneFile || o.frames))
        return fail(std::string(o.scene       ? "--scene"
                                : o.sceneFile ? "--scene-file"
                                              : "--frames") +
                    " does not combine with --scenario; the scenario loads its scenes and runs "
                    "its frames itself (load \"NAME\", frames N)");
    if (!o.store.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(o.store).parent_path(), ec);
    }
    engine::EngineOptions options;
    options.scenesDir = o.assets + "/scenes";
    options.storePath = o.store;
    options.seed = o.seed;
    options.adsFile = o.assets + "/ads/ads.json";
    std::unique_ptr<engine::Engine> made;
    try {
        made = game::makeEngine(options);
    } catch (const std::runtime_error& e) {
        std::cerr << "game: " << e.what() << "\n";
        return 2;
    }
    engine::Engine& game = *made;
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
    std::unique_ptr<engine::SessionRecorder> recorder;
    if (o.record) {
        engine::RecordStart start;
        start.seed = o.seed;
        start.ads = game.ads().settings();
        if (o.sceneFile)
            start.sceneFile = *o.sceneFile;
        else
            start.scene = startScene;
        recorder = std::make_unique<engine::SessionRecorder>(
            game, *o.record, start,
            std::vector<std::string>{keys::coins.name, keys::currlevel1.name});
        if (!recorder->ok()) return fail("--record cannot write '" + *o.record + "'");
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

    std::unique_ptr<autoplay::Autoplay> bot;
    GameReferee referee(game);
    std::ofstream records;
    if (o.autoplay) {
        autoplay::AutoplayOptions ao;
        ao.seed = o.seed;
        if (o.trace) ao.trace = &std::cerr;
        if (o.profile) ao.profile = *autoplay::profileNamed(*o.profile);
        if (o.mode) ao.onlyMode = autoplay::modeNamed(*o.mode);
        if (o.records) {
            records.open(*o.records, std::ios::trunc);
            if (!records) return fail("--autoplay-records cannot write '" + *o.records + "'");
            ao.records = &records;
        }
        // A demo in a window plays on until closed; headless, a few levels.
        ao.levels =
            static_cast<int>(o.levels.value_or(!o.headless && display ? 0 : kUnattendedLevels));
        if (o.shots) {
            std::error_code ec;
            std::filesystem::create_directories(*o.shots, ec);
            if (ec)
                return fail("--shots cannot make the folder '" + *o.shots + "': " + ec.message());
            ao.shotsDir = *o.shots;
        }
        bot = std::make_unique<autoplay::Autoplay>(
            autoplay::Surface{game.world(), game.clock(), game.input(), game.pointer(),
                              game.physics(), game.ads().screen()},
            &referee, ao, std::cout);
    }
    if (o.screenshot || (!o.headless && display)) {
        if (std::optional<int> code = runWindowed(game, o, !display, bot.get(), recorder.get()))
            return *code;
        std::cerr << "game: no window could be opened; running headless\n";
    }
    std::signal(SIGINT, askToStop);
    std::signal(SIGTERM, askToStop);
    if (bot) return autoplayHeadless(game, o, *bot, recorder.get());

    // Headless: frames run on a fixed time step, paced to real time unless a frame limit is given.
    using clock = std::chrono::steady_clock;
    auto next = clock::now();
    const auto period =
        std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(o.frameTime));
    for (long frame = 0; (!o.frames || frame < *o.frames) && !stopAsked; ++frame) {
        if (recorder) recorder->beforeStep(o.frameTime);
        game.step(o.frameTime);
        if (game.application().quitRequested()) break;
        if (!o.frames) {
            next += period;
            std::this_thread::sleep_until(next);
        }
    }
    if (recorder && !recorder->finish()) {
        game.shutdown();
        return 2;
    }
    game.shutdown();
    engine::Log::info("game ended in scene '" + game.scenes().activeSceneName() + "' after " +
                      std::to_string(game.clock().frameCount()) + " frames");
    return 0;
}
