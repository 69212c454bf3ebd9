#include "platform/npc/enemy_behaviour.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/animation_player.h"
#include "platform/combat/deaths.h"
#include "platform/combat/noise.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/saturate.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation.h"
#include "platform/npc/npc_world.h"
#include "platform/npc/player_health.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/reflect/describe.h"
#include "platform/ui/image.h"

namespace engine {

namespace {

constexpr float kThinkInterval = 0.1f;  // senses and decisions, ten times a second
constexpr float kReacquire = 1.0f;      // a target out of sight this long must be reacted to anew
constexpr float kPeekSeconds = 2.5f;    // Cautious: how long it stands and fires before hiding
constexpr float kStagger = 0.25f;       // hit reaction: stands still this long
constexpr float kChestHeight = 1.2f;    // where shots and sight lines aim
constexpr float kTurnRate = 540.0f;     // degrees per second when turning to a target
constexpr float kPi = 3.14159265f;
constexpr float kCrouch = 0.55f;  // height behind cover, as a share of standing
// A ranged attacker that gets no nearer than this in a second, with its target in sight and range,
// is held up by others in its way: it stands and fires for a while rather than push.
constexpr float kHeadway = 0.5f;
constexpr double kHeldUpSeconds = 1.0;
constexpr double kHoldSeconds = 2.0;

double now() {
    return runtime().clock().time();
}

float flatDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

glm::vec3 flat(const glm::vec3& v) {
    return {v.x, 0.0f, v.z};
}

NpcWorld* npcs() {
    return runtime().find<NpcWorld>();
}

// Lets a ray that meets a child collider be matched to the character it belongs to. Null stays
// null.
const SceneObject* rootOf(const SceneObject* o) {
    while (o && o->parent()) o = o->parent();
    return o;
}

}  // namespace

int EnemyBehaviour::death_counter = 0;

// ---------------------------------------------------------------- fields

void EnemyBehaviour::describe(Describe<EnemyBehaviour>& d) {
    d.field("behaviour", &EnemyBehaviour::behaviour)
        .field("attack", &EnemyBehaviour::attack)
        .field("health", &EnemyBehaviour::health)
        .field("healthBar", &EnemyBehaviour::healthBar)
        .field("healthFill", &EnemyBehaviour::healthFill)
        .field("animation", &EnemyBehaviour::animation)
        .field("muzzle", &EnemyBehaviour::muzzle)
        .field("sightRange", &EnemyBehaviour::sightRange)
        .field("sightAngle", &EnemyBehaviour::sightAngle)
        .field("closeAwareness", &EnemyBehaviour::closeAwareness)
        .field("eyeHeight", &EnemyBehaviour::eyeHeight)
        .field("hearing", &EnemyBehaviour::hearing)
        .field("memorySeconds", &EnemyBehaviour::memorySeconds)
        .field("reactionTime", &EnemyBehaviour::reactionTime)
        .field("sightMask", &EnemyBehaviour::sightMask)
        .field("walkSpeed", &EnemyBehaviour::walkSpeed)
        .field("runSpeed", &EnemyBehaviour::runSpeed)
        .field("engageDistance", &EnemyBehaviour::engageDistance)
        .field("keepDistance", &EnemyBehaviour::keepDistance)
        .field("followDistance", &EnemyBehaviour::followDistance)
        .field("wanderRadius", &EnemyBehaviour::wanderRadius)
        .field("hunter", &EnemyBehaviour::hunter)
        .field("attackDamage", &EnemyBehaviour::attackDamage)
        .field("attackRange", &EnemyBehaviour::attackRange)
        .field("fireRate", &EnemyBehaviour::fireRate)
        .field("hitChanceNear", &EnemyBehaviour::hitChanceNear)
        .field("hitChanceFar", &EnemyBehaviour::hitChanceFar)
        .field("reach", &EnemyBehaviour::reach)
        .field("strikeInterval", &EnemyBehaviour::strikeInterval)
        .field("strikeWindup", &EnemyBehaviour::strikeWindup)
        .field("noiseRadius", &EnemyBehaviour::noiseRadius)
        .field("shotMask", &EnemyBehaviour::shotMask)
        .field("onShoot", &EnemyBehaviour::onShoot)
        .field("onHurt", &EnemyBehaviour::onHurt)
        .field("onDeath", &EnemyBehaviour::onDeath)
        .handler("ApplyDamage", &EnemyBehaviour::ApplyDamage)
        .handler("SetBehaviour", &EnemyBehaviour::SetBehaviour)
        .shared("death_counter", &EnemyBehaviour::death_counter);
}
DEFINE_COMPONENT(EnemyBehaviour)

// ---------------------------------------------------------------- lifecycle

void EnemyBehaviour::onEnabled() {
    // A dead character stays out of the registry even if its object is switched on again.
    if (dead_) return;
    agent_ = getComponent<NavMeshAgent>();
    playerDamage_ = getComponent<PlayerDamage>();
    if (NpcWorld* w = npcs()) {
        if (!placed_) {
            // A character never appears inside another or inside a prop: two spawns at one point,
            // or a point a prop was put on, move it to the nearest free place on the mesh.
            placed_ = true;
            // Without an agent, 0.4 stands in for the body's radius. The placed_ flag makes this a
            // one-time move, so switching a character off and on later leaves it where it was.
            const float radius = agent_ ? agent_->radius : 0.4f;
            transform().setPosition(w->freePlace(object(), transform().position(), radius));
        }
        w->add(*this);
        registered_ = true;
    }
}

// Also called from die and destroyed. The registered_ flag makes repeated calls harmless, so the
// order in which they come does not matter.
void EnemyBehaviour::onDisabled() {
    if (registered_)
        if (NpcWorld* w = npcs()) w->remove(*this);
    registered_ = false;
}

void EnemyBehaviour::destroyed() {
    onDisabled();
}

void EnemyBehaviour::started() {
    // At least 1, because updateHealthBar divides by it. A character that starts with health 0
    // would otherwise divide by zero.
    maxHealth_ = std::max(health, 1);
    home_ = transform().position();
    // Spread the thinking of many characters over the frames instead of all in one.
    const float phase = std::fmod(static_cast<float>(id().index) * 0.6180339f, 1.0f);
    // The fraction depends on the object's id. Index 1 gives 0.618 and a first think after about
    // 0.062 s; index 2 gives 1.236, wrapped to 0.236, and thinks after about 0.024 s. Index 2
    // first wanders after about 1.7 s.
    nextThink_ = now() + phase * kThinkInterval;
    nextWander_ = now() + 1.0 + 3.0 * phase;
    if (hunter && hostile())
        if (NpcWorld* w = npcs())
            if (SceneObject* p = w->player()) {
                // A hunter starts with a memory of where the player is, as if it had just seen
                // them there, so its first thinks lead to a search and not to standing idle.
                lastKnown_ = p->transform().position();
                hasMemory_ = true;
                lastSeenTime_ = now();
            }
    updateHealthBar();
}

void EnemyBehaviour::SetBehaviour(int kind) {
    behaviour = static_cast<BehaviourKind>(std::clamp(kind, 0, 4));
    setTarget(nullptr);
    sees_ = false;
    if (registered_)
        if (NpcWorld* w = npcs()) w->regroup();  // it has changed sides
}

void EnemyBehaviour::setTarget(SceneObject* who) {
    target_ = who;
    targetNpc_ = who ? who->getComponent<EnemyBehaviour>() : nullptr;
    targetHealth_ = who && !targetNpc_ ? who->getComponent<PlayerHealth>() : nullptr;
}

bool EnemyBehaviour::targetDead() const {
    if (const EnemyBehaviour* npc = targetNpc_.get()) return npc->isDead();
    if (const PlayerHealth* h = targetHealth_.get()) return h->currentHealth <= 0;
    return false;
}

// Follows state_, so the eyes count as low from the moment it sets off for cover, while the
// visible crouch in update waits until it is within 0.6 of the spot.
glm::vec3 EnemyBehaviour::eye() const {
    // Behind cover it crouches: its eyes are below the top of a crate.
    const float h = state_ == NpcState::Cover ? eyeHeight * kCrouch : eyeHeight;
    return transform().position() + glm::vec3(0.0f, h, 0.0f);
}

// Changes the visual alone, by scaling the animated child; nothing else about the character
// shrinks. Standing up writes a y scale of exactly 1, so that is the height the visual must be
// built for.
void EnemyBehaviour::crouch(bool down) {
    if (crouched_ == down) return;
    crouched_ = down;
    if (AnimationPlayer* a = animation.get()) {
        glm::vec3 s = a->transform().localScale();
        s.y = down ? kCrouch : 1.0f;
        a->transform().setLocalScale(s);
    }
}

// Thinks first, then attacks, so a shot uses this frame's sighting when a think was due. Nothing
// runs for the dead or while the clock stands still.
void EnemyBehaviour::update() {
    if (dead_) return;
    const float dt = runtime().clock().deltaTime();
    if (dt <= 0.0f) return;
    if (muzzleShown_ > 0.0f) {
        muzzleShown_ -= dt;
        if (muzzleShown_ <= 0.0f)
            if (SceneObject* m = muzzle.get()) m->setActive(false);
    }
    if (staggered_ > 0.0f) staggered_ -= dt;
    if (now() >= nextThink_) {
        think(kThinkInterval);
        // Keeps the rhythm but does not catch up. Due at 1.00 and run at 1.02, the next think is
        // at 1.10; after a long frame ending at 1.35 it is 1.35, so one think runs on the next
        // frame instead of several.
        nextThink_ = std::max(nextThink_ + kThinkInterval, now());
    }
    attackIfReady(dt);
    crouch(state_ == NpcState::Cover && flatDistance(transform().position(), coverPoint_) < 0.6f);

    // Clips follow the speed the crowd really gives, not the speed asked for, so a character
    // blocked by others stands instead of running on the spot.
    const float speed =
        agent_ && agent_->isActiveAndEnabled() ? glm::length(flat(agent_->velocity())) : 0.0f;
    if (staggered_ > 0.0f)
        playClip("hit");
    else if (speed > 2.5f)
        playClip("run");
    else if (speed > 0.2f)
        playClip("walk");
    else if (sees_ && state_ == NpcState::Engage && behaviour != BehaviourKind::Passive)
        playClip("shoot");
    else
        playClip("idle");
}

void EnemyBehaviour::lateUpdate() {
    if (dead_) return;
    const float dt = runtime().clock().deltaTime();
    if (dt <= 0.0f) return;
    // After the agents moved (they face where they walk): one that sees its target faces it, one
    // that stands where it searches looks round.
    SceneObject* t = target_.get();
    // A fleeing or hiding character keeps the heading of its walk. The look round while searching
    // turns 90 degrees a second, a full circle in four.
    if (sees_ && t && state_ != NpcState::Flee && state_ != NpcState::Cover)
        faceTowards(t->transform().position(), dt);
    else if (state_ == NpcState::Search && flatDistance(transform().position(), lastKnown_) <= 1.5f)
        transform().rotate(glm::vec3(0.0f, 1.0f, 0.0f), 90.0f * dt, Space::World);
}

// Safe to call each frame: the same name again does nothing. The name is stored even if the clip
// is missing, which avoids repeated lookups. Callers clear clip_ first when the same clip must
// start over.
void EnemyBehaviour::playClip(const char* name) {
    AnimationPlayer* a = animation.get();
    if (!a || clip_ == name) return;
    clip_ = name;
    if (a->clip(name)) a->CrossFade(name, 0.15f);
}

// ---------------------------------------------------------------- damage and death

void EnemyBehaviour::takeDamage(const Hit& hit) {
    if (!(hit.amount > 0.0f)) return;  // NaN too: no hit at all
    // Whole hit points: a hit that lands takes at least one.
    const int amount = std::max(1, saturatingInt(std::round(hit.amount)));
    std::optional<TargetType> type = TargetType::NonAITarget;
    if (hit.fromPlayer)
        type = TargetType::Player;
    else if (hit.attacker && hit.attacker->object().getComponent<EnemyBehaviour>())
        type = TargetType::AI;
    Damage(amount, type, hit.attacker, saturatingInt(hit.force));
}

void EnemyBehaviour::Damage(int amount, std::optional<TargetType> attackerType, Transform* attacker,
                            int) {
    health = saturatingSub(health, amount);
    if (dead_) return;
    updateHealthBar();
    onHurt.invoke(Arg(amount));
    if (health <= 0) {
        die(attackerType, attacker);
        return;
    }
    // The hit reaction: a stagger, and it knows where the hit came from.
    staggered_ = kStagger;
    clip_.clear();
    if (attacker) {
        const glm::vec3 from = attacker->position();
        if (behaviour == BehaviourKind::Passive) {
            threat_ = from;
            calmAt_ = now() + 5.0;
        } else if (!sees_) {
            lastKnown_ = from;
            hasMemory_ = true;
            lastSeenTime_ = now();
        }
    }
}

// Clamped to 0 to 1, so an overkill empties the bar and health above the starting value does not
// stretch it.
void EnemyBehaviour::updateHealthBar() {
    const float left =
        std::clamp(static_cast<float>(health) / static_cast<float>(maxHealth_), 0.0f, 1.0f);
    if (SceneObject* fill = healthFill.get()) {
        // Shrinks towards its left end, as a bar does.
        Transform& tr = fill->transform();
        // The full width and left edge are taken once, before the first change, since later calls
        // overwrite the scale. A bar 2 wide centred on 0 has its left edge at -1; at half health
        // it is 1 wide and its centre moves to -0.5, so the left edge stays put.
        if (!barWidth_) {
            barWidth_ = tr.localScale().x;
            barLeft_ = tr.localPosition().x - *barWidth_ * 0.5f;
        }
        glm::vec3 s = tr.localScale();
        s.x = *barWidth_ * left;
        tr.setLocalScale(s);
        glm::vec3 p = tr.localPosition();
        p.x = barLeft_ + s.x * 0.5f;
        tr.setLocalPosition(p);
        if (auto* image = fill->getComponent<Image>()) image->setFillAmount(left);
    }
}

Task EnemyBehaviour::fall(glm::vec3 away) {
    // Falls away from the blow onto the ground and lies there: a turn about the horizontal axis
    // across the blow, pivoting at the feet, then nothing moves it again.
    Transform& tr = transform();
    const glm::quat from = tr.rotation();
    // With no attacker, or a blow from straight above, there is no horizontal direction. It then
    // falls backwards, and if it faces straight up or down, along negative z; normalising a zero
    // vector would give NaN.
    glm::vec3 dir = flat(away);
    if (glm::dot(dir, dir) < 1e-6f) dir = -flat(tr.forward());
    if (glm::dot(dir, dir) < 1e-6f) dir = {0.0f, 0.0f, -1.0f};
    dir = glm::normalize(dir);
    // Turning 90 degrees about up x dir carries the up axis onto dir. For dir = +x the axis is -z,
    // which takes +y to +x. Multiplying on the left applies the turn in world space, whatever way
    // the body faced.
    const glm::vec3 axis = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), dir);
    const glm::quat to = glm::angleAxis(glm::radians(90.0f), axis) * from;
    const glm::vec3 start = tr.position();
    constexpr float kFallSeconds = 0.6f;
    for (float t = 0.0f; t < kFallSeconds;) {
        co_await nextFrame();
        t += runtime().clock().deltaTime();
        // Capped at 1 so that the last step lands exactly on the final pose, however long the
        // frame. Halfway, at 0.3 s, k is 0.5 and eased 0.25, a tilt of 22.5 degrees.
        const float k = std::min(t / kFallSeconds, 1.0f);
        const float eased = k * k;  // gathers speed as it goes over
        tr.setRotation(glm::slerp(from, to, eased));
        tr.setPosition(start + glm::vec3(0.0f, 0.3f * eased, 0.0f));
    }
}

