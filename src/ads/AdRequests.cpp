/*
 * Turns each request into a handler name sent as a message to the object "adds", looked up afresh
 * in the world every time.
 */
#include "ads/AdRequests.h"

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"

namespace ads {
namespace {
void ask(const char* handler) {
    if (engine::SceneObject* adds = engine::runtime().world().find("adds"))
        adds->sendMessage(handler);
}
}  // namespace

void askInterstitial() {
    ask("PellarKorvShow");
}
void askVideoAd() {
    ask("KorvJust");
}

}  // namespace ads
