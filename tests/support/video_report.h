#pragma once
// The ways a network may report one completed video: which network showed it, a finish reported
// twice or late, the reward coming after the close, the scene changing behind the ad. A test of
// what a video pays or grants runs each way and expects it once.
struct VideoReport {
    const char* name;
    bool videoNetwork;
    bool repeatFinish;
    double lateFinish;
    bool rewardAfterClose;
    bool sceneChangesBehindTheAd;
};
