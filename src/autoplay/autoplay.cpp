#include "autoplay/autoplay.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "platform/ads/ad_screen.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/fps/fps_player.h"
#include "platform/npc/enemy_behaviour.h"
#include "platform/npc/npc_world.h"
#include "platform/npc/player_health.h"
#include "platform/ui/canvas.h"
#include "state/keys.h"

namespace autoplay {

namespace {

// Frames a menu screen must stay the same before the bot taps (its panels have come to rest),
// and frames it leaves after a tap for the screen to answer.
constexpr uint64_t kSettleFrames = 10;
constexpr uint64_t kAfterTap = 12;
// Frames it waits for a screen to answer a tap before it taps again.
constexpr uint64_t kUnanswered = 180;
// Frames it looks at an end-of-level panel before it taps (a player reads it).
constexpr uint64_t kReadPanel = 40;
// In play the panels are looked for every few frames: a glance, not a stare.
constexpr uint64_t kPanelGlance = 6;

std::string slug(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        else if (!out.empty() && out.back() != '-')
            out += '-';
    }
    while (!out.empty() && out.back() == '-') out.pop_back();
    return out;
}

// The mission mode a play scene stands for.
const char* modeOfScene(const std::string& scene, Mode planned) {
    if (scene == "Hostage Rescue") return modeLabel(Mode::Hostage);
    if (scene == "Bomb Disposal") return modeLabel(Mode::Bomb);
    if (scene == "Zombies") return modeLabel(Mode::Zombies);
    if (scene == "Dry" || scene == "snow green") return modeLabel(Mode::LevelMode);
    return modeLabel(planned);
}

engine::ObjectId sceneMark(engine::World& world) {
    engine::Scene* scene = world.activeScene();
    if (!scene || scene->roots().empty()) return {};
    return scene->roots().front();
}

// The tagged player, through the enemies' own cached look-up: a walk of the whole scene for the
// tag every frame was the bot's largest cost among 500 enemies.
bool isPlayScene(engine::Engine& engine) {
    engine::SceneObject* player = engine.npcs().player();
    return player && player->getComponent<engine::PlayerHealth>();
}

int playerHealth(engine::Engine& engine) {
    engine::SceneObject* player = engine.npcs().player();
    const auto* h = player ? player->getComponent<engine::PlayerHealth>() : nullptr;
    return h ? h->currentHealth : 0;
}

}  // namespace

Autoplay::Autoplay(engine::Engine& engine, AutoplayOptions options, std::ostream& report)
    : engine_(engine),
      options_(std::move(options)),
      out_(report),
      hands_(engine.input()),
      fighter_(engine, hands_, options_.seed * 0x9E3779B97F4A7C15ull + 17),
      brawler_(engine, hands_, meleeStats_, options_.seed * 0x9E3779B97F4A7C15ull + 29) {
    visit_ = visitAt(0);
}

Autoplay::~Autoplay() = default;

std::optional<std::string> Autoplay::takeShot() {
    std::optional<std::string> s;
    s.swap(pendingShot_);
    return s;
}

void Autoplay::shot(const std::string& what) {
    if (options_.shotsDir.empty() || pendingShot_) return;
    char number[16];
    std::snprintf(number, sizeof number, "%03d", ++shotCount_);
    pendingShot_ = options_.shotsDir + "/" + number + "-" + slug(sceneName_) + "-" + what + ".png";
}

void Autoplay::tap(const Control& c) {
    answered_ = false;
    if (options_.trace)
        *options_.trace << "autoplay: frame " << frame_ << " taps "
                        << (c.label.empty() ? c.name : c.label) << " at " << std::lround(c.at.x)
                        << "," << std::lround(c.at.y) << "\n";
    hands_.tap(c.at);
    lastTap_ = frame_;
}

void Autoplay::beforeFrame() {
    if (finished_) return;
    ++frame_;
    summary_.frames = frame_;
    ledger();

    const engine::ObjectId mark = sceneMark(engine_.world());
    if (!(mark == sceneMark_)) {
        // A new scene: what was under way in the last one is over.
        if (inLevel_) closeLevel("unfinished");
        sceneMark_ = mark;
        sceneName_ = engine_.scenes().activeSceneName();
        pilot_.newScene();
        fighter_.reset();
        brawler_.reset();
        panel_ = Panel::None;
        givingUp_ = false;
        lastLevelNumber_ = -1;
        signature_.clear();
        retries_ = 0;
    }
    // Once a game second, what the bot sees: the scene, the controls a tap reaches, the texts.
    if (options_.trace && frame_ % 60 == 0) {
        const Screen t = readScreen(engine_);
        std::ostream& o = *options_.trace;
        o << "autoplay: frame " << frame_ << " in '" << sceneName_ << "'"
          << (engine_.ads().screen().fullScreen ? " under a full-screen ad" : "") << ":";
        for (const Control& c : t.controls)
            o << " [" << (c.label.empty() ? c.name : c.label) << "]";
        for (const ShownText& x : t.texts) o << " \"" << x.text << "\"";
        o << "\n";
    }
    if (adOnScreen()) return;
    if (isPlayScene(engine_))
        playFrame();
    else
        menuFrame();
}