void EnemyBehaviour::die(std::optional<TargetType>, Transform* attacker) {
    dead_ = true;
    // 1. the counter the level controller compares with its total: enemies only, so a bystander
    // or a companion shot by mistake never brings a level closer to its end
    const Death::Kind kind = hostile()                             ? Death::Kind::Enemy
                             : behaviour == BehaviourKind::Passive ? Death::Kind::Civilian
                                                                   : Death::Kind::Friend;
    if (kind == Death::Kind::Enemy) ++death_counter;
    // 2. the package's own death behaviour
    state_ = NpcState::Dead;
    sees_ = false;
    setTarget(nullptr);
    if (NavMeshAgent* a = agent_.get()) a->setEnabled(false);
    for (Collider* c : object().getComponentsInChildren<Collider>(true)) c->setEnabled(false);
    if (SceneObject* bar = healthBar.get()) bar->setActive(false);
    if (SceneObject* m = muzzle.get()) m->setActive(false);
    if (AnimationPlayer* a = animation.get()) {
        if (a->clip("die"))
            a->Play("die");
        else
            a->Stop();
    }
    if (!animation || !animation->clip("die"))
        startSequence(
            fall(attacker ? transform().position() - attacker->position() : glm::vec3(0.0f)));
    onDisabled();
    onDeath.invoke();
    // 3. and 4. what the death is worth (coins, the player's health) is the game's to say
    reportDeath({kind, &object()});
    // 5. the body goes after a while
    runtime().world().destroy(object(), kRemoveAfterSeconds);
}

