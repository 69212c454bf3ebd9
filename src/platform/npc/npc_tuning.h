#pragma once
// The enemy AI's tuning: the ranges, times, speeds and angles behind what each behaviour kind
// does, one record per kind (Companion and Pet share the friendly mind) and one per part that
// every kind shares. Each EnemyBehaviour carries its own copy as the field "tuning", so a scene
// file or a prefab may change any number of them ("tuning": {"cautious": {"peekSeconds": 3}}); the
// defaults are the game's. The per-character fields of EnemyBehaviour (sight, speeds, damage)
// stay where they are: these are the ones a level designer rarely touches.
#include <vector>

namespace engine {

class LoadContext;
template <class T>
class Describe;

// What it notices and how it searches: every kind.
struct SenseTuning {
    float thinkSeconds = 0.1f;      // between senses and decisions
    float reacquireSeconds = 1.0f;  // a target out of sight this long is a new sighting
    float aimHeight = 1.2f;         // sight lines and shots aim this high above a target's feet
    float sightSlack = 0.3f;  // a sight line that stops this short of the target still reaches it
    float lookRoundWithin = 1.5f;  // this near where it searches, it stands and looks round
    float lookRoundRate = 90.0f;   // degrees per second, looking round
    float searchStop = 1.0f;       // farther than this from a search point or home, it walks there
    float hunterGuess = 4.0f;  // a hunter is told where the player is, off by up to this each way
    static void describe(Describe<SenseTuning>& d);
};

// How it moves and what its look plays: every kind.
struct MoveTuning {
    float turnRate = 540.0f;        // degrees per second, turning to face a target
    float replanDistance = 0.75f;   // a goal moved farther than this gets a new path
    float meshSearch = 4.0f;        // a point is moved onto the mesh from this far each way
    float runClipSpeed = 2.5f;      // faster than this plays "run"
    float walkClipSpeed = 0.2f;     // faster than this plays "walk"
    float clipFadeSeconds = 0.15f;  // the cross-fade from one clip to the next
    static void describe(Describe<MoveTuning>& d);
};

// How a hit and a death look: every kind.
struct HitTuning {
    float staggerSeconds = 0.25f;  // a hit stands it still this long
    float fallSeconds = 0.6f;      // a death's fall onto the ground
    float fallAngle = 90.0f;       // degrees it turns over as it falls
    float fallLift = 0.3f;         // how far the body rises as it turns about its feet
    static void describe(Describe<HitTuning>& d);
};

// Shots and strikes: every kind that attacks.
struct AttackTuning {
    float nearDistance = 5.0f;         // within this a shot hits with hitChanceNear
    float movingSpeed = 0.5f;          // faster than this it shoots on the move
    float movingAccuracy = 0.75f;      // the hit chance on the move, as a share
    float facingToShoot = 0.87f;       // cosine of the widest angle off its facing it fires at
    float facingToStrike = 0.5f;       // the same for a strike
    float fireIntervalLow = 0.85f;     // the time between shots, as a share of 1 / fireRate,
    float fireIntervalHigh = 1.15f;    //   drawn between these
    float missSideLow = 0.8f;          // a miss passes this far to one side,
    float missSideHigh = 1.4f;         //   up to this
    float missRiseLow = -0.4f;         // and this far above (below, when negative) the aim,
    float missRiseHigh = 0.7f;         //   up to this
    float shotReach = 1.2f;            // a shot flies this share of attackRange
    float shotSlack = 0.3f;            // a shot on target that stops this short still lands
    float muzzleFlashSeconds = 0.06f;  // the muzzle shows this long after a shot
    float meleeClose = 0.8f;           // a melee attacker closes in to this share of its reach
    float strikeReachSlack = 0.3f;     // a wound-up strike lands this far beyond reach
    float strikeNoiseRadius = 8.0f;    // how far a strike is heard
    static void describe(Describe<AttackTuning>& d);
    void check(LoadContext& ctx) const;  // each low end not above its high end
};

// Passive (bystanders): runs from danger, wanders near home.
struct PassiveTuning {
    float alarmSeconds = 5.0f;        // runs this long after gunfire or a hit
    float noticeDistance = 12.0f;     // someone seen nearer than this is a danger
    float noticeSeconds = 4.0f;       // runs this long after seeing one
    float fleeDistance = 8.0f;        // how far ahead of the danger each run aims
    float wanderNearest = 0.3f;       // a wander goes at least this share of wanderRadius
    float wanderPauseLow = 4.0f;      // seconds between wanders,
    float wanderPauseHigh = 8.0f;     //   drawn between these
    float wanderArrived = 0.5f;       // this near a wander's goal it stands again
    float firstWanderSeconds = 1.0f;  // the first wander after the start, plus up to
    float firstWanderSpread = 3.0f;   //   this, spread over the crowd
    static void describe(Describe<PassiveTuning>& d);
    void check(LoadContext& ctx) const;  // each low end not above its high end
};

// Cautious (marksmen): fires from afar and from behind cover.
struct CautiousTuning {
    float peekSeconds = 2.5f;        // stands and fires this long before it hides
    float coverSecondsLow = 1.5f;    // hides this long,
    float coverSecondsHigh = 2.5f;   //   drawn between these
    float crouchShare = 0.55f;       // its height behind cover, as a share of standing
    float crouchWithin = 0.6f;       // this near its cover point it crouches
    float coverSettle = 0.3f;        // farther than this from its cover point it goes back to it
    float backOff = 6.0f;            // rushed, it backs off this far at a time
    float approachShare = 0.9f;      // farther than this share of attackRange it walks nearer
    float firingSpotArrived = 0.5f;  // this near its firing spot it stands to fire
    std::vector<float> coverRings{2.5f, 4.5f, 7.0f};  // cover is looked for at these distances,
    int coverDirections = 8;                          //   in this many directions round it
    float coverFromThreat = 0.8f;  // cover nearer the threat than this share of keepDistance: none
    float coverReach = 2.5f;       // what blocks the threat's view must be this near the cover
    static void describe(Describe<CautiousTuning>& d);
    void check(LoadContext& ctx) const;  // each low end not above its high end
};

// Aggressive (riflemen and melee fighters): closes in, stands when the crowd holds it up.
struct AggressiveTuning {
    float headway = 0.5f;  // nearer by less than this in heldUpSeconds: held up
    float heldUpSeconds = 1.0f;
    float holdSeconds = 2.0f;  // held up, it stands and fires this long
    static void describe(Describe<AggressiveTuning>& d);
};

// Companion and Pet: fight near the player, follow it otherwise.
struct FriendlyTuning {
    float leash = 15.0f;       // fights only this near the player
    float followSlack = 0.5f;  // farther than followDistance by this, it follows
    float runBeyond = 8.0f;    // farther than this from the player, it runs to follow
    static void describe(Describe<FriendlyTuning>& d);
};

struct NpcTuning {
    SenseTuning senses;
    MoveTuning movement;
    HitTuning hits;
    AttackTuning attacks;
    PassiveTuning passive;
    CautiousTuning cautious;
    AggressiveTuning aggressive;
    FriendlyTuning friendly;
    static void describe(Describe<NpcTuning>& d);
};

}  // namespace engine
