#pragma once
// An ad controller stand-in that counts the requests it gets: put on "adds" beside (or instead of)
// the scene's own, it takes the requests the game's components send there by name.
#include "platform/core/component.h"

namespace test {

class AdRecorder : public engine::Component {
    COMPONENT(AdRecorder)
public:
    int interstitials = 0;
    int videos = 0;
    void PellarKorvShow() { ++interstitials; }
    void KorvJust() { ++videos; }
};

}  // namespace test