// ---------------------------------------------------------------- senses

void EnemyBehaviour::hear(const Noise& noise) {
    // A noise gives a place to search, not a target: the character must still see someone before
    // it attacks. Passive ones flee from the spot for 5 seconds instead.
    if (dead_) return;
    if (behaviour == BehaviourKind::Passive) {
        threat_ = noise.position;
        calmAt_ = now() + 5.0;
        return;
    }
    // A target in view outweighs anything heard.
    if (sees_) return;
    // Friends of the player listen for the enemy's guns only; everyone else goes to look.
    if (friendly()) {
        // A noise without a source, or from something that is not a character, tells a friendly
        // one nothing.
        auto* other = noise.source ? noise.source->getComponent<EnemyBehaviour>() : nullptr;
        if (!other || !other->hostile()) return;
    }
    lastKnown_ = noise.position;
    hasMemory_ = true;
    lastSeenTime_ = now();
}

// Checks the view cone first, as it is cheap, and then casts a ray from the eye to the target's
// chest. The caller supplies the distance and has already checked it against sightRange.
bool EnemyBehaviour::canSee(const SceneObject& who, float distance) const {
    const glm::vec3 from = eye();
    const glm::vec3 aim = who.transform().position() + glm::vec3(0.0f, kChestHeight, 0.0f);
    // A target it is fighting is kept track of all round (it turns to follow it, or backs off
    // facing the way it goes); the cone is for noticing someone new.
    const bool tracking = &who == target_.get() && now() - lastSeenTime_ <= kReacquire && sees_;
    // Inside closeAwareness a target is noticed even from behind, as long as the ray is clear. The
    // cone is compared in the horizontal plane: a sightAngle of 90 allows 45 degrees to either
    // side, so the cosine must reach 0.707. A target straight above or below has no horizontal
    // direction and passes.
    if (distance > closeAwareness && !tracking) {
        const glm::vec3 to = flat(aim - from);
        const glm::vec3 fwd = flat(transform().forward());
        const float len = glm::length(to) * glm::length(fwd);
        if (len > 1e-6f && glm::dot(to, fwd) / len < std::cos(glm::radians(sightAngle * 0.5f)))
            return false;
    }
    PhysicsWorld* physics = runtime().find<PhysicsWorld>();
    // Without physics nothing can block the view.
    if (!physics) return true;
    const glm::vec3 ray = aim - from;
    const float length = glm::length(ray);
    RaycastHit hit;
    if (!physics->raycast(from, ray, length, hit, static_cast<LayerMask>(sightMask), false,
                          &object()))
        return true;
    if (hit.object && rootOf(hit.object) == rootOf(&who)) return true;
    // A hit within 0.3 of the aim point does not block the view, which allows for a target without
    // a collider. At a length of 10, a hit at 9.8 still counts as seen and one at 6 as hidden.
    return hit.distance >= length - 0.3f;
}

