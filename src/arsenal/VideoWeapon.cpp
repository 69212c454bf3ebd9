/*
 * Ties one shop-window weapon to a rewarded-video button. fieldsApplied() settles which weapon it
 * is, started() registers a callback under the button's object id, and destroyed() withdraws it by
 * the same id. The callback writes the ownership record, saves, and then invokes the scene's
 * event.
 */
#include "arsenal/VideoWeapon.h"

#include "arsenal/WeaponCatalogue.h"
#include "platform/core/log.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/reflect/describe.h"
#include "state/VideoRewards.h"

namespace arsenal {

void VideoWeapon::describe(engine::Describe<VideoWeapon>& d) {
    d.field("button", &VideoWeapon::button)
        .field("record", &VideoWeapon::record)
        .field("onGranted", &VideoWeapon::onGranted);
}
DEFINE_COMPONENT(VideoWeapon)

namespace {
// Matches the key's name exactly, case included; null means no shop-window weapon is stored under
// that name.
const WindowWeapon* windowWeapon(const std::string& key) {
    for (const WindowWeapon* w : {&window::kShotgun, &window::kM4, &window::kSniper, &window::kAk47,
                                  &window::kMp5, &window::kM1911})
        if (key == w->ownership.key->name) return w;
    return nullptr;
}
}  // namespace

// Has to run before started(), whose callback uses the looked-up weapon without a null check; the
// fallback keeps that lookup from failing.
void VideoWeapon::fieldsApplied() {
    if (!windowWeapon(record)) {
        engine::Log::error("VideoWeapon on '" + object().path() + "': '" + record +
                           "' is no weapon of the shop window (Shotgun, M4, Sniper, Ak47, MP5, "
                           "M1911); it offers the AK47");
        record = "Ak47";
    }
}

void VideoWeapon::started() {
    const WindowWeapon* weapon = windowWeapon(record);
    engine::Ref<VideoWeapon> self(this);
    // Runs when the showing is paid, maybe after this scene has gone: the record stands alone,
    // the window's refresh only while the component lives.
    engine::SceneObject* offering = button.get();
    if (!offering) {
        engine::Log::error("VideoWeapon on '" + object().path() + "' has no button to offer on");
        return;
    }
    offered_ = offering->id();
    // The captured weapon pointer refers to a namespace-scope constant, so it does not depend on
    // this component's lifetime.
    state::VideoRewards::offer(offered_, [weapon, self] {
        weapon->ownership.record();
        keys::save();
        engine::Log::info(std::string("video granted: ") + weapon->name);
        if (VideoWeapon* me = self.get()) me->onGranted.invoke();
    });
}

void VideoWeapon::destroyed() {
    // The id is still unset when started() found no button, and then there is nothing to withdraw.
    if (offered_) state::VideoRewards::withdraw(offered_);
}

}  // namespace arsenal
