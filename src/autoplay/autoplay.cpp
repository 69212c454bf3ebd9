#include "autoplay/autoplay.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "platform/ads/ad_screen.h"
#include "platform/core/clock.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"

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
// Frames it tries to leave a level through the pause menu before it says it cannot.
constexpr uint64_t kGiveUpTries = 600;
// Seconds before its death that count for what killed it.
constexpr double kLastMoments = 2.0;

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

const void* sceneMark(engine::World& world) {
    engine::Scene* scene = world.activeScene();
    if (!scene || scene->roots().empty()) return nullptr;
    return world.object(scene->roots().front());
}

// A level is on the screen: its number and its pause button.
bool isPlayScreen(const Screen& s) {
    return !s.textStarting("LEVEL ").empty() && s.textStarting("LEVEL ").size() > 6 &&
           (s.find("II") || s.shows("GAME OVER") || s.shows("LEVEL CLEARED") || s.shows("PAUSED"));
}

}  // namespace

Autoplay::Autoplay(Surface surface, const Referee* referee, AutoplayOptions options,
                   std::ostream& report)
    : surface_(surface),
      referee_(referee),
      options_(std::move(options)),
      out_(report),
      hands_(surface.input),
      fighter_(surface_, hands_, options_.profile, options_.seed * 0x9E3779B97F4A7C15ull + 17),
      brawler_(surface_, hands_, meleeStats_, options_.profile,
               options_.seed * 0x9E3779B97F4A7C15ull + 29) {
    visit_ =
        options_.onlyMode ? visitOf(*options_.onlyMode, std::max(options_.levels, 1)) : visitAt(0);
}

Autoplay::~Autoplay() = default;

int Autoplay::kills() const {
    return referee_ ? referee_->kills() : 0;
}

int Autoplay::health() const {
    return referee_ ? referee_->playerHealth() : 0;
}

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

void Autoplay::stop(const std::string& why) {
    engine::Log::error("autoplay: " + why);
    stuck_ = true;
    finished_ = true;
}

void Autoplay::beforeFrame() {
    if (finished_) return;
    ++frame_;
    summary_.frames = frame_;
    summary_.seconds += double(surface_.clock.unscaledDeltaTime());

    const void* mark = sceneMark(surface_.world);
    if (mark != sceneMark_) {
        // A new scene: what was under way in the last one is over.
        if (inLevel_) closeLevel("unfinished");
        sceneMark_ = mark;
        engine::Scene* scene = surface_.world.activeScene();
        sceneName_ = scene ? scene->name() : std::string();
        pilot_.newScene();
        fighter_.reset();
        brawler_.reset();
        panel_ = Panel::None;
        givingUp_ = false;
        lastLevelNumber_ = -1;
        signature_.clear();
        retries_ = 0;
    }
    const Screen s = readScreen(surface_);
    ledger(s);
    // Once a game second, what the bot sees: the scene, the controls a tap reaches, the texts.
    if (options_.trace && frame_ % 60 == 0) {
        std::ostream& o = *options_.trace;
        o << "autoplay: frame " << frame_ << " in '" << sceneName_ << "'"
          << (surface_.ads.fullScreen ? " under a full-screen ad" : "") << ":";
        for (const Control& c : s.controls)
            o << " [" << (c.label.empty() ? c.name : c.label) << "]";
        for (const ShownText& x : s.texts) o << " \"" << x.text << "\"";
        o << "\n";
        if (inLevel_) {
            // What the eyes make of the level: each enemy seen or remembered.
            const Eyes& eyes = s.find("ATTACK") ? brawler_.eyes() : fighter_.eyes();
            o << "autoplay: frame " << frame_ << " sees " << eyes.contacts().size() << " enemies:";
            for (const Contact& c : eyes.contacts())
                o << " " << std::lround(c.distance) << " m"
                  << (c.noticed   ? " (fought)"
                      : c.inSight ? " (noticed soon)"
                                  : " (remembered)");
            const Hud hud = readHud(s);
            o << "; health " << std::lround(hud.health * 100.0f) << "%, rounds " << hud.magazine
              << "/" << hud.spare << "; view " << std::lround(eyes.view().angles.yaw) << ","
              << std::lround(eyes.view().angles.pitch) << " hand "
              << std::lround(fighter_.aim().pointed().yaw) << ","
              << std::lround(fighter_.aim().pointed().pitch) << " learned "
              << fighter_.aim().gain().x << "\n";
        }
    }
    if (adOnScreen()) return;
    if (isPlayScreen(s))
        playFrame(s);
    else
        menuFrame(s);
}

