#pragma once
// What a rewarded video pays beyond its coins. A button that offers more for a video (the shop
// window's AK47) offers it here under its own scene object; the rewarded-video button on that
// object, when it starts a showing, takes the offer for that showing; the showing's payment
// delivers it, once. A showing that is skipped or fails is never paid, so its offer is never
// delivered (the last few undelivered ones are kept, the older ones dropped).
//
// The delivery runs where the payment runs: possibly after the offering scene has gone (a finish
// reported late), so what it does must stand without the component that offered it.
#include <cstdint>
#include <functional>

#include "platform/core/handle.h"

namespace state {

class VideoRewards {
public:
    static void offer(engine::ObjectId button, std::function<void()> deliver);
    static void withdraw(engine::ObjectId button);
    // The button's object started showing `show`: what is on offer there now goes with it.
    static void showingStarted(engine::ObjectId button, uint64_t show);
    // The showing was paid: its offer, if any, is delivered now.
    static void paid(uint64_t show);
    // Forgets everything (a fresh process, in tests).
    static void reset();
};

}  // namespace state
