// The automatic 3D resolution against simulated devices: a frame costs a fixed part plus a part
// that grows with the pixels drawn (the scale squared), and under vsync a frame that misses the
// display's period waits for the next one. It must settle on the highest step that keeps up, stay
// there (tries one step up grow rarer), ride out a hitch, and come back up when the load goes.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "platform/render/render_scale.h"

namespace {

constexpr double kPeriod = 1000.0 / 60.0;

struct Device {
    double fixedMs, fullPixelsMs;
    bool vsync;
    double frameMs(float scale) const {
        const double cost = fixedMs + fullPixelsMs * double(scale) * double(scale);
        return vsync ? std::ceil(cost / kPeriod - 1e-9) * kPeriod : cost;
    }
};

struct Outcome {
    float settled = 0.0f;         // the scale drawn most over the last half
    double shareAtSettled = 0.0;  // of the last half's frames
    int changesInLastHalf = 0;
};

Outcome run(engine::AutoScale& a, const Device& d, int frames) {
    Outcome r;
    std::map<float, int> count;
    float last = a.scale();
    for (int f = 0; f < frames; ++f) {
        const float now = a.frame(d.frameMs(a.scale()));
        if (f >= frames / 2) {
            ++count[now];
            r.changesInLastHalf += now != last ? 1 : 0;
        }
        last = now;
    }
    for (const auto& [scale, n] : count)
        if (n > count[r.settled]) r.settled = scale;
    r.shareAtSettled = double(count[r.settled]) / double(frames - frames / 2);
    return r;
}

TEST(AutoScale, SettlesOnTheHighestStepThatKeepsUpAndStaysThere) {
    struct Case {
        const char* device;
        Device d;
        float settled;
    };
    const Case cases[] = {
        {"a fast device", {3.0, 6.0, true}, 1.0f},
        {"a dense screen under vsync", {4.0, 30.0, true}, 0.6f},
        {"the same without vsync: 0.7 costs 18.7 ms, late by less than the margin",
         {4.0, 30.0, false},
         0.7f},
        {"far too slow for any step", {25.0, 40.0, true}, 0.35f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        engine::AutoScale a;
        const Outcome r = run(a, c.d, 60 * 120);  // two minutes
        EXPECT_FLOAT_EQ(r.settled, c.settled);
        EXPECT_GT(r.shareAtSettled, 0.97) << "tries of the step above stay rare";
        EXPECT_LE(r.changesInLastHalf, 8) << "it does not oscillate";
    }
}

TEST(AutoScale, RidesOutAHitchAndComesBackUpWhenTheLoadGoes) {
    engine::AutoScale a;
    const Device fast{3.0, 6.0, true};
    for (int f = 0; f < 200; ++f) a.frame(f % 50 == 10 ? 250.0 : fast.frameMs(a.scale()));
    EXPECT_FLOAT_EQ(a.scale(), 1.0f) << "a loading hitch now and then is no trend";

    const Device heavy{4.0, 40.0, true};
    run(a, heavy, 60 * 20);
    EXPECT_LT(a.scale(), 0.7f) << "a heavy scene lowers it";
    int frames = 0;
    while (a.scale() < 1.0f && frames < 60 * 60) {
        a.frame(fast.frameMs(a.scale()));
        ++frames;
    }
    EXPECT_FLOAT_EQ(a.scale(), 1.0f) << "back at full resolution once the load is gone";
    EXPECT_LT(frames, 60 * 40) << "within 40 s even after failed tries lengthened the wait";
}

}  // namespace