void Autoplay::ledger(const Screen& s) {
    // The run's coins as the referee counts them; without one, the balance the screen shows.
    const int coins = referee_ ? referee_->savedCoins() : s.balance();
    if (coins < 0) return;
    if (coinsKnown_) {
        if (coins > coins_) summary_.coinsEarned += coins - coins_;
        if (coins < coins_) summary_.coinsSpent += coins_ - coins;
    }
    coins_ = coins;
    coinsKnown_ = true;
    if (inLevel_ && referee_) {
        const int hp = referee_->playerHealth();
        if (hp < lastHealth_) level_.damage += lastHealth_ - hp;
        lastHealth_ = hp;
    }
}

bool Autoplay::adOnScreen() {
    const bool banner = !surface_.ads.banners.empty();
    if (banner && !bannerShown_) ++summary_.banners;
    bannerShown_ = banner;
    const auto& ad = surface_.ads.fullScreen;
    if (!ad) {
        if (adShow_ != 0 && adRewarded_ && adCompleted_) ++summary_.videos;
        adShow_ = 0;
        return false;
    }
    if (ad->show != adShow_) {
        adShow_ = ad->show;
        adTappedAt_ = 0;
        ++summary_.fullScreenAds;
        fighter_.rest();
        brawler_.rest();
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
    } else if (!adRewarded_ && ad->skippable(surface_.clock.unscaledTime())) {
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
        stillFor_ = 0.0;
        answered_ = true;
    } else {
        stillFor_ += double(surface_.clock.unscaledDeltaTime());
    }
    // A tap the screen has not answered yet (a scene still loading behind it) is not tapped
    // again at once: a second tap would queue a second load.
    if (!answered_ && frame_ - lastTap_ < kUnanswered) return false;
    return frame_ - sameSince_ >= kSettleFrames && frame_ - lastTap_ >= kAfterTap;
}

void Autoplay::menuFrame(const Screen& s) {
    fighter_.rest();
    if (++menuFrames_ > options_.menusAtMostFrames) {
        stop("no level begun in " + std::to_string(options_.menusAtMostFrames) +
             " frames of menus (last on '" + sceneName_ + "')");
        return;
    }
    if (!settled(s)) return;
    if (sceneName_ == "MainMenu" && pilot_.visitOver()) {
        // Back on the front menu: on to the next mission mode of the plan.
        ++visitIndex_;
        visit_ =
            options_.onlyMode ? visitOf(*options_.onlyMode, visit_.levels) : visitAt(visitIndex_);
        pilot_.visitBegins();
        playedInVisit_ = 0;
        restartsInVisit_ = 0;
    }
    // A player remembers the balance from the last screen that showed it.
    if (const int shown = s.balance(); shown >= 0) shownCoins_ = shown;
    const MenuChoice choice = pilot_.choose(s, visit_, shownCoins_);
    if (shotsTaken_.insert(sceneName_ + "/" + choice.screen).second && choice.screen != "loading")
        shot(choice.screen);
    if (choice.tap) {
        retries_ = 0;
        tap(*choice.tap);
        return;
    }
    // Nothing to tap: a panel still on its way, or a screen the bot cannot read. Real time and
    // frames both count: on a tiny frame time real time hardly moves.
    if (stillFor_ < options_.stuckAfter && frame_ - sameSince_ < options_.stuckAfterFrames) return;
    if (retries_++ < 2) {
        // Perhaps a tap went astray: start the screen's steps again.
        pilot_.newScene();
        sameSince_ = frame_;
        stillFor_ = 0.0;
        return;
    }
    stop("stuck on '" + sceneName_ + "' (" + choice.screen + "): nothing to tap for " +
         std::to_string(int(options_.stuckAfter)) + " seconds");
}

void Autoplay::openLevel(const Screen& s) {
    inLevel_ = true;
    menuFrames_ = 0;
    level_ = LevelRecord{};
    level_.mode = modeOfScene(sceneName_, visit_.mode);
    level_.map = visit_.map;
    level_.scene = sceneName_;
    level_.level = lastNumber(s.textStarting("LEVEL "));
    lastLevelNumber_ = level_.level;
    levelStart_ = surface_.clock.time();
    levelFrames_ = 0;
    coinsAtStart_ = coins_;
    killsAtStart_ = 0;
    lastHealth_ = health();
    firstKillShot_ = false;
    givingUp_ = false;
    fighter_.reset();
    brawler_.reset();
    summary_.modes.insert(level_.mode);
    shot("level-" + std::to_string(level_.level) + "-start");
}