SceneObject* EnemyBehaviour::bestTarget(bool& seen) {
    seen = false;
    NpcWorld* w = npcs();
    if (!w) return nullptr;
    const glm::vec3 at = transform().position();
    SceneObject* best = nullptr;
    float bestDistance = sightRange;
    auto consider = [&](SceneObject& who) {
        const float d = glm::distance(at, who.transform().position());
        if (d > bestDistance) return;
        if (!canSee(who, d)) return;
        best = &who;
        bestDistance = d;
        seen = true;
    };
    if (!friendly())
        if (SceneObject* p = w->player()) {
            const PlayerHealth* h = w->playerHealth();
            if (!h || h->currentHealth > 0) consider(*p);
        }
    // Only the other side is looked at: a crowd of soldiers has only the player (and its friends)
    // to choose from, not each other.
    auto considerAll = [&](const std::vector<EnemyBehaviour*>& foes) {
        for (EnemyBehaviour* other : foes)
            if (other != this && !other->dead_) consider(other->object());
    };
    if (friendly())
        considerAll(w->hostiles());
    else if (behaviour == BehaviourKind::Passive)
        for (EnemyBehaviour* other : w->members()) {  // either side, in the order they came
            if (other != this && !other->dead_ && (other->friendly() || other->hostile()))
                consider(other->object());
        }
    else
        considerAll(w->friendlies());
    return best;
}

void EnemyBehaviour::perceive() {
    bool seen = false;
    SceneObject* who = bestTarget(seen);
    if (who && seen) {
        // A new sighting (a new target, or one lost for a while) waits out the reaction delay.
        if (who != target_.get() || now() - lastSeenTime_ > kReacquire) firstSeenTime_ = now();
        if (who != target_.get()) setTarget(who);
        sees_ = true;
        lastKnown_ = who->transform().position();
        lastSeenTime_ = now();
        hasMemory_ = true;
        return;
    }
    sees_ = false;
    windup_ = -1.0f;
    if (target_.get() && targetDead()) {
        setTarget(nullptr);
        hasMemory_ = false;
    }
    if (hasMemory_ && now() - lastSeenTime_ > memorySeconds) hasMemory_ = false;
}

