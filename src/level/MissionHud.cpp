/*
 * Rebuilds the HUD in late update from state that other components own: the death counter, the
 * hostages, the bombs and the player's health. The goal, enemy and health texts are written first,
 * then the panels in `overlays` decide what is put away or dimmed. Banners are checked every
 * frame, while dimming is applied only when the covered state flips. The opening banner is worded
 * once, at the start.
 */
#include "level/MissionHud.h"

#include <algorithm>

#include "game/common/ui.h"
#include "level/ControllerHostage.h"
#include "level/InGamelevleGreen.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/fps/fps_player.h"
#include "platform/npc/enemy_behaviour.h"
#include "platform/npc/npc_world.h"
#include "platform/npc/player_health.h"
#include "platform/reflect/describe.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"

namespace level {

void MissionHud::describe(engine::Describe<MissionHud>& d) {
    d.field("goalKind", &MissionHud::goalKind)
        .field("goalText", &MissionHud::goalText)
        .field("goalTextMany", &MissionHud::goalTextMany)
        .field("goal", &MissionHud::goal)
        .field("enemiesLeft", &MissionHud::enemiesLeft)
        .field("lines", &MissionHud::lines)
        .field("bombs", &MissionHud::bombs)
        .field("health", &MissionHud::health)
        .field("healthFill", &MissionHud::healthFill)
        .field("healthText", &MissionHud::healthText)
        .field("banner", &MissionHud::banner)
        .field("banners", &MissionHud::banners)
        .field("overlays", &MissionHud::overlays)
        .field("dimmed", &MissionHud::dimmed)
        .field("dimmedAlpha", &MissionHud::dimmedAlpha);
}
DEFINE_COMPONENT(MissionHud)

namespace {
void setText(const engine::Ref<engine::Text>& t, const std::string& text) {
    // An unchanged line leaves the widget alone, although callers pass their text every frame.
    if (engine::Text* w = t.get(); w && w->text != text) w->text = text;
}
}  // namespace

int MissionHud::enemiesToKill() {
    // A total of 10 with 12 deaths gives 0, not -2.
    return std::max(0, InGamelevleGreen::totalEnemies - engine::EnemyBehaviour::death_counter);
}

// Builds the line afresh on each call and keeps no state, so it follows the mission without being
// told of events.
std::string MissionHud::goalLine() const {
    switch (goalKind) {
        case MissionGoal::Eliminate:
            return goalText;
        case MissionGoal::Rescue: {
            int total = 0, rescued = 0;
            for (engine::SceneObject* h : runtime().world().findAllWithTag("Hostage")) {
                ++total;
                // A hostage counts as rescued while its ControllerHostage is enabled, so the
                // number can fall again. One without that component still counts in the total: one
                // marked out of three gives "1/3".
                if (auto* mark = h->getComponent<ControllerHostage>(); mark && mark->enabled())
                    ++rescued;
            }
            return goalText + " " + std::to_string(rescued) + "/" + std::to_string(total);
        }
        case MissionGoal::Defuse: {
            const BombDisposal* b = bombs.get();
            // With no mission linked, or before its bombs are placed, there is nothing to count,
            // and zero ticking must not read as defused.
            if (!b || b->bombsPlaced() == 0) return goalText;
            // Tested before the ticking count, so that a blast is not reported as a defusal when
            // no bomb is left ticking.
            if (b->bombExploded()) return "THE BOMB WENT OFF";
            const int placed = b->bombsPlaced(), ticking = b->bombsTicking();
            if (ticking == 0) return placed == 1 ? "BOMB DEFUSED" : "BOMBS DEFUSED";
            std::string line = goalText;
            // Counts the bombs no longer ticking: 3 placed with 2 ticking gives "1/3". A single
            // bomb keeps the plain goal text.
            if (placed > 1)
                line = goalTextMany + " " + std::to_string(placed - ticking) + "/" +
                       std::to_string(placed);
            // The countdown is copied from the timer's own text widget, so both show the same
            // figure. If either link is empty, the line goes without it.
            const DisplayTimer* t = b->timer.get();
            const engine::Text* shown = t ? t->timer.get() : nullptr;
            if (shown) line += "  " + shown->text;
            return line;
        }
    }
    return goalText;
}

void MissionHud::started() {
    setText(banner, goalKind == MissionGoal::Defuse ? "DEFUSE THE BOMB IN TIME" : goalText);
}

void MissionHud::lateUpdate() {
    setText(goal, goalLine());
    setText(enemiesLeft, "ENEMIES LEFT " + std::to_string(enemiesToKill()));
    showHealth();
    yieldToPanels();
}

bool MissionHud::covered() const {
    // With no overlays listed, or with links that are all empty, the play counts as uncovered.
    return std::any_of(overlays.begin(), overlays.end(), [](const engine::ObjectRef& o) {
        const engine::SceneObject* p = o.get();
        return p && p->activeInHierarchy();
    });
}

void MissionHud::showHealth() {
    engine::SceneObject* bar = health.get();
    if (!bar) return;
    // The enemies' cached look-up of the player, not a walk of the scene every frame (with a crowd
    // of 2,000 that walk was a twentieth of the frame).
    engine::NpcWorld* npcs = runtime().find<engine::NpcWorld>();
    // Without an NpcWorld, the player is found by tag and the health component read from it. hp
    // then stays null when there is no player, which keeps the player dereference below from being
    // reached.
    engine::SceneObject* player = npcs ? npcs->player() : runtime().world().findWithTag("Player");
    const auto* hp = npcs     ? npcs->playerHealth()
                     : player ? player->getComponent<engine::PlayerHealth>()
                              : nullptr;
    // The first-person player draws its own bar.
    const bool shown = hp && !player->getComponent<engine::FPSPlayer>();
    bar->setActive(shown);
    if (!shown) return;
    if (engine::Image* fill = healthFill.get())
        fill->setFillAmount(std::clamp(static_cast<float>(hp->currentHealth) / 100.0f, 0.0f, 1.0f));
    // Only the lower end is limited here, since health can pass 100: at 130 the bar is full and
    // the text says "HP 130".
    setText(healthText, "HP " + std::to_string(std::max(0, hp->currentHealth)));
}

void MissionHud::yieldToPanels() {
    const bool covered = this->covered();
    // The panel's own title and summary take the lines' place.
    common::setShown(lines, !covered);
    for (const engine::ObjectRef& b : banners)
        if (engine::SceneObject* o = b.get()) {
            // Put away, not hidden for good: the banner's own clock holds while a panel is up, and
            // it comes back for the rest of its time.
            if (covered && o->activeSelf()) {
                // Only a banner that is active now is put away and remembered. One that was
                // already off is not brought back later, and one hidden on an earlier frame is not
                // added twice. A banner that comes up while a panel is open is caught on the next
                // pass.
                o->setActive(false);
                hiddenBanners_.push_back(b);
            }
        }
    if (!covered) {
        for (const engine::ObjectRef& b : hiddenBanners_) common::setShown(b, true);
        hiddenBanners_.clear();
    }
    // The steps below run only on a change. The banner work must stay above this return, because
    // banners can appear while the covered state stays the same.
    if (covered == dimmed_) return;
    dimmed_ = covered;
    for (const engine::ObjectRef& d : dimmed)
        if (engine::SceneObject* o = d.get()) {
            // Uncovering sets the alpha to 1 and makes every button found interactable; earlier
            // values are not remembered.
            if (auto* rt = o->getComponent<engine::RectTransform>())
                rt->animationAlpha = covered ? dimmedAlpha : 1.0f;
            for (engine::Button* b : o->getComponentsInChildren<engine::Button>(true))
                b->interactable = !covered;
        }
}

}  // namespace level
