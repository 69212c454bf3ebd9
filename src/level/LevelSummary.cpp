/*
 * Measures a level as differences from a baseline. Each late update takes a new baseline of coins,
 * game time and shots when the saved level number changes, then watches the panel and fills the
 * texts on the frame it turns from hidden to shown. Kills alone have no baseline: they are read
 * straight from the death counter.
 */
#include "level/LevelSummary.h"

#include <cmath>

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/fps/weapon.h"
#include "platform/npc/enemy_behaviour.h"
#include "platform/reflect/describe.h"
#include "state/keys.h"

namespace level {

void LevelSummary::describe(engine::Describe<LevelSummary>& d) {
    d.field("panel", &LevelSummary::panel)
        .field("kills", &LevelSummary::kills)
        .field("coins", &LevelSummary::coins)
        .field("time", &LevelSummary::time)
        .field("hits", &LevelSummary::hits);
}
DEFINE_COMPONENT(LevelSummary)

namespace {
void setText(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (engine::Text* w = t.get()) w->text = text;
}
}  // namespace

std::string LevelSummary::clock(double seconds) {
    // Negative times count as 0 and fractions are dropped: 65.9 becomes 65, then 1 minute and 5
    // seconds, "1:05". Minutes do not roll into hours, so 3600 gives "60:00".
    const long whole = std::lround(std::floor(std::max(0.0, seconds)));
    const long s = whole % 60;
    return std::to_string(whole / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

LevelSummary::Shots LevelSummary::playerShots() {
    Shots shots;
    engine::SceneObject* player = engine::runtime().world().findWithTag("Player");
    if (!player) return shots;
    for (const engine::WeaponBehavior* w :
         player->getComponentsInChildren<engine::WeaponBehavior>(true)) {
        shots.fired += w->shotsFired();
        shots.hit += w->shotsHit();
        shots.armed = true;
    }
    return shots;
}

void LevelSummary::begin(int level) {
    begun_ = true;
    level_ = level;
    coinsAtStart_ = keys::coins.get();
    timeAtStart_ = runtime().clock().time();
    shotsAtStart_ = playerShots();
}

void LevelSummary::lateUpdate() {
    const int level = keys::currlevel1.get();
    // begun_ forces a baseline on the first late update, even when the level number equals
    // level_'s initial 0.
    if (!begun_ || level != level_) begin(level);
    const engine::SceneObject* p = panel.get();
    const bool shown = p && p->activeInHierarchy();
    // Filled once as it comes up: the numbers of the moment the level was cleared.
    if (shown && !shown_) fill();
    // Stored on hiding too, so the next showing fills the texts again.
    shown_ = shown;
}

void LevelSummary::fill() {
    setText(kills, "KILLS " + std::to_string(engine::EnemyBehaviour::death_counter));
    const int earned = keys::coins.get() - coinsAtStart_;
    // to_string brings its own minus sign, so only gains and zero need a plus: from 100 coins to
    // 160 is "+60", to 40 is "-60".
    setText(coins, std::string("COINS ") + (earned >= 0 ? "+" : "") + std::to_string(earned));
    setText(time, "TIME " + clock(runtime().clock().time() - timeAtStart_));
    const Shots now = playerShots();
    // With 10 fired and 4 hit at the start, and 25 and 9 now, this reads "HITS 5/15".
    setText(hits, now.armed ? "HITS " + std::to_string(now.hit - shotsAtStart_.hit) + "/" +
                                  std::to_string(now.fired - shotsAtStart_.fired)
                            : "HITS -");
}

}  // namespace level
