#include "level/followPlayer.h"

#include "platform/animation/animation_player.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/reflect/describe.h"

namespace level {

void followPlayer::describe(engine::Describe<followPlayer>& d) {
    d.field("walk", &followPlayer::walk)
        .field("idle", &followPlayer::idle)
        .field("nav", &followPlayer::nav);
}
DEFINE_COMPONENT(followPlayer)

void followPlayer::play(const std::string& clip) {
    // Playing the clip that already plays carries on with it rather than starting it over. The
    // animation player sits on the hostage's model, so its clips move the body, not the hostage.
    auto* animation = object().getComponentInChildren<engine::AnimationPlayer>();
    if (animation && animation->current() != clip) animation->Play(clip);
}

void followPlayer::update() {
    engine::SceneObject* player = Player.get();
    if (!player) {
        Player = runtime().world().findWithTag("Player");
        return;
    }
    const glm::vec3 target = player->transform().position();
    engine::NavMeshAgent* agent = nav.get();
    if (agent && agent->enabled()) agent->setDestination(target);
    transform().lookAt(target);
    if (glm::distance(target, transform().position()) <= kStandWithin) {
        play(idle);
        if (agent) agent->setEnabled(false);
    } else {
        if (agent) agent->setEnabled(true);
        play(walk);
    }
}

}  // namespace level
