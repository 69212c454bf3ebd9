// The frame budget at scale, headless on whatever core it is pinned to (taskset -c 1):
//   play N   a whole frame of the bot playing "Dry" among N soldiers: the bot's reading and its
//            hands (autoplay's fighter, reading the screen), then the engine's step (logic,
//            physics, navigation, enemy perception and attacks), then the layout of every canvas
//            the renderer would draw (the HUD). Soldiers and player are too tough to die, so N
//            stays N. Each frame is then drawn offscreen at 1280 x 720 (untimed in the frame's
//            figure): the draw calls, the triangles and the 3D renderer's own CPU time per frame
//            are reported beside it, the GPU's drawing waited for outside every timed part (--draw
//            0 leaves the drawing out). The same on the heaviest of the other maps, "City" (the
//            most colliders and objects), at 20 and 100. The first frame, the one every soldier
//            placed starts in, is timed on its own (first_frame_ms).
//   load     loading each map of the build list (a scene with a navigation mesh), from the front
//            menu, until its first frame: the first load with no cached mesh (it bakes and keeps
//            the mesh beside the scene), then loads that read it back. --scene NAME loads one.
//   menu     a frame of the front menu (its step and its canvases' layout).
//   kills    60 s of the bot fighting 20 soldiers in "Dry" on a store file, each soldier shot down
//            replaced by another: every kill pays coins and saves. The worst frame beside the
//            median, and how many commits the frame waited for.
//
//   autoplay_bench [--bench play|load|menu|kills|all] [--n N] [--frames F] [--draw 0|1]
//                  [--scene NAME]   prints RESULT lines (--scene: play or load that map alone)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "autoplay/fighter.h"
#include "autoplay/hands.h"
#include "autoplay/screen.h"
#include "autoplay/surface.h"
#include "game/make_engine.h"
#include "level/InGamelevleGreen.h"
#include "level/Level1.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation.h"
#include "platform/npc/enemy_behaviour.h"
#include "platform/npc/player_health.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/window/window.h"

