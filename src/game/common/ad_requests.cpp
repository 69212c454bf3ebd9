/*
 * Turns each request into a message to the object named "adds", looked up afresh on every call.
 */
#include "game/common/ad_requests.h"

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"

namespace common {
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

}  // namespace common
