#pragma once
// How the two offline ad networks behave: how often a load gets an ad and how long it takes, how
// long ads play and when they may be closed or skipped, and a few faults that real networks show
// now and then (tests switch them on to force every path). Read from the "settings" object of
// assets/ads/ads.json as a described record (reflect/describe.h): every key is optional and the
// defaults below stand; a key it does not have, a number out of its range or a wrong kind of
// value is an error naming the file and the setting.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

template <class T>
class Describe;
class LoadContext;

// The video network's placements: name -> rewarded (plays to the end to count as finished; a skip
// is always offered and pays nothing) or skippable (after videoSkipAfter). A file writes them
// {"video": "skippable", "rewardedVideo": "rewarded"}.
struct AdPlacements : std::map<std::string, bool> {
    using std::map<std::string, bool>::map;
};

// Scene names; a file writes a list, ["selection charcter", "Training Yard"], and a scenario, which
// has no lists, may give one text with the names between commas ("" for none).
struct AdSceneNames : std::vector<std::string> {
    using std::vector<std::string>::vector;
};

struct AdSettings {
    // Loading.
    double fillRate = 0.9;    // chance that a load, or a video placement's refill, gets an ad
    double latencyMin = 0.5;  // a load takes between these many seconds (uniform, seeded)
    double latencyMax = 2.0;
    double retryAfter = 10.0;  // a video placement with no fill asks again after this long
    uint64_t seed = 0;         // 0: the engine's seed
    // Showing.
    double showFailRate = 0.0;            // chance that showing a loaded ad fails
    double interstitialCloseAfter = 5.0;  // the close button appears after this long
    double rewardedLength = 15.0;         // rewarded videos of both networks play this long
    double videoLength = 10.0;            // the video network's skippable placements
    double videoSkipAfter = 5.0;          // ... may be skipped after this long
    // What a player tolerates of the non-rewarded full-screen ads (interstitials and skippable
    // videos; rewarded videos are asked for by the player and never held back). Outside these an
    // interstitial reads as not loaded and a skippable placement as not ready, so a request then
    // shows nothing. Seconds of play are seconds the game's clock runs with no ad on the screen.
    double minInterstitialInterval = 90.0;  // seconds of play between two; 0: no cap
    double sceneGrace = 30.0;               // none in a scene's first seconds of play
    // None while one of these scenes runs: the way to the training yard and back (TRY, BACK), and
    // no ad belongs on either.
    AdSceneNames quietScenes{"selection charcter", "Training Yard"};
    // None while the game's clock is frozen by the game (a pause, a game over, a cleared level):
    // the player is looking at the panel, and an ad over it hides the buttons and the summary.
    bool showOverFrozenGame = false;
    double rewardAmount = 10.0;  // what the rewarded network reports with its reward
    std::string rewardType = "coins";
    std::string defaultPlacement = "video";
    AdPlacements placements{{"video", false}, {"rewardedVideo", true}};
    // Events are raised on the networks' worker threads whatever this says; lockstep makes the
    // main thread wait each frame until the workers have caught up with the frame's time, so
    // headless runs and tests see the same events in the same frames every time.
    bool lockstep = false;
    // Faults.
    bool repeatFinish = false;      // the video network reports every finish twice
    double lateFinish = 0.0;        // the finish comes this long after the ad closed (0: before)
    bool rewardAfterClose = false;  // the rewarded network reports the reward after the close

    // Every request that finds an ad shows it: no cap, no grace, no quiet scenes, ads over a frozen
    // game. Scenarios and tests start so, to check the game's requests one by one.
    void liftCaps() {
        minInterstitialInterval = 0.0;
        sceneGrace = 0.0;
        quietScenes.clear();
        showOverFrozenGame = true;
    }

    static void describe(Describe<AdSettings>& d);
    // What ties settings together: latencyMax not below latencyMin, the default placement one of
    // the placements, texts not empty.
    void check(LoadContext& ctx) const;

    // One setting from text, as a scenario gives it ("fillRate", "0.5"; a bare word is a text).
    // Throws SceneFileError "ad settings, field 'fillRate': expected ..." and leaves the settings
    // as they were.
    void set(std::string_view key, std::string_view value);
    static std::vector<std::string> keys();
};

}  // namespace engine