namespace {

using clock_type = std::chrono::steady_clock;

double msSince(clock_type::time_point t0) {
    return std::chrono::duration<double, std::milli>(clock_type::now() - t0).count();
}

engine::EngineOptions options() {
    engine::EngineOptions o;
    o.scenesDir = std::string(GAME_SOURCE_DIR) + "/assets/scenes";
    o.adsFile = std::string(GAME_SOURCE_DIR) + "/assets/ads/ads.json";
    o.seed = 1;
    return o;
}

// What the renderer does with the UI before it draws: every active canvas laid out on the screen.
size_t layOutCanvases(engine::Engine& e) {
    engine::Scene* scene = e.world().activeScene();
    if (!scene) return 0;
    size_t elements = 0;
    for (engine::Canvas* c : engine::activeCanvases(*scene, false))
        elements += c->layout(engine::screenSize()).size();
    return elements;
}

struct Times {
    std::vector<double> ms;
    void report(const char* what, const std::string& extra) const {
        std::vector<double> s = ms;
        std::sort(s.begin(), s.end());
        double total = 0.0;
        for (double m : s) total += m;
        std::printf("RESULT bench=%s %s runs=%zu mean_ms=%.4f median_ms=%.4f p99_ms=%.4f\n", what,
                    extra.c_str(), s.size(), total / double(s.size()), s[s.size() / 2],
                    s[std::min(s.size() - 1, s.size() * 99 / 100)]);
    }
};

void play(const std::string& scene, int n, int frames, bool draw) {
    auto made = game::makeEngine(options());
    engine::Engine& e = *made;
    e.scenes().readBuildList();
    e.scenes().loadNow(scene);
    e.step(1.0 / 60.0);
    level::Level1::SpawnCount = 0;  // the bench places its own soldiers

    engine::World& world = e.world();
    engine::NavMesh* mesh = engine::Navigation::meshOf(*world.activeScene());
    engine::SceneObject* soldier = world.findPath("template:Soldier");
    engine::SceneObject* player = world.findWithTag("Player");
    if (!mesh || !soldier || !player) {
        std::fprintf(stderr,
                     "autoplay_bench: %s has no navigation mesh, soldier template or player\n",
                     scene.c_str());
        std::exit(1);
    }
    // The scene's crowd holds 512 agents: a bigger fight gets a bigger crowd before anyone joins
    // it, the agents already on the mesh moved over to it.
    if (engine::SceneNavigation* nav = world.activeScene()->attachment<engine::SceneNavigation>();
        nav && nav->maxAgents < n + 64) {
        std::vector<engine::NavMeshAgent*> on;
        for (engine::ComponentId id : nav->agents)
            if (auto* a = static_cast<engine::NavMeshAgent*>(world.component(id))) on.push_back(a);
        engine::Navigation::setMesh(*world.activeScene(), nav->mesh, n + 64);
        for (engine::NavMeshAgent* a : on) {
            e.navigation().removeAgent(*a);
            e.navigation().addAgent(*a);
        }
    }
    // Rings of soldiers round the player from 10 m out, 1 m apart, each as full as about 1.3 m
    // between soldiers allows (48 on the first), each on the navigation mesh: 2,000 fit on "Dry".
    std::vector<engine::EnemyBehaviour*> enemies;
    const glm::vec3 centre = player->transform().position();
    for (int ring = 0; enemies.size() < size_t(n) && ring < 100; ++ring) {
        const float radius = 10.0f + 1.0f * float(ring);
        const int count = int(48.0f * radius / 10.0f);
        for (int k = 0; k < count && enemies.size() < size_t(n); ++k) {
            const float a =
                glm::radians(360.0f * (float(k) + 0.5f * float(ring % 2)) / float(count));
            const glm::vec3 want = centre + glm::vec3(std::sin(a), 0.0f, std::cos(a)) * radius;
            engine::NavPolyId ref{};
            glm::vec3 at;
            // Only where the mesh is (a point off the map would be pulled onto its edge).
            if (!mesh->nearest(want, ref, at) ||
                glm::distance(glm::vec2(at.x, at.z), glm::vec2(want.x, want.z)) > 0.5f)
                continue;
            engine::SceneObject& s = world.instantiate(*soldier, at);
            enemies.push_back(s.getComponent<engine::EnemyBehaviour>());
            enemies.back()->health = 1 << 30;
        }
    }
    player->getComponent<engine::PlayerHealth>()->currentHealth = 1 << 30;

    engine::Window window;
    if (draw) {
        // The GPU's work is not the renderer's: Mesa's no-op driver discards it (on this machine
        // the software rasterizer would also run the vertex stage on the calling thread), so the
        // figure is the renderer's and the GL driver's CPU work, as on a device whose GPU draws.
        // A GALLIUM_NOOP of the caller's own wins.
        setenv("GALLIUM_NOOP", "1", 0);
        engine::WindowOptions wo;
        wo.offscreen = true;
        if (!window.open(wo, e.runtime())) {
            std::fprintf(stderr, "autoplay_bench: no offscreen GL context to draw in\n");
            std::exit(1);
        }
    }
    autoplay::Hands hands(e.input());
    autoplay::Surface surface{e.world(),   e.clock(),   e.input(),
                              e.pointer(), e.physics(), e.ads().screen()};
    autoplay::Fighter fighter(surface, hands, autoplay::Profile{}, 7);
    const double dt = 1.0 / 60.0;
    size_t elements = 0;
    auto frame = [&] {
        fighter.play(autoplay::readScreen(surface));
        e.step(dt);
        elements = layOutCanvases(e);
    };
    Times t, drawing;
    double drawCalls = 0.0, triangles = 0.0;
    // The drawing is timed on its own; the software renderer's raster work is waited for before the
    // next frame so that its threads do not run into the frame's figure.
    auto drawFrame = [&](bool timed) {
        if (!draw) return;
        window.render(e.runtime(), float(dt * 1000.0));
        window.present();
        window.finish();
        if (!timed) return;
        drawing.ms.push_back(window.sceneMs());
        drawCalls += window.renderer().drawCalls();
        triangles += double(window.renderer().triangles());
    };
    // The first frame is the one every soldier placed above starts in (each component's start).
    const auto first = clock_type::now();
    frame();
    const double firstMs = msSince(first);
    drawFrame(false);
    for (int f = 1; f < 300; ++f) {  // warm-up: pools filled, paths planned
        frame();
        drawFrame(false);
    }
    for (int f = 0; f < frames; ++f) {
        const auto t0 = clock_type::now();
        frame();
        t.ms.push_back(msSince(t0));
        drawFrame(true);
    }
    int alive = 0;
    for (const engine::EnemyBehaviour* b : enemies) alive += b->alive() ? 1 : 0;
    const autoplay::FightStats& st = fighter.stats();
    char extra[256];
    std::snprintf(extra, sizeof extra,
                  "scene=%s enemies=%d alive=%d ui_elements=%zu presses=%d reloads=%d switches=%d "
                  "grenades=%d first_frame_ms=%.2f",
                  scene.c_str(), int(enemies.size()), alive, elements, st.shotsPressed, st.reloads,
                  st.switches, st.grenades, firstMs);
    t.report("play", extra);
    if (!draw) return;
    std::snprintf(extra, sizeof extra,
                  "scene=%s enemies=%d size=1280x720 draw_calls=%.1f triangles=%.0f", scene.c_str(),
                  int(enemies.size()), drawCalls / double(frames), triangles / double(frames));
    drawing.report("draw", extra);
}

void kills(int frames) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("autoplay-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    engine::EngineOptions o = options();
    o.storePath = (dir / "prefs.db").string();
    {
        auto made = game::makeEngine(o);
        engine::Engine& e = *made;
        e.scenes().readBuildList();
        e.scenes().loadNow("Dry");
        e.step(1.0 / 60.0);
        level::Level1::SpawnCount = 0;  // the bench keeps its own soldiers
        // and the level is never cleared: the fight goes on for the whole minute.
        level::InGamelevleGreen::totalEnemies = 1 << 30;
        engine::World& world = e.world();
        engine::SceneObject* soldier = world.findPath("template:Soldier");
        engine::SceneObject* player = world.findWithTag("Player");
        engine::NavMesh* mesh = engine::Navigation::meshOf(*world.activeScene());
        if (!soldier || !player || !mesh) {
            std::fprintf(stderr, "autoplay_bench: Dry has no soldier template, player or mesh\n");
            std::exit(1);
        }
        player->getComponent<engine::PlayerHealth>()->currentHealth = 1 << 30;
        const glm::vec3 centre = player->transform().position();
        std::vector<engine::EnemyBehaviour*> soldiers;
        int placed = 0;
        auto place = [&] {
            // On a ring 14 m out, a new bearing each time.
            for (int tries = 0; tries < 48; ++tries) {
                const float a = glm::radians(137.5f * float(placed++));
                const glm::vec3 want = centre + glm::vec3(std::sin(a), 0.0f, std::cos(a)) * 14.0f;
                engine::NavPolyId ref{};
                glm::vec3 at;
                if (!mesh->nearest(want, ref, at) ||
                    glm::distance(glm::vec2(at.x, at.z), glm::vec2(want.x, want.z)) > 0.5f)
                    continue;
                soldiers.push_back(
                    world.instantiate(*soldier, at).getComponent<engine::EnemyBehaviour>());
                return;
            }
        };
        for (int i = 0; i < 20; ++i) place();
        autoplay::Hands hands(e.input());
        autoplay::Surface surface{e.world(),   e.clock(),   e.input(),
                                  e.pointer(), e.physics(), e.ads().screen()};
        autoplay::Fighter fighter(surface, hands, autoplay::Profile{}, 7);
        const int coinsBefore = e.prefs().getInt("coins");
        Times t, killFrames;
        double worst = 0.0;
        int killed = 0;
        for (int f = 0; f < 300 + frames; ++f) {
            const int deathsBefore = engine::EnemyBehaviour::death_counter;
            const auto t0 = clock_type::now();
            fighter.play(autoplay::readScreen(surface));
            e.step(1.0 / 60.0);
            layOutCanvases(e);
            const double ms = msSince(t0);
            if (f >= 300 && engine::EnemyBehaviour::death_counter != deathsBefore)
                killFrames.ms.push_back(ms);  // a kill paid, and saved, in this frame
            // The dead make way for new ones, so the fight goes on (the bench's own work, not
            // timed).
            for (auto& s : soldiers)
                if (s && s->isDead()) {
                    s = nullptr;
                    ++killed;
                    place();
                }
            soldiers.erase(std::remove(soldiers.begin(), soldiers.end(), nullptr), soldiers.end());
            if (f >= 300) {
                t.ms.push_back(ms);
                worst = std::max(worst, ms);
            }
        }
        const int earned = e.prefs().getInt("coins") - coinsBefore;
        char extra[200];
#if __has_include("platform/store/store_writer.h")
        const engine::PrefStore::Commits c = e.prefs().commits();
        std::snprintf(extra, sizeof extra,
                      "scene=Dry kills=%d coins_earned=%d commits=%llu commits_waited_for=%llu "
                      "worst_ms=%.4f",
                      killed, earned, static_cast<unsigned long long>(c.total),
                      static_cast<unsigned long long>(c.waitedFor), worst);
#else
        std::snprintf(extra, sizeof extra, "scene=Dry kills=%d coins_earned=%d worst_ms=%.4f",
                      killed, earned, worst);
#endif
        t.report("kills", extra);
        if (!killFrames.ms.empty()) killFrames.report("kill_frames", "scene=Dry");
    }
    std::filesystem::remove_all(dir);
}

void load(int runs, const std::string& only) {
    auto made = game::makeEngine(options());
    engine::Engine& e = *made;
    e.scenes().readBuildList();
    for (const std::string& name : e.scenes().buildList()) {
        if (!only.empty() && name != only) continue;
        e.scenes().loadNow(name);
        e.step(1.0 / 60.0);
        if (!engine::Navigation::meshOf(*e.world().activeScene())) continue;  // not a map
        std::error_code ec;
        std::filesystem::remove(e.scenes().sceneFile(name) + ".navmesh", ec);
        Times t;
        double cold = 0.0;
        for (int r = 0; r <= runs; ++r) {
            e.scenes().loadNow("MainMenu");
            e.step(1.0 / 60.0);
            const auto t0 = clock_type::now();
            e.scenes().loadNow(name);
            e.step(1.0 / 60.0);
            (r == 0 ? cold : t.ms.emplace_back()) = msSince(t0);
        }
        std::string word = name;  // one word in the RESULT line
        std::replace(word.begin(), word.end(), ' ', '_');
        char extra[160];
        std::snprintf(extra, sizeof extra, "scene=%s first_load_baking_ms=%.3f then", word.c_str(),
                      cold);
        t.report("load", extra);
    }
}

void menu(int frames) {
    auto made = game::makeEngine(options());
    engine::Engine& e = *made;
    e.scenes().readBuildList();
    e.scenes().loadNow("MainMenu");
    for (int f = 0; f < 120; ++f) e.step(1.0 / 60.0);
    Times t;
    size_t elements = 0;
    for (int f = 0; f < frames; ++f) {
        const auto t0 = clock_type::now();
        e.step(1.0 / 60.0);
        elements = layOutCanvases(e);
        t.ms.push_back(msSince(t0));
    }
    t.report("menu", "scene=MainMenu ui_elements=" + std::to_string(elements));
}

}  // namespace