// ---------------------------------------------------------------- minds

void EnemyBehaviour::think(float) {
    // Senses run even during a stagger, so memory and reaction times stay current; the stagger
    // suspends just the decision and the walk.
    perceive();
    if (staggered_ > 0.0f) {
        stop();
        return;
    }
    switch (behaviour) {
        case BehaviourKind::Passive:
            mindPassive();
            break;
        case BehaviourKind::Companion:
        case BehaviourKind::Pet:
            mindFriendly();
            break;
        case BehaviourKind::Cautious:
        case BehaviourKind::Aggressive:
            mindHostile();
            break;
    }
}

// Flees while calmAt_ lies ahead and otherwise strolls about its home. A foe seen within 12 units
// renews the alarm at each think, so the 4 seconds count from the last such sighting.
void EnemyBehaviour::mindPassive() {
    const glm::vec3 at = transform().position();
    if (SceneObject* t = target_.get();
        t && sees_ && glm::distance(at, t->transform().position()) < 12.0f) {
        threat_ = t->transform().position();
        calmAt_ = now() + 4.0;
    }
    if (now() < calmAt_) {
        // Runs straight away from the danger, as far as the mesh lets it.
        state_ = NpcState::Flee;
        glm::vec3 away = flat(at - threat_);
        if (glm::dot(away, away) < 1e-4f) away = -flat(transform().forward());
        if (glm::dot(away, away) < 1e-4f) away = {0.0f, 0.0f, 1.0f};
        bool ok = false;
        // The goal is recomputed from the current position at each think, so it stays about 8
        // units ahead for as long as the alarm lasts. Where the mesh offers no point, the earlier
        // path is kept.
        const glm::vec3 p = pointOnMesh(at + glm::normalize(away) * 8.0f, ok);
        if (ok) moveTo(p, runSpeed);
        return;
    }
    if (state_ == NpcState::Flee) {
        state_ = NpcState::Idle;
        stop();
    }
    if (now() >= nextWander_) {
        Random& r = runtime().random();
        const float a = r.range(0.0f, 2.0f * kPi);
        // Picks a spot round home_, not round where it stands, so strolls do not add up to
        // drifting away. A wanderRadius of 10 gives goals 3 to 10 units from home.
        const float d = r.range(0.3f, 1.0f) * wanderRadius;
        bool ok = false;
        const glm::vec3 p =
            pointOnMesh(home_ + glm::vec3(std::sin(a) * d, 0.0f, std::cos(a) * d), ok);
        if (ok) {
            moveTo(p, walkSpeed);
            state_ = NpcState::Wander;
        }
        // Set whether or not a point was found, so a failed pick is retried after 4 to 8 seconds
        // and not at every think.
        nextWander_ = now() + r.range(4.0f, 8.0f);
    } else if (state_ == NpcState::Wander && arrived(0.5f)) {
        state_ = NpcState::Idle;
    }
}

void EnemyBehaviour::mindHostile() {
    const glm::vec3 at = transform().position();
    const double t = now();
    SceneObject* rusher = target_.get();
    if (state_ == NpcState::Cover && rusher && sees_ &&
        flatDistance(at, rusher->transform().position()) < keepDistance)
        state_ = NpcState::Engage;  // found behind its cover: it gives ground instead
    if (state_ == NpcState::Cover) {
        // Hidden: waits behind its cover, then leans out where it fired from before.
        if (t < coverUntil_) {
            if (flatDistance(at, coverPoint_) > 0.3f) moveTo(coverPoint_, runSpeed);
            return;
        }
        state_ = NpcState::Engage;
        peekUntil_ = 0.0;
        moveTo(firePoint_, walkSpeed);
        return;
    }
    SceneObject* target = target_.get();
    if (target && sees_) {
        const glm::vec3 there = target->transform().position();
        const float d = flatDistance(at, there);
        state_ = NpcState::Engage;
        if (attack == AttackStyle::Melee) {
            if (d > reach * 0.8f)
                moveTo(there, runSpeed);
            else
                stop();
            return;
        }
        if (behaviour == BehaviourKind::Aggressive) {
            if (d > engageDistance && !(d <= attackRange && holdsGround(at)))
                moveTo(there, runSpeed);
            else
                stop();
            return;
        }
        // Cautious: at a distance, from behind cover.
        if (d < keepDistance) {
            glm::vec3 away = flat(at - there);
            if (glm::dot(away, away) < 1e-4f) away = -flat(transform().forward());
            bool ok = false;
            const glm::vec3 p = pointOnMesh(at + glm::normalize(away) * 6.0f, ok);
            if (ok) moveTo(p, runSpeed);
            peekUntil_ = 0.0;
            return;
        }
        if (d > attackRange * 0.9f) {
            moveTo(there, walkSpeed);
            return;
        }
        if (!arrived(0.5f) && peekUntil_ > 0.0) return;  // still stepping out to its firing spot
        stop();
        if (peekUntil_ <= 0.0) {
            peekUntil_ = t + kPeekSeconds;
        } else if (t >= peekUntil_) {
            glm::vec3 cover;
            if (findCover(there, cover)) {
                firePoint_ = at;
                coverPoint_ = cover;
                coverUntil_ = t + runtime().random().range(1.5f, 2.5f);
                state_ = NpcState::Cover;
                moveTo(cover, runSpeed);
            } else {
                peekUntil_ = t + kPeekSeconds;
            }
        }
        return;
    }
    searchOrGiveUp();
}