void Autoplay::ledger() {
    const int coins = keys::coins.get();
    if (coinsKnown_) {
        if (coins > coins_) summary_.coinsEarned += coins - coins_;
        if (coins < coins_) summary_.coinsSpent += coins_ - coins;
    }
    coins_ = coins;
    coinsKnown_ = true;
}

bool Autoplay::adOnScreen() {
    const auto& ad = engine_.ads().screen().fullScreen;
    if (!ad) {
        if (adShow_ != 0 && adRewarded_ && adCompleted_) ++summary_.videos;
        adShow_ = 0;
        return false;
    }
    if (ad->show != adShow_) {
        adShow_ = ad->show;
        adTappedAt_ = 0;
        fighter_.rest();
        const char* kind = ad->format == engine::AdFormat::Rewarded ? "rewarded-video"
                           : ad->format == engine::AdFormat::Video  ? "video-ad"
                                                                    : "interstitial";
        if (shotsTaken_.insert(kind).second) shot(kind);
    }
    adRewarded_ = ad->format == engine::AdFormat::Rewarded;
    adCompleted_ = ad->completed;
    // Close it when it lets itself be closed; skip an ad that is not paying for its time.
    const engine::AdScreenLayout layout = engine::AdScreenLayout::forScreen(engine::screenSize());
    if (frame_ - adTappedAt_ < kAfterTap) return true;
    if (ad->closable) {
        hands_.tap(layout.close.center());
        adTappedAt_ = frame_;
    } else if (!adRewarded_ && ad->skippable(engine_.clock().unscaledTime())) {
        hands_.tap(layout.skip.center());
        adTappedAt_ = frame_;
    }
    return true;
}

bool Autoplay::settled(const Screen& s) {
    std::string sig = s.signature();
    if (sig != signature_) {
        signature_ = std::move(sig);
        sameSince_ = frame_;
        answered_ = true;
    }
    // A tap the screen has not answered yet (a scene still loading behind it) is not tapped
    // again at once: a second tap would queue a second load.
    if (!answered_ && frame_ - lastTap_ < kUnanswered) return false;
    return frame_ - sameSince_ >= kSettleFrames && frame_ - lastTap_ >= kAfterTap;
}

void Autoplay::menuFrame() {
    fighter_.rest();
    const Screen s = readScreen(engine_);
    if (!settled(s)) return;
    if (sceneName_ == "MainMenu" && pilot_.visitOver()) {
        // Back on the front menu: on to the next mission mode of the plan.
        visit_ = visitAt(++visitIndex_);
        pilot_.visitBegins();
        playedInVisit_ = 0;
        restartsInVisit_ = 0;
    }
    const MenuChoice choice = pilot_.choose(s, visit_, coins_);
    if (shotsTaken_.insert(sceneName_ + "/" + choice.screen).second && choice.screen != "loading")
        shot(choice.screen);
    if (choice.tap) {
        retries_ = 0;
        tap(*choice.tap);
        return;
    }
    // Nothing to tap: a panel still on its way, or a screen the bot cannot read.
    const double still = double(frame_ - sameSince_) * double(engine_.clock().unscaledDeltaTime());
    if (still < options_.stuckAfter) return;
    if (retries_++ < 2) {
        // Perhaps a tap went astray: start the screen's steps again.
        pilot_.newScene();
        sameSince_ = frame_;
        return;
    }
    engine::Log::error("autoplay: stuck on '" + sceneName_ + "' (" + choice.screen +
                       "): nothing to tap for " + std::to_string(int(options_.stuckAfter)) +
                       " seconds");
    stuck_ = true;
    finished_ = true;
}

void Autoplay::openLevel(const Screen& s) {
    inLevel_ = true;
    level_ = LevelRecord{};
    level_.mode = modeOfScene(sceneName_, visit_.mode);
    level_.map = visit_.map;
    level_.scene = sceneName_;
    const std::string number = s.textStarting("LEVEL ");
    level_.level = number.size() > 6 ? std::atoi(number.c_str() + 6) : 0;
    lastLevelNumber_ = level_.level;
    levelStart_ = engine_.clock().time();
    coinsAtStart_ = coins_;
    firstKillShot_ = false;
    givingUp_ = false;
    fighter_.reset();
    brawler_.reset();
    summary_.modes.insert(level_.mode);
    shot("level-" + std::to_string(level_.level) + "-start");
}

