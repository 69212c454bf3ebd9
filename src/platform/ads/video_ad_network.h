#pragma once
// The video ad network: initialised once with a game identifier (and test mode), it keeps each
// of its placements loaded on its worker thread (a placement with no fill asks again later) and
// tells its listeners on the main thread when a placement is ready, when a video starts, of
// errors, and how a video finished (failed, skipped or finished).
//
// A listener belongs to a component and is dropped with it. A video's finish goes to every
// listener registered when the video was shown as well as to those registered when the finish
// arrives, once each and once per showing however often the network reports it; for a listener
// registered at the showing, the finish is delivered even when its component has gone since (a
// scene change behind the ad must not swallow a reward), so onFinish must not touch the
// component. The other callbacks are skipped once the component is gone.
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/ads/ad_settings.h"
#include "platform/ads/ad_worker.h"
#include "platform/core/component.h"

namespace engine {

class AdService;

enum class ShowResult { Failed, Skipped, Finished };
const char* resultName(ShowResult result);

struct VideoFinish {
    std::string placement;
    ShowResult result = ShowResult::Failed;
    uint64_t show = 0;  // one showing, one finish
};

struct VideoAdListener {
    std::function<void(const std::string& placement)> onReady;
    std::function<void(const std::string& placement)> onStart;
    std::function<void(const std::string& message)> onError;
    std::function<void(const VideoFinish& finish)> onFinish;
};

class VideoAdNetwork {
public:
    VideoAdNetwork(AdService& service, const AdSettings& settings, uint64_t seed);
    ~VideoAdNetwork();

    int addListener(const Component& owner, VideoAdListener listener);
    void removeListener(int id);
    // The first call starts loading every placement; later calls (every scene that starts an ad
    // component initialises again) change nothing.
    void initialize(const std::string& gameId, bool testMode);
    bool isInitialized() const { return !gameId_.empty(); }
    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }
    // An empty placement is the default placement.
    bool isReady(const std::string& placement = {}) const;
    void show(const std::string& placement = {});
    const std::string& defaultPlacement() const { return defaultPlacement_; }

    int showsRequested() const { return showsRequested_; }
    size_t listenerCount() const { return listeners_.size(); }

    // --- the service's side
    void configure(const AdSettings& settings, uint64_t seed);
    void tap(uint64_t show, bool skip);
    AdWorker& worker() { return worker_; }

private:
    struct Listener {
        int id;
        ComponentId owner;
        VideoAdListener callbacks;
    };
    struct Placement {  // worker side
        bool rewarded = false;
        enum class State { Loading, Ready, Showing } state = State::Loading;
        uint64_t show = 0;
        bool completed = false;
        double openedAt = 0.0;
    };

    std::string resolve(const std::string& placement) const;
    void dropGoneListeners();
    bool onMain() const;
    // One of the listeners' text callbacks (ready, start, error), to those whose owner lives.
    using Callback = std::function<void(const std::string&)>;
    void tell(Callback VideoAdListener::*callback, const std::string& what);
    // Main side, run from the queue.
    void ready(const std::string& placement);
    void started(const std::string& placement);
    void error(const std::string& message);
    void finished(const VideoFinish& finish);
    // Worker side.
    void workerLoad(const std::string& placement, double delay);
    void workerShow(const std::string& placement, uint64_t show, const std::string& refusal);
    void workerTap(uint64_t show, bool skip);
    void workerEnd(const std::string& name, Placement& p, ShowResult result);

    AdService& service_;
    std::string gameId_;
    bool testMode_ = false;
    std::string defaultPlacement_;
    std::map<std::string, bool> placementKinds_;  // main side copy of the settings
    std::set<std::string> ready_;                 // main side
    std::vector<Listener> listeners_;
    int nextListener_ = 1;
    // The finish callbacks of the listeners registered at each showing, kept until its finish.
    std::map<uint64_t, std::vector<std::pair<int, std::function<void(const VideoFinish&)>>>>
        showingListeners_;
    std::set<uint64_t> finishedShows_;
    int showsRequested_ = 0;
    // Worker side.
    AdSettings settings_;
    std::mt19937_64 random_;
    std::map<std::string, Placement> placements_;
    AdWorker worker_{"video ads"};
};

}  // namespace engine
