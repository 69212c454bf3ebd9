#include "ads/AdRequests.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace ads {
namespace {
void ask(const char* handler) {
    if (engine::SceneObject* adds = engine::Engine::current().world().find("adds")) adds->sendMessage(handler);
}
}  // namespace

void askInterstitial() { ask("PellarKorvShow"); }
void askVideoAd() { ask("KorvJust"); }

}  // namespace ads
