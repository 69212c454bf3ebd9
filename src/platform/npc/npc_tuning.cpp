/*
 * Ties the names used in level files to the members of the NPC tuning records and bounds the
 * numbers they may take. Each record describes its own fields, each range() following the field it
 * bounds, and NpcTuning nests the records under their own names. A range judges one field alone,
 * so the rule that a low end stays at or below its high end sits in the check() methods, which
 * share lowBelowHigh(). The defaults are the member initialisers in the header.
 */
#include "platform/npc/npc_tuning.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/number_text.h"
#include "platform/reflect/describe.h"

namespace engine {

namespace {

// Seconds, distances and shares that the code adds, multiplies and compares: never negative, and
// within what a level could use.
constexpr double kSeconds = 60.0;
constexpr double kMetres = 1000.0;

// A float as a file would write it (1.2, not the 1.2000000476837158 of its double).
std::string floatText(float v) {
    char text[32];
    // Takes the fewest digits that read back as the same float: for 1.2f, one digit gives "1",
    // which doesn't match, and two give "1.2", which does.
    for (int digits = 1; digits < 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(v));
        if (std::strtof(text, nullptr) == v) return text;
    }
    // Some floats need nine digits to read back exactly, and NaN equals nothing, itself included;
    // both end up here.
    return shortestNumberText(v);
}

// Ties a pair drawn between a low and a high end: a file that turns them round is refused at the
// high end, naming the low one.
template <class T>
void lowBelowHigh(LoadContext& ctx, const T& v, float T::*low, const char* lowName, float T::*high,
                  const char* highName) {
    // Equal ends pass, which pins the draw to one value. Both ends come from the record, so a
    // coverSecondsLow of 3 is refused against a coverSecondsHigh still at its default 2.5.
    if (v.*high >= v.*low) return;
    const std::string base = ctx.field;
    // Extends the path to the record: "tuning.cautious" becomes
    // "tuning.cautious.coverSecondsHigh". An empty path takes no leading dot.
    ctx.field = base.empty() ? highName : base + "." + highName;
    ctx.fail("a number not below " + std::string(lowName) + " (" + floatText(v.*low) + ")",
             v.*high);
}

}  // namespace

// Keep reacquireSeconds above thinkSeconds: perceive() compares it with the time since the last
// sighting, so a shorter one makes every think a new sighting and restarts the reaction delay. A
// sightSlack of 0 is allowed and demands that a sight line reach its full length.
void SenseTuning::describe(Describe<SenseTuning>& d) {
    d.field("thinkSeconds", &SenseTuning::thinkSeconds)
        .range(0.01, 10.0)
        .field("reacquireSeconds", &SenseTuning::reacquireSeconds)
        .range(0.0, kSeconds)
        .field("aimHeight", &SenseTuning::aimHeight)
        .range(0.0, 10.0)
        .field("sightSlack", &SenseTuning::sightSlack)
        .range(0.0, 10.0)
        .field("lookRoundWithin", &SenseTuning::lookRoundWithin)
        .range(0.0, kMetres)
        .field("lookRoundRate", &SenseTuning::lookRoundRate)
        .range(0.0, 3600.0)
        .field("searchStop", &SenseTuning::searchStop)
        .range(0.0, kMetres)
        .field("hunterGuess", &SenseTuning::hunterGuess)
        .range(0.0, kMetres);
}

// meshSearch can't be 0 because pointOnMesh() uses it as the reach of its search on all three
// axes, and fleeing, backing off, wandering and cover all depend on that search finding a point.
void MoveTuning::describe(Describe<MoveTuning>& d) {
    d.field("turnRate", &MoveTuning::turnRate)
        .range(0.0, 36000.0)
        .field("replanDistance", &MoveTuning::replanDistance)
        .range(0.0, kMetres)
        .field("meshSearch", &MoveTuning::meshSearch)
        .range(0.01, 100.0)
        .field("runClipSpeed", &MoveTuning::runClipSpeed)
        .range(0.0, 100.0)
        .field("walkClipSpeed", &MoveTuning::walkClipSpeed)
        .range(0.0, 100.0)
        .field("clipFadeSeconds", &MoveTuning::clipFadeSeconds)
        .range(0.0, 10.0);
}

