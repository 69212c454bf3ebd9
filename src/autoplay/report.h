#pragma once
// What the bot reports: one line per level played and a closing line for the run. The figures
// come from what it saw, each from its own source: kills from the level's enemy-death counter,
// coins from the saved balance before and after, videos from the full-screen ads it watched to the
// end. So a closing line whose coins earned are not 30 a kill plus 500 a video shows a fault.
#include <set>
#include <string>

namespace autoplay {

struct LevelRecord {
    std::string mode;   // "LEVEL MODE", "HOSTAGE", "BOMB", "ZOMBIES"
    std::string map;    // the map chosen for it
    std::string scene;  // the scene played
    int level = 0;      // as the HUD numbers it
    int kills = 0;
    int coins = 0;         // the balance's change over the level
    int health = 0;        // the player's hit points at the end
    double seconds = 0.0;  // game time in the level
    std::string result;    // "cleared", "lost", "given up", "unfinished"
    int damage = 0;        // hit points lost over the level (heals left out)
    std::string cause;     // of a loss, as the bot saw it ("outnumbered", ...); else empty
};

struct Summary {
    int cleared = 0;
    int lost = 0;
    int givenUp = 0;
    int unfinished = 0;
    int kills = 0;
    int videos = 0;       // rewarded videos watched to the end
    int coinsEarned = 0;  // every rise of the saved balance
    int coinsSpent = 0;   // every fall
    int purchases = 0;    // weapons bought
    std::set<std::string> modes;
    unsigned long long frames = 0;
    int fullScreenAds = 0;  // interstitials, videos and rewarded videos that came up
    int banners = 0;        // banners that came up
    double seconds = 0.0;   // real time of the run (the frames' real deltas)
};

std::string formatLevel(const LevelRecord& r);
std::string formatSummary(const Summary& s);
// The same as one line of JSON each, for tools that add up many runs (tools/balance).
std::string levelJson(const LevelRecord& r);
std::string summaryJson(const Summary& s);

}  // namespace autoplay
