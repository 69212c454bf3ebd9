/*
 * Adds the level-play component classes to the engine's type registry, one call per class.
 */
#include "level/register_types.h"

#include "level/Bomb.h"
#include "level/BombDisposal.h"
#include "level/ControllerHostage.h"
#include "level/DestroyConvas.h"
#include "level/DisplayTimer.h"
#include "level/EdgeClimbTriggerActivate.h"
#include "level/InGamelevleGreen.h"
#include "level/Level1.h"
#include "level/LevelSummary.h"
#include "level/MissionHud.h"
#include "level/RotationGun.h"
#include "level/SelfDestruct.h"
#include "level/SpawnerList.h"
#include "level/TriggerHostage.h"
#include "level/activatorGunner.h"
#include "level/followPlayer.h"
#include "level/rotatorGuns.h"
#include "platform/core/type_info.h"

namespace level {

// Registration also covers the shared values that the classes name in describe, such as
// amountThings; main registers the types before it prints the scenario help for that reason. A
// component added to this list needs its header included above, since the template call uses the
// full class.
void registerTypes() {
    using R = engine::TypeRegistry;
    R::add<InGamelevleGreen>();
    R::add<Level1>();
    R::add<SpawnerList>();
    R::add<DisplayTimer>();
    R::add<Bomb>();
    R::add<BombDisposal>();
    R::add<MissionHud>();
    R::add<LevelSummary>();
    R::add<followPlayer>();
    R::add<TriggerHostage>();
    R::add<ControllerHostage>();
    // Props.
    R::add<activatorGunner>();
    R::add<RotationGun>();
    R::add<rotatorGuns>();
    R::add<DestroyConvas>();
    R::add<SelfDestruct>();
    R::add<EdgeClimbTriggerActivate>();
}

}  // namespace level