// fallLift is the one signed value here; a negative one lowers the body.
void HitTuning::describe(Describe<HitTuning>& d) {
    d.field("staggerSeconds", &HitTuning::staggerSeconds)
        .range(0.0, kSeconds)
        .field("fallSeconds", &HitTuning::fallSeconds)
        .range(0.01, 10.0)
        .field("fallAngle", &HitTuning::fallAngle)
        .range(0.0, 180.0)
        .field("fallLift", &HitTuning::fallLift)
        .range(-10.0, 10.0);
}

// The two facing values are cosines, hence -1 to 1: 0.87 is about 30 degrees off, 0.5 is 60, and a
// larger number is stricter. meleeClose stops at 1 so that a melee fighter's standing distance
// stays within its reach: a reach of 2 at 0.8 stands at 1.6.
void AttackTuning::describe(Describe<AttackTuning>& d) {
    d.field("nearDistance", &AttackTuning::nearDistance)
        .range(0.0, kMetres)
        .field("movingSpeed", &AttackTuning::movingSpeed)
        .range(0.0, 100.0)
        .field("movingAccuracy", &AttackTuning::movingAccuracy)
        .range(0.0, 1.0)
        .field("facingToShoot", &AttackTuning::facingToShoot)
        .range(-1.0, 1.0)
        .field("facingToStrike", &AttackTuning::facingToStrike)
        .range(-1.0, 1.0)
        .field("fireIntervalLow", &AttackTuning::fireIntervalLow)
        .range(0.01, 100.0)
        .field("fireIntervalHigh", &AttackTuning::fireIntervalHigh)
        .range(0.01, 100.0)
        .field("missSideLow", &AttackTuning::missSideLow)
        .range(0.0, 100.0)
        .field("missSideHigh", &AttackTuning::missSideHigh)
        .range(0.0, 100.0)
        .field("missRiseLow", &AttackTuning::missRiseLow)
        .range(-100.0, 100.0)
        .field("missRiseHigh", &AttackTuning::missRiseHigh)
        .range(-100.0, 100.0)
        .field("shotReach", &AttackTuning::shotReach)
        .range(0.0, 10.0)
        .field("shotSlack", &AttackTuning::shotSlack)
        .range(0.0, 10.0)
        .field("muzzleFlashSeconds", &AttackTuning::muzzleFlashSeconds)
        .range(0.0, 10.0)
        .field("meleeClose", &AttackTuning::meleeClose)
        .range(0.0, 1.0)
        .field("strikeReachSlack", &AttackTuning::strikeReachSlack)
        .range(0.0, 100.0)
        .field("strikeNoiseRadius", &AttackTuning::strikeNoiseRadius)
        .range(0.0, kMetres);
}

// The rise pair is compared with its signs: -0.4 to 0.7 passes, -0.4 to -0.5 does not.
void AttackTuning::check(LoadContext& ctx) const {
    lowBelowHigh(ctx, *this, &AttackTuning::fireIntervalLow, "fireIntervalLow",
                 &AttackTuning::fireIntervalHigh, "fireIntervalHigh");
    lowBelowHigh(ctx, *this, &AttackTuning::missSideLow, "missSideLow", &AttackTuning::missSideHigh,
                 "missSideHigh");
    lowBelowHigh(ctx, *this, &AttackTuning::missRiseLow, "missRiseLow", &AttackTuning::missRiseHigh,
                 "missRiseHigh");
}

// wanderNearest stops at 1 because mindPassive() draws between it and a fixed 1.0; anything larger
// would turn that draw round.
void PassiveTuning::describe(Describe<PassiveTuning>& d) {
    d.field("alarmSeconds", &PassiveTuning::alarmSeconds)
        .range(0.0, kSeconds)
        .field("noticeDistance", &PassiveTuning::noticeDistance)
        .range(0.0, kMetres)
        .field("noticeSeconds", &PassiveTuning::noticeSeconds)
        .range(0.0, kSeconds)
        .field("fleeDistance", &PassiveTuning::fleeDistance)
        .range(0.0, kMetres)
        .field("wanderNearest", &PassiveTuning::wanderNearest)
        .range(0.0, 1.0)
        .field("wanderPauseLow", &PassiveTuning::wanderPauseLow)
        .range(0.0, kSeconds)
        .field("wanderPauseHigh", &PassiveTuning::wanderPauseHigh)
        .range(0.0, kSeconds)
        .field("wanderArrived", &PassiveTuning::wanderArrived)
        .range(0.0, kMetres)
        .field("firstWanderSeconds", &PassiveTuning::firstWanderSeconds)
        .range(0.0, kSeconds)
        .field("firstWanderSpread", &PassiveTuning::firstWanderSpread)
        .range(0.0, kSeconds);
}

