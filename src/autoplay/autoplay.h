#pragma once
// The game plays itself: a player bot that starts on the front menu, walks the menus by tapping
// the buttons where they are drawn, plays levels of every mission mode with the keys and the mouse
// (or a touch screen's controls), and reports each level and the run. It decides only from what
// the screen shows (where a button is drawn, the enemies in its view, what the HUD and the panels
// say: eyes.h, hud.h, screen.h) and acts only through the input model, as a person does; nothing
// it does calls a handler or writes a field. Its report takes the game's own counts from a
// referee, when the program hands one in.
//
// The program calls beforeFrame() before each frame and finish() at the end. With a fixed frame
// time and one seed, a run is the same every time: the bot's own choices come from a random
// sequence of that seed, and it reads the game in the same order every frame.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "autoplay/brawler.h"
#include "autoplay/fighter.h"
#include "autoplay/hands.h"
#include "autoplay/menus.h"
#include "autoplay/plan.h"
#include "autoplay/profile.h"
#include "autoplay/report.h"
#include "autoplay/screen.h"
#include "autoplay/surface.h"

namespace autoplay {

struct AutoplayOptions {
    uint64_t seed = 1;
    int levels = 4;        // levels to finish (cleared, lost or given up); 0: no end
    std::string shotsDir;  // pictures of each screen and of each level's moments; empty: none
    Profile profile;       // who plays (profile.h); the expert unless told
    std::optional<Mode> onlyMode;  // play this mission mode only (the balance report's games)
    // A level is left through the pause menu after this many game seconds, or this many frames,
    // whichever comes first (game time hardly moves on a tiny frame time).
    double giveUpAfter = 240.0;
    uint64_t giveUpAfterFrames = 240 * 60;
    // A menu screen that stays the same with nothing to tap for this long (seconds of real time,
    // or frames) means the bot is stuck.
    double stuckAfter = 30.0;
    uint64_t stuckAfterFrames = 30 * 60;
    // The menus between two levels take a minute or so; this many frames in them without a level
    // begun (taps that lead nowhere, a load that never ends) means the bot is stuck too.
    uint64_t menusAtMostFrames = 20 * 60 * 60;
    std::ostream* trace = nullptr;    // what it sees and taps, for whoever watches it work
    std::ostream* records = nullptr;  // one JSON line per level and one for the run (tools/balance)
};

class Autoplay {
public:
    Autoplay(Surface surface, const Referee* referee, AutoplayOptions options,
             std::ostream& report);
    ~Autoplay();

    // Before each frame: reads what the last frame left, decides, and feeds the input model.
    void beforeFrame();
    // The levels asked for are played, or the bot is stuck.
    bool finished() const { return finished_; }
    bool stuck() const { return stuck_; }
    // The picture the bot wants of the screen as it stands now (a file path), once.
    std::optional<std::string> takeShot();
    // Ends the run: a level under way is reported as unfinished, then the summary line.
    void finish();

    const Summary& summary() const { return summary_; }
    const std::vector<LevelRecord>& levels() const { return records_; }
    const FightStats& fightStats() const { return fighter_.stats(); }
    const Fighter& fighter() const { return fighter_; }

private:
    enum class Panel { None, Cleared, GameOver, Paused };

    void ledger(const Screen& s);
    bool adOnScreen();
    void menuFrame(const Screen& s);
    void playFrame(const Screen& s);
    void openLevel(const Screen& s);
    void closeLevel(const char* result, const std::string& cause = "");
    void endOfLevel(Panel panel, const Screen& s);
    void giveUp(const Screen& s);
    void stop(const std::string& why);
    void shot(const std::string& what);
    bool settled(const Screen& s);
    void tap(const Control& c);
    std::string causeOfLoss(const Screen& s) const;
    int kills() const;
    int health() const;

    Surface surface_;
    const Referee* referee_;
    AutoplayOptions options_;
    std::ostream& out_;
    Hands hands_;
    Fighter fighter_;
    FightStats meleeStats_;
    Brawler brawler_;
    MenuPilot pilot_;
    Summary summary_;
    std::vector<LevelRecord> records_;

    uint64_t frame_ = 0;
    bool finished_ = false;
    bool stuck_ = false;
    bool closed_ = false;

    // the scene on screen
    const void* sceneMark_ = nullptr;
    std::string sceneName_;
    // settling of a menu screen
    std::string signature_;
    uint64_t sameSince_ = 0;
    double stillFor_ = 0.0;  // real seconds the screen has stayed the same
    uint64_t lastTap_ = 0;
    bool answered_ = true;  // the screen changed since the last tap
    int retries_ = 0;
    uint64_t menuFrames_ = 0;  // since the last level began
    // the run's way through the plan
    int visitIndex_ = 0;
    Visit visit_;
    int playedInVisit_ = 0;
    int restartsInVisit_ = 0;
    // the level under way
    bool inLevel_ = false;
    LevelRecord level_;
    double levelStart_ = 0.0;
    uint64_t levelFrames_ = 0;
    int coinsAtStart_ = 0;
    int killsAtStart_ = 0;
    int lastHealth_ = 0;
    bool firstKillShot_ = false;
    Panel panel_ = Panel::None;
    uint64_t panelSince_ = 0;
    bool givingUp_ = false;
    bool meleeLast_ = false;  // the level was last played hand to hand
    uint64_t givingUpSince_ = 0;
    int lastLevelNumber_ = -1;
    // coins and ads
    int coins_ = 0;
    bool coinsKnown_ = false;
    int shownCoins_ = -1;  // the balance as a screen last showed it
    uint64_t adShow_ = 0;
    bool adRewarded_ = false;
    bool adCompleted_ = false;
    uint64_t adTappedAt_ = 0;
    bool bannerShown_ = false;
    // pictures
    std::set<std::string> shotsTaken_;
    std::optional<std::string> pendingShot_;
    int shotCount_ = 0;
};

}  // namespace autoplay