void EnemyBehaviour::searchOrGiveUp() {
    if (!hasMemory_ && hunter && behaviour != BehaviourKind::Passive && !friendly())
        if (NpcWorld* w = npcs())
            if (SceneObject* p = w->player();
                p && !(w->playerHealth() && w->playerHealth()->currentHealth <= 0)) {
                // Hunters are told roughly where the player is and come looking.
                Random& r = runtime().random();
                lastKnown_ = p->transform().position() +
                             glm::vec3(r.range(-4.0f, 4.0f), 0.0f, r.range(-4.0f, 4.0f));
                hasMemory_ = true;
                lastSeenTime_ = now();
            }
    if (hasMemory_) {
        state_ = NpcState::Search;
        bool ok = false;
        const glm::vec3 p = pointOnMesh(lastKnown_, ok);
        if (ok && flatDistance(transform().position(), p) > 1.0f) moveTo(p, runSpeed);
        return;
    }
    if (flatDistance(transform().position(), home_) > 1.0f) {
        state_ = NpcState::Return;
        moveTo(home_, walkSpeed);
    } else if (state_ != NpcState::Idle) {
        state_ = NpcState::Idle;
        stop();
    }
}

// Fights what it sees while near the player and otherwise follows them. Without a player it still
// fights, but does not follow anyone.
void EnemyBehaviour::mindFriendly() {
    NpcWorld* w = npcs();
    SceneObject* player = w ? w->player() : nullptr;
    const glm::vec3 at = transform().position();
    constexpr float kLeash = 15.0f;  // never strays farther than this from the player to fight
    SceneObject* target = target_.get();
    // The distance is from this character to the player, not to the foe. Beyond the leash it
    // breaks off and goes back, even with the foe in full view.
    if (target && sees_ && (!player || flatDistance(at, player->transform().position()) < kLeash)) {
        const float d = flatDistance(at, target->transform().position());
        state_ = NpcState::Engage;
        // A melee fighter has to come within its reach, with the same margin as hostile ones; a
        // shooter stops at engageDistance.
        const float stand = attack == AttackStyle::Melee ? reach * 0.8f : engageDistance;
        if (d > stand)
            moveTo(target->transform().position(), runSpeed);
        else
            stop();
        return;
    }
    if (!player) {
        state_ = NpcState::Idle;
        stop();
        return;
    }
    const glm::vec3 p = player->transform().position();
    const float d = flatDistance(at, p);
    // The half unit keeps it from shuffling at each small step of the player. With a
    // followDistance of 3 it sets off beyond 3.5 towards a spot 3 away, and a think that finds it
    // back within 3.5 stops it.
    if (d > followDistance + 0.5f) {
        // A step behind the player on its own side, not on top of it.
        glm::vec3 back = flat(at - p);
        // If it stands right on the player, a fixed direction replaces a vector that could not be
        // normalised.
        back = glm::dot(back, back) > 1e-4f ? glm::normalize(back) : glm::vec3(0.0f, 0.0f, -1.0f);
        bool ok = false;
        const glm::vec3 spot = pointOnMesh(p + back * followDistance, ok);
        if (ok) moveTo(spot, d > 8.0f ? runSpeed : walkSpeed);
        state_ = NpcState::Follow;
    } else if (state_ != NpcState::Idle) {
        state_ = NpcState::Idle;
        stop();
    }
}

// ---------------------------------------------------------------- movement

void EnemyBehaviour::moveTo(const glm::vec3& point, float speed) {
    NavMeshAgent* a = agent_.get();
    if (!a || !a->isActiveAndEnabled()) return;
    // Set even when the path is kept, so a character can change from walking to running on its way
    // to the same place.
    a->speed = speed;
    // A new path only when the goal really moved: replanning every think costs and jitters.
    if (!a->hasDestination() || glm::distance(a->destination(), point) > 0.75f)
        a->setDestination(point);
}

// Skips agents without a destination, so it can be called at every think.
void EnemyBehaviour::stop() {
    NavMeshAgent* a = agent_.get();
    if (a && a->hasDestination()) a->resetPath();
}

bool EnemyBehaviour::holdsGround(const glm::vec3& at) {
    // A crowd closing in on one player mostly stands in its own way: each steering round the rest
    // costs the most of any character's frame, and gets it nowhere.
    const double t = now();
    if (t < holdUntil_) return true;
    const NavMeshAgent* a = agent_.get();
    if (!a || !a->hasDestination() || headwaySince_ < 0.0 ||
        flatDistance(at, headwayFrom_) >= kHeadway) {
        headwayFrom_ = at;
        headwaySince_ = t;
        return false;
    }
    if (t - headwaySince_ < kHeldUpSeconds) return false;
    holdUntil_ = t + kHoldSeconds;
    headwaySince_ = -1.0;
    return true;
}

// Having no agent or no destination counts as having arrived, so a waiting state cannot hang on a
// path that does not exist.
bool EnemyBehaviour::arrived(float within) const {
    const NavMeshAgent* a = agent_.get();
    if (!a || !a->hasDestination()) return true;
    return flatDistance(transform().position(), a->destination()) <= within;
}

glm::vec3 EnemyBehaviour::pointOnMesh(const glm::vec3& near, bool& ok) const {
    ok = false;
    const Scene* scene = object().scene();
    NavMesh* mesh = scene ? Navigation::meshOf(*scene) : nullptr;
    if (!mesh) return near;
    NavPolyId ref{};
    glm::vec3 on;
    if (!mesh->nearest(near, ref, on, {4.0f, 4.0f, 4.0f})) return near;
    ok = true;
    return on;
}

