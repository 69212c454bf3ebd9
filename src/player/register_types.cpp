/*
 * Adds the module's components to the engine's type registry; a new one joins by including its
 * header and adding a line in registerTypes.
 */
#include "player/register_types.h"

#include "platform/core/type_info.h"
#include "player/EnemyHealth.h"
#include "player/Explosiverocket.h"
#include "player/FollowCameras.h"
#include "player/MeleeCharacterController.h"
#include "player/MoverChoice.h"
#include "player/OverviewCamera.h"
#include "player/PlayedCharacter.h"
#include "player/PlayerAttack.h"
#include "player/RocketObject.h"
#include "player/TP_Motor.h"

namespace player {

void registerTypes() {
    using R = engine::TypeRegistry;
    R::add<MeleeCharacterController>();
    R::add<NewController>();
    // The walker needs both of these: the controller drives the motor, and the motor moves the
    // body that the controller found.
    R::add<TP_Controller>();
    R::add<TP_Motor>();
    R::add<MyCamera>();
    R::add<ConstantDistance>();
    R::add<OverviewCamera>();
    R::add<PlayerAttack>();
    R::add<EnemyHealth>();
    // Rockets and explosive charges.
    R::add<Explosiverocket>();
    R::add<RocketObject>();
    R::add<PlayedCharacter>();
    R::add<MoverChoice>();
}

}  // namespace player