int main(int argc, char** argv) {
    std::string which = "all", scene;
    int n = 0, frames = 0;
    bool draw = true;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--bench") == 0)
            which = argv[i + 1];
        else if (std::strcmp(argv[i], "--n") == 0)
            n = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--frames") == 0)
            frames = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--draw") == 0)
            draw = std::atoi(argv[i + 1]) != 0;
        else if (std::strcmp(argv[i], "--scene") == 0)
            scene = argv[i + 1];
        else {
            std::fprintf(stderr, "autoplay_bench: unknown option '%s'\n", argv[i]);
            return 2;
        }
    }
    engine::Log::setEcho(false);
    auto frameCount = [&](int count) { return frames > 0 ? frames : (count >= 500 ? 600 : 2000); };
    if (which == "play" || which == "all") {
        if (!scene.empty()) {
            for (int count : n > 0 ? std::vector<int>{n} : std::vector<int>{20, 100})
                play(scene, count, frameCount(count), draw);
        } else {
            for (int count : n > 0 ? std::vector<int>{n} : std::vector<int>{20, 100, 500, 2000})
                play("Dry", count, frameCount(count), draw);
            for (int count : n > 0 ? std::vector<int>{n} : std::vector<int>{20, 100})
                play("City", count, frameCount(count), draw);
        }
    }
    if (which == "load" || which == "all") load(frames > 0 ? frames : 20, scene);
    if (which == "menu" || which == "all") menu(frames > 0 ? frames : 3000);
    if (which == "kills" || which == "all") kills(frames > 0 ? frames : 3600);
    return 0;
}
