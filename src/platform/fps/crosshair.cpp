/*
 * Places and shows the crosshair's lines and dot from the state of the weapon in hand. started()
 * fills in whichever references the scene left empty, and lateUpdate() then reads the weapon's
 * kind and spread and the zoom's aiming state every frame, keeping nothing of its own between
 * frames. With no weapon in hand, everything is hidden.
 */
#include "platform/fps/crosshair.h"

#include <algorithm>

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/tags.h"
#include "platform/fps/aim_zoom.h"
#include "platform/fps/player_weapons.h"
#include "platform/fps/weapon.h"
#include "platform/reflect/describe.h"
#include "platform/ui/rect_transform.h"

namespace engine {

void Crosshair::describe(Describe<Crosshair>& d) {
    d.field("weapons", &Crosshair::weapons)
        .field("zoom", &Crosshair::zoom)
        .field("lines", &Crosshair::lines)
        .field("dot", &Crosshair::dot)
        .field("gap", &Crosshair::gap)
        .field("gapPerDegree", &Crosshair::gapPerDegree);
}
DEFINE_COMPONENT(Crosshair)

void Crosshair::started() {
    // The HUD may be laid out apart from the player: then its weapons are the tagged player's.
    SceneObject* player = runtime().world().findWithTag(tag::kPlayer);
    if (!weapons && player) weapons = player->getComponentInChildren<PlayerWeapons>(true);
    if (!zoom && player) zoom = player->getComponentInChildren<AimZoom>(true);
}

void Crosshair::lateUpdate() {
    const PlayerWeapons* pw = weapons.get();
    const WeaponBehavior* w = pw ? pw->current() : nullptr;
    const AimZoom* z = zoom.get();
    const bool shown = w && w->kind == WeaponKind::Firearm && !(z && z->aiming());
    // With the default fields, a spread of 2 gives 8 + 2 * 10 = 28 canvas units.
    const float g = gap + (w ? w->spread() : 0.0f) * gapPerDegree;
    // The order must match that of `lines`; entries after the fourth are left untouched.
    static constexpr glm::vec2 kSides[4] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
    for (size_t i = 0; i < lines.size() && i < 4; ++i)
        if (SceneObject* line = lines[i].get()) {
            line->setActive(shown);
            if (auto* r = line->getComponent<RectTransform>())
                r->anchoredPosition =
                    kSides[i] * (g + 0.5f * std::max(r->sizeDelta.x, r->sizeDelta.y));
        }
    // A melee weapon keeps the dot without the lines; a grenade or a sighted firearm shows
    // neither.
    if (SceneObject* d = dot.get()) d->setActive(shown || (w && w->kind == WeaponKind::Melee));
}

}  // namespace engine
