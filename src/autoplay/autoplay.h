#pragma once
// The game plays itself: a player bot that starts on the front menu, walks the menus by tapping
// the buttons where they are drawn, plays levels of every mission mode with the keys and the
// mouse, and reports each level and the run. It reads the running scene to decide (where a button
// is drawn, where the enemies stand, what the HUD and the panels say) and acts only through the
// input model, as a person does; nothing it does calls a handler or writes a field.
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
#include "autoplay/report.h"
#include "autoplay/screen.h"
#include "platform/core/handle.h"

namespace engine {
class Engine;
}

namespace autoplay {

struct AutoplayOptions {
    uint64_t seed = 1;
    int levels = 4;        // levels to finish (cleared, lost or given up); 0: no end
    std::string shotsDir;  // pictures of each screen and of each level's moments; empty: none
    double giveUpAfter =
        240.0;                 // game seconds in one level before it leaves through the pause menu
    double stuckAfter = 30.0;  // seconds of one unchanged menu screen with nothing to tap
    std::ostream* trace = nullptr;  // what it sees and taps, for whoever watches it work
};

class Autoplay {
public:
    Autoplay(engine::Engine& engine, AutoplayOptions options, std::ostream& report);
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

private:
    enum class Panel { None, Cleared, GameOver, Paused };

    void ledger();
    bool adOnScreen();
    void menuFrame();
    void playFrame();
    void openLevel(const Screen& s);
    void closeLevel(const char* result);
    void endOfLevel(Panel panel);
    void giveUp();
    void shot(const std::string& what);
    bool settled(const Screen& s);
    void tap(const Control& c);
    const Visit& visit() const { return visit_; }

    engine::Engine& engine_;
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
    engine::ObjectId sceneMark_;
    std::string sceneName_;
    // settling of a menu screen
    std::string signature_;
    uint64_t sameSince_ = 0;
    uint64_t lastTap_ = 0;
    bool answered_ = true;  // the screen changed since the last tap
    int retries_ = 0;
    // the run's way through the plan
    int visitIndex_ = 0;
    Visit visit_;
    int playedInVisit_ = 0;
    int restartsInVisit_ = 0;
    // the level under way
    bool inLevel_ = false;
    LevelRecord level_;
    double levelStart_ = 0.0;
    int coinsAtStart_ = 0;
    bool firstKillShot_ = false;
    Panel panel_ = Panel::None;
    uint64_t panelSince_ = 0;
    bool givingUp_ = false;
    int lastLevelNumber_ = -1;
    // coins and ads
    int coins_ = 0;
    bool coinsKnown_ = false;
    uint64_t adShow_ = 0;
    bool adRewarded_ = false;
    bool adCompleted_ = false;
    uint64_t adTappedAt_ = 0;
    // pictures
    std::set<std::string> shotsTaken_;
    std::optional<std::string> pendingShot_;
    int shotCount_ = 0;
};

}  // namespace autoplay