// wanderNearest needs no test here, as its high end is a constant that its range already respects.
void PassiveTuning::check(LoadContext& ctx) const {
    lowBelowHigh(ctx, *this, &PassiveTuning::wanderPauseLow, "wanderPauseLow",
                 &PassiveTuning::wanderPauseHigh, "wanderPauseHigh");
}

// coverDirections starts at 1 because findCover() divides the circle by it; 8 gives steps of 45
// degrees. Rings times directions bounds the rays of one search: 3 by 8 is 24, while 3 by 64 would
// be 192. An empty coverRings means no cover is ever found, and a marksman then just renews its
// peek.
void CautiousTuning::describe(Describe<CautiousTuning>& d) {
    d.field("peekSeconds", &CautiousTuning::peekSeconds)
        .range(0.0, kSeconds)
        .field("coverSecondsLow", &CautiousTuning::coverSecondsLow)
        .range(0.0, kSeconds)
        .field("coverSecondsHigh", &CautiousTuning::coverSecondsHigh)
        .range(0.0, kSeconds)
        .field("crouchShare", &CautiousTuning::crouchShare)
        .range(0.0, 1.0)
        .field("crouchWithin", &CautiousTuning::crouchWithin)
        .range(0.0, kMetres)
        .field("coverSettle", &CautiousTuning::coverSettle)
        .range(0.0, kMetres)
        .field("backOff", &CautiousTuning::backOff)
        .range(0.0, kMetres)
        .field("approachShare", &CautiousTuning::approachShare)
        .range(0.0, 1.0)
        .field("firingSpotArrived", &CautiousTuning::firingSpotArrived)
        .range(0.0, kMetres)
        .field("coverRings", &CautiousTuning::coverRings)
        .range(0.0, 100.0)
        .field("coverDirections", &CautiousTuning::coverDirections)
        .range(1, 64)
        .field("coverFromThreat", &CautiousTuning::coverFromThreat)
        .range(0.0, 10.0)
        .field("coverReach", &CautiousTuning::coverReach)
        .range(0.0, kMetres);
}

// mindHostile() draws the hiding time between these two.
void CautiousTuning::check(LoadContext& ctx) const {
    lowBelowHigh(ctx, *this, &CautiousTuning::coverSecondsLow, "coverSecondsLow",
                 &CautiousTuning::coverSecondsHigh, "coverSecondsHigh");
}

// A headway of 0 turns holding ground off, since any distance covered, even none, then counts as
// progress in holdsGround().
void AggressiveTuning::describe(Describe<AggressiveTuning>& d) {
    d.field("headway", &AggressiveTuning::headway)
        .range(0.0, kMetres)
        .field("heldUpSeconds", &AggressiveTuning::heldUpSeconds)
        .range(0.0, kSeconds)
        .field("holdSeconds", &AggressiveTuning::holdSeconds)
        .range(0.0, kSeconds);
}

// No rule ties these together. A leash of 0 stops a friend fighting while there is a player, and a
// runBeyond below followDistance plus followSlack makes it run whenever it follows.
void FriendlyTuning::describe(Describe<FriendlyTuning>& d) {
    d.field("leash", &FriendlyTuning::leash)
        .range(0.0, kMetres)
        .field("followSlack", &FriendlyTuning::followSlack)
        .range(0.0, kMetres)
        .field("runBeyond", &FriendlyTuning::runBeyond)
        .range(0.0, kMetres);
}

// These names are the keys inside a character's "tuning" in scenes and prefabs, so renaming one
// cuts off the files that use it.
void NpcTuning::describe(Describe<NpcTuning>& d) {
    d.field("senses", &NpcTuning::senses)
        .field("movement", &NpcTuning::movement)
        .field("hits", &NpcTuning::hits)
        .field("attacks", &NpcTuning::attacks)
        .field("passive", &NpcTuning::passive)
        .field("cautious", &NpcTuning::cautious)
        .field("aggressive", &NpcTuning::aggressive)
        .field("friendly", &NpcTuning::friendly);
}

}  // namespace engine