void Autoplay::closeLevel(const char* result) {
    if (!inLevel_) return;
    inLevel_ = false;
    fighter_.rest();
    level_.kills = engine::EnemyBehaviour::death_counter;
    level_.coins = coins_ - coinsAtStart_;
    level_.health = playerHealth(engine_);
    level_.seconds = engine_.clock().time() - levelStart_;
    level_.result = result;
    summary_.kills += level_.kills;
    const std::string r = result;
    if (r == "cleared")
        ++summary_.cleared;
    else if (r == "lost")
        ++summary_.lost;
    else if (r == "given up")
        ++summary_.givenUp;
    else
        ++summary_.unfinished;
    records_.push_back(level_);
    out_ << formatLevel(level_) << std::endl;
    if (r != "unfinished") {
        ++playedInVisit_;
        if (options_.levels > 0 && int(records_.size()) >= options_.levels) finished_ = true;
    }
}

void Autoplay::playFrame() {
    // The panels: looked for every few frames, and every frame once one is up.
    Panel seen = panel_;
    if (panel_ != Panel::None || frame_ % kPanelGlance == 0 || !inLevel_) {
        const Screen texts = readScreen(engine_);
        seen = texts.shows("GAME OVER")       ? Panel::GameOver
               : texts.shows("LEVEL CLEARED") ? Panel::Cleared
               : texts.shows("PAUSED")        ? Panel::Paused
                                              : Panel::None;
        if (seen == Panel::None && !inLevel_ && engine_.clock().timeScale() > 0.0f &&
            !texts.textStarting("LEVEL ").empty() && !texts.shows("LOADING")) {
            const std::string number = texts.textStarting("LEVEL ");
            // A level starts when the scene does, and again after NEXT LEVEL (its number moves on).
            if (lastLevelNumber_ < 0 || std::atoi(number.c_str() + 6) != lastLevelNumber_)
                openLevel(texts);
        }
    }
    if (seen != panel_) {
        panel_ = seen;
        panelSince_ = frame_;
        if (seen == Panel::GameOver && inLevel_) {
            shot("level-" + std::to_string(level_.level) + "-game-over");
            closeLevel("lost");
        } else if (seen == Panel::Cleared && inLevel_) {
            shot("level-" + std::to_string(level_.level) + "-cleared");
            closeLevel("cleared");
        }
    }
    if (finished_) return;
    if (panel_ != Panel::None) {
        endOfLevel(panel_);
        return;
    }
    if (!inLevel_) return;
    if (!firstKillShot_ && engine::EnemyBehaviour::death_counter > 0) {
        firstKillShot_ = true;
        shot("level-" + std::to_string(level_.level) + "-first-kill");
    }
    if (givingUp_ || engine_.clock().time() - levelStart_ > options_.giveUpAfter) {
        giveUp();
        return;
    }
    if (!fighter_.play() && !brawler_.play()) fighter_.rest();
}

void Autoplay::giveUp() {
    // Out through the pause menu: free the captured pointer (Escape), tap pause, then MENU.
    if (!givingUp_) {
        givingUp_ = true;
        fighter_.rest();
        closeLevel("given up");
        pilot_.visitDone();
        return;
    }
    if (frame_ - lastTap_ < kAfterTap) return;
    if (engine_.input().cursorLocked()) {
        hands_.press(engine::Key::Escape);
        lastTap_ = frame_;
        return;
    }
    const Screen s = readScreen(engine_);
    if (const Control* pause = s.find("II")) tap(*pause);
}

void Autoplay::endOfLevel(Panel panel) {
    fighter_.rest();
    if (frame_ - panelSince_ < kReadPanel || frame_ - lastTap_ < kAfterTap) return;
    const Screen s = readScreen(engine_);
    const Control* choice = nullptr;
    if (panel == Panel::Cleared) {
        if (playedInVisit_ < visit_.levels) {
            choice = s.find("NEXT LEVEL");
        } else {
            choice = s.find("MENU");
            pilot_.visitDone();
        }
    } else if (panel == Panel::GameOver) {
        if (restartsInVisit_ < 1 && !pilot_.visitOver()) {
            choice = s.find("RESTART");
            ++restartsInVisit_;
        } else {
            choice = s.find("MENU");
            pilot_.visitDone();
        }
    } else {
        choice = s.find(givingUp_ || pilot_.visitOver() ? "MENU" : "RESUME");
    }
    if (choice) tap(*choice);
}

void Autoplay::finish() {
    if (closed_) return;
    closed_ = true;
    if (inLevel_) closeLevel("unfinished");
    hands_.letGo();
    summary_.purchases = pilot_.purchases();
    out_ << formatSummary(summary_) << std::endl;
}

}  // namespace autoplay