std::string Autoplay::causeOfLoss(const Screen& s) const {
    for (const ShownText& t : s.texts)
        if (t.text.find("TIME") != std::string::npos) return "the clock ran out";
    // What the bot saw in its last moments.
    const double now = surface_.clock.time();
    const bool melee = meleeLast_;
    const Eyes& eyes = melee ? brawler_.eyes() : fighter_.eyes();
    int seen = 0;
    for (const Contact& c : eyes.contacts())
        if (now - c.lastSeen <= kLastMoments) ++seen;
    if (melee) return seen >= 3 ? "overrun hand to hand" : "lost hand to hand";
    if (seen == 0) return "hit by enemies it never saw";
    if (seen >= 3) return "outnumbered (3 or more in sight)";
    return "lost a firefight";
}

void Autoplay::closeLevel(const char* result, const std::string& cause) {
    if (!inLevel_) return;
    inLevel_ = false;
    fighter_.rest();
    brawler_.rest();
    level_.kills = kills();
    level_.coins = coins_ - coinsAtStart_;
    level_.health = health();
    level_.seconds = surface_.clock.time() - levelStart_;
    level_.result = result;
    level_.cause = cause;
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
    if (options_.records) *options_.records << levelJson(level_) << std::endl;
    if (r != "unfinished") {
        ++playedInVisit_;
        if (options_.levels > 0 && int(records_.size()) >= options_.levels) finished_ = true;
    }
}

void Autoplay::playFrame(const Screen& s) {
    const Panel seen = s.shows("GAME OVER")       ? Panel::GameOver
                       : s.shows("LEVEL CLEARED") ? Panel::Cleared
                       : s.shows("PAUSED")        ? Panel::Paused
                                                  : Panel::None;
    if (seen == Panel::None && !inLevel_ && surface_.clock.timeScale() > 0.0f &&
        !s.shows("LOADING")) {
        // A level starts when the scene does, and again after NEXT LEVEL (its number moves on).
        if (lastLevelNumber_ < 0 || lastNumber(s.textStarting("LEVEL ")) != lastLevelNumber_)
            openLevel(s);
    }
    if (seen != panel_) {
        panel_ = seen;
        panelSince_ = frame_;
        if (seen == Panel::GameOver && inLevel_) {
            shot("level-" + std::to_string(level_.level) + "-game-over");
            closeLevel("lost", causeOfLoss(s));
        } else if (seen == Panel::Cleared && inLevel_) {
            shot("level-" + std::to_string(level_.level) + "-cleared");
            closeLevel("cleared");
        }
    }
    if (finished_) return;
    if (panel_ != Panel::None) {
        endOfLevel(panel_, s);
        return;
    }
    if (!inLevel_) return;
    ++levelFrames_;
    if (!firstKillShot_ && kills() > 0) {
        firstKillShot_ = true;
        shot("level-" + std::to_string(level_.level) + "-first-kill");
    }
    if (givingUp_ || surface_.clock.time() - levelStart_ > options_.giveUpAfter ||
        levelFrames_ > options_.giveUpAfterFrames) {
        giveUp(s);
        return;
    }
    if (fighter_.play(s))
        meleeLast_ = false;
    else if (brawler_.play(s))
        meleeLast_ = true;
    else
        fighter_.rest();
}

void Autoplay::giveUp(const Screen& s) {
    // Out through the pause menu: free the captured pointer (Escape), tap pause, then MENU.
    if (!givingUp_) {
        givingUp_ = true;
        givingUpSince_ = frame_;
        fighter_.rest();
        brawler_.rest();
        closeLevel("given up");
        pilot_.visitDone();
        return;
    }
    if (frame_ - givingUpSince_ > kGiveUpTries) {
        stop("could not leave '" + sceneName_ + "' through the pause menu in " +
             std::to_string(kGiveUpTries) + " frames");
        return;
    }
    if (frame_ - lastTap_ < kAfterTap) return;
    if (surface_.input.cursorLocked()) {
        hands_.press(engine::Key::Escape);
        lastTap_ = frame_;
        return;
    }
    if (const Control* pause = s.find("II")) tap(*pause);
}

void Autoplay::endOfLevel(Panel panel, const Screen& s) {
    fighter_.rest();
    brawler_.rest();
    if (frame_ - panelSince_ < kReadPanel || frame_ - lastTap_ < kAfterTap) return;
    const Control* choice = nullptr;
    if (panel == Panel::Cleared) {
        if (playedInVisit_ < visit_.levels) {
            choice = s.find("NEXT LEVEL");
        } else {
            choice = s.find("MENU");
            pilot_.visitDone();
        }
    } else if (panel == Panel::GameOver) {
        if (restartsInVisit_ < 1 && !pilot_.visitOver() && !options_.onlyMode) {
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
    if (options_.records) *options_.records << summaryJson(summary_) << std::endl;
}

}  // namespace autoplay