// Tries at most 24 points, eight on each of three rings, and takes the first that fits. It returns
// false when none does or when there is no physics to test the view.
bool EnemyBehaviour::findCover(const glm::vec3& threat, glm::vec3& out) const {
    // Points round the character from which the threat's eye line is blocked by something that is
    // not a character: the far side of a crate, a wall, a tree. Nearest first.
    PhysicsWorld* physics = runtime().find<PhysicsWorld>();
    if (!physics) return false;
    const glm::vec3 at = transform().position();
    const glm::vec3 threatEye = threat + glm::vec3(0.0f, eyeHeight, 0.0f);
    Random& r = runtime().random();
    // A random start angle keeps characters from favouring the same compass direction.
    const float turn = r.range(0.0f, 2.0f * kPi);
    for (float ring : {2.5f, 4.5f, 7.0f})
        for (int i = 0; i < 8; ++i) {
            const float a = turn + 2.0f * kPi * static_cast<float>(i) / 8.0f;
            bool ok = false;
            const glm::vec3 p =
                pointOnMesh(at + glm::vec3(std::sin(a) * ring, 0.0f, std::cos(a) * ring), ok);
            // Cover too near the threat would bring it within keepDistance or close to it: with a
            // keepDistance of 10, points nearer than 8 are refused.
            if (!ok || flatDistance(p, threat) < keepDistance * 0.8f) continue;
            // Tested at crouched height, as eye() will be there: an eyeHeight of 1.6 becomes 0.88,
            // so a low crate can be enough.
            const glm::vec3 from = p + glm::vec3(0.0f, eyeHeight * kCrouch, 0.0f);
            RaycastHit hit;
            const glm::vec3 ray = threatEye - from;
            if (!physics->raycast(from, ray, glm::length(ray), hit,
                                  static_cast<LayerMask>(sightMask), false, &object()))
                continue;
            // Another character or the player in the way could walk off and leave it exposed.
            if (!hit.object || hit.object->getComponent<EnemyBehaviour>() ||
                hit.object->tag() == "Player")
                continue;
            if (hit.distance > 2.5f)
                continue;  // the cover must be close at hand, not far down the line
            out = p;
            return true;
        }
    return false;
}

// Turns at a limited rate. At 60 frames a second a step is 9 degrees, so a turn of 90 degrees
// covers a tenth of the way in the first frame.
void EnemyBehaviour::faceTowards(const glm::vec3& point, float dt) {
    const glm::vec3 to = flat(point - transform().position());
    if (glm::dot(to, to) < 1e-4f) return;
    const glm::quat want = lookRotation(to);
    const glm::quat have = transform().rotation();
    // A quaternion and its negative are the same rotation, so abs picks the shorter way round. The
    // min guards acos against a dot product rounded just above 1, which would give NaN.
    const float angle =
        glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(want, have)))));
    const float step = kTurnRate * dt;
    // The first branch also takes an angle of 0, so the division is not reached with it unless no
    // time passes.
    transform().setRotation(angle <= step ? want : glm::slerp(have, want, step / angle));
}

// ---------------------------------------------------------------- attacks

void EnemyBehaviour::attackIfReady(float dt) {
    cooldown_ -= dt;
    if (behaviour == BehaviourKind::Passive || state_ == NpcState::Cover || staggered_ > 0.0f) {
        windup_ = -1.0f;
        return;
    }
    SceneObject* t = target_.get();
    if (!t || !sees_ || targetDead()) {
        windup_ = -1.0f;
        return;
    }
    if (now() - firstSeenTime_ < reactionTime) return;
    const glm::vec3 at = transform().position();
    const glm::vec3 there = t->transform().position();
    const glm::vec3 to = flat(there - at);
    const float len = glm::length(to);
    const float facing =
        len > 1e-4f
            ? glm::dot(to / len, glm::normalize(flat(transform().forward()) + glm::vec3(1e-6f)))
            : 1.0f;
    if (attack == AttackStyle::Melee) {
        if (windup_ >= 0.0f) {
            windup_ -= dt;
            if (windup_ < 0.0f && len <= reach + 0.3f) {
                strike(*t);
                cooldown_ = strikeInterval;
            }
            return;
        }
        if (len <= reach && cooldown_ <= 0.0f && facing > 0.5f) {
            windup_ = strikeWindup;
            clip_.clear();
            playClip("shoot");
        }
        return;
    }
    const float d = glm::distance(eye(), there + glm::vec3(0.0f, kChestHeight, 0.0f));
    if (d <= attackRange && cooldown_ <= 0.0f && facing > 0.87f) {
        shoot(*t);
        cooldown_ = (1.0f / std::max(fireRate, 0.01f)) * runtime().random().range(0.85f, 1.15f);
    }
}

