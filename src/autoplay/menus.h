#pragma once
// The bot on the menu screens: given what the screen shows and what the run wants next, which
// drawn control to tap. It knows the screens as a player who has read the help does: by their
// titles and the words on their buttons (the few icon buttons by their names), never by a handler.
//
//   front menu         SETTINGS once a run to switch the sound on; a rewarded video when it wants
//                      coins; PLAY, then DESERT or SNOW BATTLE in the scene choice
//   settings           the sound switch if it is off, then BACK
//   level selector     GOT IT (later DON'T SHOW AGAIN) on the help; WEAPON SHOP when it has the
//                      coins for what it saw there (its tiles, BUY, MAPS); the map on the strip;
//                      for level mode its LEVELS and the level panel's PLAY; for the other modes
//                      the mode button and START MISSION
//   game menu          PLAY (to the weapon shop)
//   weapon shop        steps through the weapons, BUY on one it can afford, START
//   character screen   BACK to the front menu, or PLAY when the visit wants more
#include <string>

#include "autoplay/plan.h"
#include "autoplay/screen.h"

namespace autoplay {

struct MenuChoice {
    const Control* tap = nullptr;  // null: wait
    std::string screen;            // what the screen is, for pictures and messages
};

class MenuPilot {
public:
    // What to tap now. `coins` is the balance the screen's owner would show.
    MenuChoice choose(const Screen& screen, const Visit& visit, int coins);
    // A new scene is up: the steps taken on the last one no longer count.
    void newScene();
    // The visit is over: the next one starts from the front menu.
    void visitDone() { visitOver_ = true; }
    void visitBegins() { visitOver_ = false; }
    bool visitOver() const { return visitOver_; }

    bool soundSwitched() const { return soundDone_; }
    int purchases() const { return purchases_; }
    int videosStarted() const { return videos_; }
    // Coins it would like for a weapon it saw and could not afford (0: none).
    int wish() const { return wish_; }

private:
    MenuChoice frontMenu(const Screen& s, const Visit& v, int coins);
    MenuChoice levelSelector(const Screen& s, const Visit& v, int coins);
    MenuChoice shopWindow(const Screen& s, int coins);
    MenuChoice weaponShop(const Screen& s, int coins);

    // Per run.
    bool soundDone_ = false;
    int helpSeen_ = 0;
    int purchases_ = 0;
    int videos_ = 0;
    int wish_ = 0;
    int frontVisits_ = 0;
    bool visitOver_ = false;
    // Per scene.
    bool mapTapped_ = false;
    bool levelsTapped_ = false;
    bool modeTapped_ = false;
    bool settingsOpened_ = false;
    bool videoTapped_ = false;
    bool counted_ = false;
    int shopSteps_ = 0;
    bool bought_ = false;
    // the shop window over a level selector
    bool windowDone_ = false;
    bool windowBought_ = false;
    int windowTile_ = 0;
    int windowWish_ = 0;  // the cheapest price seen there it could not pay; 0: none seen
};

}  // namespace autoplay
