/*
 * Keeps named video placements loaded, plays them and reports each outcome to listeners. The
 * worker moves a placement from Loading to Ready to Showing and back to Loading, while the main
 * side keeps ready_, its own view of what can be shown. show() takes the name out of ready_,
 * claims the screen and hands over to the worker, whose timers and taps end in workerEnd(), which
 * also starts the next load. Results return through the service's queue, and finished() is where
 * repeated reports of one showing are reduced to a single delivery.
 */
#include "platform/ads/video_ad_network.h"

#include <algorithm>

#include "platform/ads/ad_service.h"
#include "platform/core/log.h"
#include "platform/core/ref.h"

namespace engine {

const char* resultName(ShowResult result) {
    switch (result) {
        case ShowResult::Failed:
            return "failed";
        case ShowResult::Skipped:
            return "skipped";
        case ShowResult::Finished:
            return "finished";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "?";
}

// The default placement and the placement kinds are copied out so that main-thread calls need not
// read settings_, which belongs to the worker once it runs.
VideoAdNetwork::VideoAdNetwork(AdService& service, const AdSettings& settings, uint64_t seed)
    : service_(service),
      defaultPlacement_(settings.defaultPlacement),
      placementKinds_(settings.placements),
      settings_(settings),
      random_(seed) {}

VideoAdNetwork::~VideoAdNetwork() = default;

// The main side's copies change at once, the worker's when it reaches the task. No load is started
// here; initialize() is what walks the placement list.
void VideoAdNetwork::configure(const AdSettings& settings, uint64_t seed) {
    ENGINE_ASSERT_THREAD(onMain(), "the main thread");
    defaultPlacement_ = settings.defaultPlacement;
    placementKinds_ = settings.placements;
    worker_.post([this, settings, seed] {
        settings_ = settings;
        random_.seed(seed);
    });
}

// --- main side

bool VideoAdNetwork::onMain() const {
    return service_.queue().onMainThread();
}

std::string VideoAdNetwork::resolve(const std::string& placement) const {
    return placement.empty() ? defaultPlacement_ : placement;
}

int VideoAdNetwork::addListener(const Component& owner, VideoAdListener listener) {
    ENGINE_ASSERT_THREAD(onMain(), "the main thread");
    // The owner is kept as an id and not a pointer, so a listener whose component has gone can be
    // recognised and dropped.
    listeners_.push_back({nextListener_, owner.id(), std::move(listener)});
    return nextListener_++;
}

// An unknown id removes nothing. A listener removed during a showing still gets that showing's
// finish, because show() has copied its callback.
void VideoAdNetwork::removeListener(int id) {
    ENGINE_ASSERT_THREAD(onMain(), "the main thread");
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

// Nothing calls this when a component goes; show(), tell() and finished() sweep before they use
// the list, so listenerCount() may include gone listeners until then.
void VideoAdNetwork::dropGoneListeners() {
    std::erase_if(listeners_, [](const Listener& l) { return !resolveComponent(l.owner); });
}

void VideoAdNetwork::initialize(const std::string& gameId, bool testMode) {
    ENGINE_ASSERT_THREAD(onMain(), "the main thread");
    if (isInitialized()) return;
    // isInitialized() goes by this string being non-empty, so an empty id needs a substitute;
    // otherwise show() would keep refusing and every later call would start the loads again.
    gameId_ = gameId.empty() ? std::string("unnamed game") : gameId;
    testMode_ = testMode;
    worker_.post([this] {
        for (const auto& [name, rewarded] : settings_.placements) {
            // Set before the load, whose timer reads it to choose between rewarded and plain video
            // stock. The negative delay asks workerLoad() to draw a random latency.
            placements_[name].rewarded = rewarded;
            workerLoad(name, -1.0);
        }
    });
}

bool VideoAdNetwork::isReady(const std::string& placement) const {
    ENGINE_ASSERT_THREAD(onMain(), "the main thread");
    const std::string name = resolve(placement);
    if (!ready_.count(name)) return false;
    auto kind = placementKinds_.find(name);
    // A name not in the settings counts as non-rewarded. Rewarded placements are ready whatever
    // the service says about non-rewarded ads.
    const bool rewarded = kind != placementKinds_.end() && kind->second;
    return rewarded || service_.nonRewardedAllowed();
}

void VideoAdNetwork::show(const std::string& placement) {
    ENGINE_ASSERT_THREAD(onMain(), "the main thread");
    ++showsRequested_;
    const std::string name = resolve(placement);
    // Drawn even if the show is refused, since the failed finish needs a number of its own to get
    // past the duplicate check in finished().
    const uint64_t show = service_.newShow();
    std::string refusal;
    if (!isInitialized())
        refusal = "The video network is not initialised";
    else if (!ready_.count(name))
        refusal = "Placement '" + name + "' is not ready";
    else if (!service_.claimScreen(show))
        refusal = "Another ad is on the screen";
    else
        ready_.erase(name);
    dropGoneListeners();
    // Copies the finish callbacks themselves, so they can be called after their listener or
    // component has gone. Refused shows get an entry too; finished() removes it.
    auto& snapshot = showingListeners_[show];
    for (const Listener& l : listeners_) snapshot.emplace_back(l.id, l.callbacks.onFinish);
    worker_.post([this, name, show, refusal] { workerShow(name, show, refusal); });
}

void VideoAdNetwork::tap(uint64_t show, bool skip) {
    ENGINE_ASSERT_THREAD(onMain(), "the main thread");
    worker_.post([this, show, skip] { workerTap(show, skip); });
}

void VideoAdNetwork::tell(Callback VideoAdListener::*callback, const std::string& what) {
    ENGINE_ASSERT_THREAD(onMain(), "the main thread");
    dropGoneListeners();
    // Copied: a callback may add or remove listeners.
    const auto listeners = listeners_;
    for (const Listener& l : listeners)
        if (reaches(l.owner, Delivery::WhileOwnerLives) && l.callbacks.*callback)
            (l.callbacks.*callback)(what);
}

void VideoAdNetwork::ready(const std::string& placement) {
    ENGINE_ASSERT_THREAD(onMain(), "the main thread");
    // Inserted before the listeners hear of it, so an onReady callback can call show() right away.
    ready_.insert(placement);
    tell(&VideoAdListener::onReady, placement);
}

void VideoAdNetwork::started(const std::string& placement) {
    tell(&VideoAdListener::onStart, placement);
}

void VideoAdNetwork::error(const std::string& message) {
    tell(&VideoAdListener::onError, message);
}

void VideoAdNetwork::finished(const VideoFinish& finish) {
    ENGINE_ASSERT_THREAD(onMain(), "the main thread");
    // insert() reports false when the number is already there. Numbers are not removed, so a
    // repeat is caught however late it comes.
    if (!finishedShows_.insert(finish.show).second) {
        Log::info(std::string("video ads: a second finish of showing ") +
                  std::to_string(finish.show) + " was dropped");
        return;
    }
    std::vector<std::pair<int, std::function<void(const VideoFinish&)>>> targets;
    if (auto it = showingListeners_.find(finish.show); it != showingListeners_.end()) {
        // Moved out before any callback runs: a callback may call show(), which adds to this map,
        // or change the listeners.
        targets = std::move(it->second);
        showingListeners_.erase(it);
    }
    dropGoneListeners();
    // Adds listeners that joined after the showing began, matched by id so that none is called
    // twice. If 1 and 2 were there at the start, 2 has been removed and 3 added, the targets are
    // 1, 2 and 3.
    for (const Listener& l : listeners_)
        if (std::none_of(targets.begin(), targets.end(),
                         [&](const auto& t) { return t.first == l.id; }))
            targets.emplace_back(l.id, l.callbacks.onFinish);
    // Unlike tell(), this does not ask whether the owner still lives, so a reward is paid even
    // after a scene change.
    for (const auto& [id, onFinish] : targets)
        if (onFinish) onFinish(finish);
}

// --- worker side

void VideoAdNetwork::workerLoad(const std::string& name, double delay) {
    ENGINE_ASSERT_THREAD(worker_.onWorker(), "the video ads' worker thread");
    std::uniform_real_distribution<double> latency(settings_.latencyMin, settings_.latencyMax);
    Placement& p = placements_[name];
    p.state = Placement::State::Loading;
    worker_.after(delay >= 0.0 ? delay : latency(random_), [this, name] {
        Placement& pl = placements_[name];
        // Another timer may have made the placement ready already, or it may be showing; this one
        // then has nothing left to do.
        if (pl.state != Placement::State::Loading) return;
        std::uniform_real_distribution<double> roll(0.0, 1.0);
        const AdFormat format = pl.rewarded ? AdFormat::Rewarded : AdFormat::Video;
        if (roll(random_) >= settings_.fillRate || service_.inventory().of(format).empty()) {
            service_.queue().post([this, name] { error("No fill for placement '" + name + "'"); });
            // Each failed attempt sets up the next, so the placement keeps trying until it fills.
            // The next try comes from a timer, so the calls don't nest.
            workerLoad(name, settings_.retryAfter);
            return;
        }
        // Set before ready() is posted, so a show() made in answer to it finds the slot Ready on
        // the worker.
        pl.state = Placement::State::Ready;
        service_.queue().post([this, name] { ready(name); });
    });
}

void VideoAdNetwork::workerShow(const std::string& name, uint64_t show,
                                const std::string& refusal) {
    ENGINE_ASSERT_THREAD(worker_.onWorker(), "the video ads' worker thread");
    auto it = placements_.find(name);
    std::uniform_real_distribution<double> roll(0.0, 1.0);
    std::string failure = refusal;
    // No refusal means that the main side took the screen and removed the name from ready_; both
    // have to be undone if the show fails here.
    const bool claimed = refusal.empty();
    if (claimed && (it == placements_.end() || it->second.state != Placement::State::Ready))
        failure = "Placement '" + name + "' is not ready";
    else if (claimed && roll(random_) < settings_.showFailRate)
        failure = "The video could not be played";
    if (!failure.empty()) {
        // Without a new load the placement would stay out of ready_ for good, as only a load's
        // success puts it back.
        if (claimed && it != placements_.end()) workerLoad(name, -1.0);
        const VideoFinish finish{name, ShowResult::Failed, show};
        // One task keeps the order: the screen is free before the error and the failed finish go
        // out, so a callback can try another show.
        service_.queue().post([this, failure, finish, claimed] {
            if (claimed) service_.releaseScreen(finish.show);
            error(failure);
            finished(finish);
        });
        return;
    }
    Placement& p = it->second;
    p.state = Placement::State::Showing;
    p.show = show;
    p.completed = false;
    p.openedAt = worker_.now();
    const std::vector<const HouseAd*> ads =
        service_.inventory().of(p.rewarded ? AdFormat::Rewarded : AdFormat::Video);
    FullScreenAd screen;
    screen.show = show;
    screen.network = AdNetworkKind::Video;
    screen.format = p.rewarded ? AdFormat::Rewarded : AdFormat::Video;
    // The pick needs a non-empty list, as size() - 1 would wrap around. workerLoad() makes a
    // placement Ready only when this same format has an ad in stock.
    screen.ad = ads[std::uniform_int_distribution<size_t>(0, ads.size() - 1)(random_)];
    screen.placement = name;
    screen.openedAt = p.openedAt;
    screen.length = p.rewarded ? settings_.rewardedLength : settings_.videoLength;
    screen.skipFrom = p.rewarded ? 0.0 : settings_.videoSkipAfter;
    service_.queue().post([this, screen] {
        service_.opened(screen);
        started(screen.placement);
    });
    worker_.after(screen.length, [this, name, show] {
        Placement& pl = placements_[name];
        // The state alone is not enough, as the placement is reused. If showing 5 is skipped and
        // showing 6 starts before 5's timer fires, the state is Showing again, and only the number
        // stops 5 from completing 6.
        if (pl.state != Placement::State::Showing || pl.show != show) return;
        pl.completed = true;
        service_.queue().post([this, show] { service_.closable(show, true); });
    });
}

void VideoAdNetwork::workerTap(uint64_t show, bool skip) {
    ENGINE_ASSERT_THREAD(worker_.onWorker(), "the video ads' worker thread");
    for (auto& [name, p] : placements_) {
        if (p.state != Placement::State::Showing || p.show != show) continue;
        if (skip) {
            // A rewarded video can be given up at once, others only after videoSkipAfter. The
            // small margin absorbs floating-point rounding: with a limit of 5, an elapsed
            // 4.9999999995 passes and 4.99 does not.
            const bool allowed =
                p.rewarded || worker_.now() - p.openedAt >= settings_.videoSkipAfter - 1e-9;
            // A skip that arrives after the video has completed is ignored, so a reward already
            // earned is not turned into Skipped.
            if (p.completed || !allowed) return;
            workerEnd(name, p, ShowResult::Skipped);
        } else if (p.completed) {
            workerEnd(name, p, ShowResult::Finished);
        }
        return;
    }
}

void VideoAdNetwork::workerEnd(const std::string& name, Placement& p, ShowResult result) {
    ENGINE_ASSERT_THREAD(worker_.onWorker(), "the video ads' worker thread");
    // Copied by value, since the reports may run after the placement has moved on to its next
    // showing.
    const VideoFinish finish{name, result, p.show};
    const bool nonRewarded = !p.rewarded;
    auto report = [this, finish] { service_.queue().post([this, finish] { finished(finish); }); };
    // The finish comes before the close, so whatever it pays is paid before the game resumes,
    // unless the network is one of those that reports it late. A network that repeats itself
    // sends it again a little later, when the game may have gone on to another scene.
    auto reportTwice = [this, report] {
        report();
        if (settings_.repeatFinish) worker_.after(0.5, report);
    };
    // With lateFinish at 0 the order is finish, close, then any repeat 0.5 later. With lateFinish
    // at 2 the close goes out now, the finish at 2 and the repeat at 2.5. finished() drops the
    // repeat by its showing number.
    if (settings_.lateFinish <= 0.0) reportTwice();
    service_.queue().post(
        [this, show = finish.show, nonRewarded] { service_.closed(show, nonRewarded); });
    if (settings_.lateFinish > 0.0) worker_.after(settings_.lateFinish, reportTwice);
    // Also takes the placement out of Showing at once, so a second tap for this showing finds no
    // match and cannot end it twice.
    workerLoad(name, -1.0);
}

}  // namespace engine