// Decides by chance whether the aim is true, then lets a ray settle what is hit. A well-aimed shot
// can therefore still end in a wall.
void EnemyBehaviour::shoot(SceneObject& at) {
    SceneObject* m = muzzle.get();
    const glm::vec3 origin = m ? m->transform().position() : eye();
    const glm::vec3 aim = at.transform().position() + glm::vec3(0.0f, kChestHeight, 0.0f);
    const float d = glm::distance(origin, aim);
    // The hit chance falls with distance from near to far; on the move it is worse still.
    const float k = std::clamp((d - 5.0f) / std::max(attackRange - 5.0f, 0.01f), 0.0f, 1.0f);
    // Full accuracy holds up to 5 units. With an attackRange of 25, a target at 15 gives k = 0.5;
    // chances of 0.8 near and 0.4 far then make 0.6, or 0.45 on the move.
    float chance = hitChanceNear + (hitChanceFar - hitChanceNear) * k;
    if (NavMeshAgent* a = agent_.get(); a && glm::length(flat(a->velocity())) > 0.5f)
        chance *= 0.75f;
    Random& r = runtime().random();
    glm::vec3 dir = aim - origin;
    if (r.value() >= chance) {
        // A miss goes past the target, to one side and up or down.
        glm::vec3 side = glm::cross(dir, glm::vec3(0.0f, 1.0f, 0.0f));
        side = glm::dot(side, side) > 1e-6f ? glm::normalize(side) : glm::vec3(1.0f, 0.0f, 0.0f);
        const float sign = r.value() < 0.5f ? -1.0f : 1.0f;
        dir = aim + side * (sign * r.range(0.8f, 1.4f)) +
              glm::vec3(0.0f, r.range(-0.4f, 0.7f), 0.0f) - origin;
    }
    ++shots_;
    // An exact comparison works here: without a miss, dir still holds the result of this same
    // subtraction.
    const bool onTarget = dir == aim - origin;
    RaycastHit hit;
    PhysicsWorld* physics = runtime().find<PhysicsWorld>();
    // Reaches a fifth beyond attackRange, so a shot that passes the target can still strike what
    // stands a little behind.
    const bool struck =
        physics && physics->raycast(origin, dir, attackRange * 1.2f, hit,
                                    static_cast<LayerMask>(shotMask), false, &object());
    // It lands when the first thing the shot meets is the target, or when a shot on target meets
    // nothing before it (a target without a body of its own).
    if ((struck && hit.object && rootOf(hit.object) == rootOf(&at)) ||
        (onTarget && (!struck || hit.distance >= d - 0.3f)))
        hurt(at, attackDamage);
    if (m) {
        // Shown for 0.06 s; update counts the time down and hides it.
        m->setActive(true);
        muzzleShown_ = 0.06f;
    }
    onShoot.invoke();
    // The source goes along because friendly listeners check it to tell an enemy's gun from other
    // noise.
    makeNoise({origin, noiseRadius, &object(), false});
}

// Does not check range or facing; attackIfReady has done so. The sound carries a fixed 8 units,
// whatever noiseRadius says.
void EnemyBehaviour::strike(SceneObject& at) {
    hurt(at, attackDamage);
    onShoot.invoke();
    makeNoise({transform().position(), 8.0f, &object(), false});
}

// Routes damage by what the victim is. Another character gets a full Hit with this one as
// attacker, so it can turn on or flee from the right place; anything else is taken to be the
// player.
void EnemyBehaviour::hurt(SceneObject& who, int amount) {
    if (auto* npc = who.getComponent<EnemyBehaviour>()) {
        Hit hit;
        hit.amount = static_cast<float>(amount);
        hit.attacker = &transform();
        hit.attackerPosition = transform().position();
        // The tiny offset keeps two characters on the same spot from producing a zero vector to
        // normalise.
        hit.direction =
            glm::normalize(who.transform().position() - transform().position() + glm::vec3(1e-6f));
        hit.melee = attack == AttackStyle::Melee;
        npc->takeDamage(hit);
        return;
    }
    // The player is reached only through the player-damage route, so the scene's events fire.
    if (PlayerDamage* route = playerDamage_.get()) {
        route->Hurt(amount);
    } else if (!warnedNoRoute_) {
        // Warns once per character, since this would otherwise be logged at every attack.
        warnedNoRoute_ = true;
        Log::warning("the enemy on '" + object().path() +
                     "' has no PlayerDamage: its attacks do not reach the player");
    }
}

// ---------------------------------------------------------------- the player's side

void PlayerHealth::describe(Describe<PlayerHealth>& d) {
    d.field("currentHealth", &PlayerHealth::currentHealth)
        .field("onDamage", &PlayerHealth::onDamage)
        .field("onDeath", &PlayerHealth::onDeath)
        .handler("Damage", &PlayerHealth::Damage)
        .handler("AddHealth", &PlayerHealth::AddHealth);
}
DEFINE_COMPONENT(PlayerHealth)

void PlayerHealth::Damage(int amount) {
    // onDeath fires on the step from above 0 to 0 or below, so further hits raise onDamage alone.
    // Health may go negative: 10 less 25 leaves -15. If it is raised above 0 again, a later fall
    // fires onDeath again.
    const bool wasAlive = currentHealth > 0;
    currentHealth -= amount;
    onDamage.invoke(Arg(amount));
    if (wasAlive && currentHealth <= 0) onDeath.invoke();
}

void PlayerDamage::describe(Describe<PlayerDamage>& d) {
    d.field("player", &PlayerDamage::player).handler("DealDamage", &PlayerDamage::DealDamage);
}
DEFINE_COMPONENT(PlayerDamage)

PlayerHealth* PlayerDamage::health() {
    // Looked up at first need and then kept, so the player may appear after this component does.
    // Until one with health is found, each call tries again and returns null.
    if (!player)
        if (NpcWorld* w = npcs())
            if (SceneObject* p = w->player()) player = p->getComponent<PlayerHealth>();
    return player.get();
}

// False means that there was no player health to reduce.
bool PlayerDamage::Hurt(int amount) {
    PlayerHealth* h = health();
    if (!h) return false;
    h->Damage(amount);
    return true;
}

}  // namespace engine
