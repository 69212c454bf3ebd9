#include "autoplay/eyes.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "autoplay/route.h"
#include "autoplay/surface.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics_world.h"
#include "platform/render/render_components.h"
#include "platform/ui/canvas.h"

namespace autoplay {

using engine::SceneObject;

namespace {

// What a bullet stops at, as the game's documentation lists its layers: the ground and walls (0),
// props and cover (8) and bodies (13). Companions (14) and trigger volumes let it through; what
// a bullet passes, the bot sees past.
constexpr engine::LayerMask kBulletLayers = (1u << 0) | (1u << 8) | (1u << 13);
// Walls and props alone: what hides a body from a shooter.
constexpr engine::LayerMask kCoverLayers = (1u << 0) | (1u << 8);
// Where a player looks on a figure: the middle of the body (kBodyMiddle), then the head over a
// low wall.
constexpr float kHead = 1.65f;
// How often each figure is looked at again (a glance, not a stare), and how many rays a look may
// cast: the nearest figures first, the rest on later looks.
constexpr double kGlance = 0.1;
constexpr size_t kRaysPerLook = 8;
// Frames between two scans of the scene for figures (new enemies walk in; a scan is a walk).
constexpr uint64_t kScanEvery = 10;
// A sighting that follows a loss this short needs no new reaction: the eye was still on it.
constexpr double kStillTracking = 0.6;
// A fallen figure is made out from nearer than this.
constexpr float kCheckSpotWithin = 30.0f;
// At a remembered spot, this near, with nobody in sight: it has gone.
constexpr float kArrived = 2.5f;

// A bomb's beam as a player knows it from the mission's opening: a tall thin column of light,
// red while the bomb ticks and green once it is defused.
enum class Beam { None, Ticking, Defused };
Beam beamOf(const engine::MeshRenderer& r) {
    if (r.mesh != engine::PrimitiveMesh::Cylinder) return Beam::None;
    const glm::vec3 s = r.transform().lossyScale();
    if (s.y < 8.0f * std::max(s.x, s.z)) return Beam::None;
    const engine::Color& c = r.color();
    if (c.a > 0.9f) return Beam::None;  // light, not a post
    if (c.r > 0.7f && c.g < 0.4f && c.b < 0.4f) return Beam::Ticking;
    if (c.g > 0.7f && c.r < 0.5f && c.b < 0.6f) return Beam::Defused;
    return Beam::None;
}

bool isUnder(const SceneObject* o, const SceneObject& root) {
    for (; o; o = o->parent())
        if (o == &root) return true;
    return false;
}

}  // namespace

void Eyes::forget() {
    seen_.clear();
    contacts_.clear();
    figures_.clear();
    beams_.clear();
    bombs_.clear();
    lastBombGlance_ = -1e9;
    camera_ = {};
    self_ = {};
    looks_ = 0;
}

const Contact* Eyes::contact(engine::ObjectId id) const {
    for (const Contact& c : contacts_)
        if (c.id == id) return &c;
    return nullptr;
}

SceneObject* Eyes::self(Surface& surface) {
    if (SceneObject* o = surface.world.object(self_); o && o->activeInHierarchy()) return o;
    SceneObject* o = surface.world.findWithTag("Player");
    self_ = o ? o->id() : engine::ObjectId{};
    return o;
}

bool Eyes::findView(Surface& surface) {
    auto* cam = dynamic_cast<engine::Camera*>(surface.world.component(camera_));
    if (!cam || !cam->isActiveAndEnabled() || looks_ % 60 == 0) {
        cam = engine::Camera::main();
        camera_ = cam ? cam->id() : engine::ComponentId{};
    }
    view_.valid = cam != nullptr;
    if (!cam) return false;
    const engine::Transform& t = cam->transform();
    view_.eye = t.position();
    view_.forward = t.forward();
    view_.angles = anglesOf(view_.forward);
    view_.fovY = cam->fieldOfView;
    const glm::vec2 size = engine::screenSize();
    view_.aspect = size.y > 0.0f ? size.x / size.y : 1.0f;
    return true;
}

bool Eyes::inView(const glm::vec3& p) const {
    const glm::vec3 d = p - view_.eye;
    const float ahead = glm::dot(d, view_.forward);
    if (ahead <= 0.2f) return false;
    const glm::vec3 right =
        glm::normalize(glm::cross(view_.forward, glm::vec3(0, 1, 0)) + glm::vec3(1e-6f, 0, 0));
    const glm::vec3 up = glm::cross(right, view_.forward);
    const float tanY = std::tan(glm::radians(view_.fovY) * 0.5f);
    const float tanX = tanY * view_.aspect;
    return std::abs(glm::dot(d, right)) <= ahead * tanX &&
           std::abs(glm::dot(d, up)) <= ahead * tanY;
}

void Eyes::scan(Surface& surface) {
    figures_.clear();
    for (SceneObject* o : surface.world.findAllWithTag("Enemy")) figures_.push_back(o->id());
    beams_.clear();
    engine::Scene* scene = surface.world.activeScene();
    for (const engine::MeshRenderer* r : engine::MeshRenderer::switchedOn())
        if (r->object().scene() == scene && beamOf(*r) != Beam::None) beams_.push_back(r->id());
}

void Eyes::lookForBombs(Surface& surface, double now) {
    if (now - lastBombGlance_ < kGlance) return;
    lastBombGlance_ = now;
    engine::Scene* scene = surface.world.activeScene();
    engine::NavMesh* mesh = scene ? engine::Navigation::meshOf(*scene) : nullptr;
    for (engine::ComponentId id : beams_) {
        auto* r = dynamic_cast<engine::MeshRenderer*>(surface.world.component(id));
        auto known = std::find_if(bombs_.begin(), bombs_.end(),
                                  [&](const BombSighting& b) { return b.beam == id; });
        if (known != bombs_.end()) known->inSight = false;
        if (!r || !r->isActiveAndEnabled()) continue;
        // Some of the beam in sight: its lower part over a wall, or the top over a roof.
        const engine::Transform& t = r->transform();
        const glm::vec3 middle = t.position();
        const float half = t.lossyScale().y;  // the column is two units tall at scale 1
        bool seen = false;
        for (float share : {-0.6f, -0.2f, 0.3f, 0.8f}) {
            const glm::vec3 p = middle + t.up() * (half * share);
            if (inView(p) && glm::distance(p, view_.eye) <= kSightRange &&
                clear(surface, view_.eye, p)) {
                seen = true;
                break;
            }
        }
        if (!seen) continue;
        const Beam beam = beamOf(*r);
        if (beam == Beam::Defused) {
            if (known != bombs_.end()) bombs_.erase(known);
            continue;
        }
        if (beam != Beam::Ticking) continue;
        if (known == bombs_.end()) {
            // The case sits on the ground the beam's lower half passes through (a roof's or a
            // floor's): the walkable ground nearest to the middle of that half.
            BombSighting b;
            b.beam = id;
            b.at = middle - t.up() * (half * 0.5f);
            engine::NavPolyId ref{};
            glm::vec3 ground;
            if (mesh && mesh->nearest(b.at, ref, ground, {1.5f, half * 0.5f, 1.5f})) b.at = ground;
            bombs_.push_back(b);
            known = bombs_.end() - 1;
        }
        known->inSight = true;
        known->lastSeen = now;
    }
    // A beam gone from the scene (its level is over) is forgotten.
    std::erase_if(bombs_, [&](const BombSighting& b) {
        return std::find(beams_.begin(), beams_.end(), b.beam) == beams_.end();
    });
    for (BombSighting& b : bombs_) b.distance = glm::distance(flat(b.at), flat(view_.eye));
    std::sort(bombs_.begin(), bombs_.end(),
              [](const BombSighting& a, const BombSighting& b) { return a.distance < b.distance; });
}

std::optional<glm::vec3> Eyes::sighting(Surface& surface, SceneObject& figure) const {
    const SceneObject* me = surface.world.object(self_);
    for (float height : {kBodyMiddle, kHead}) {
        const glm::vec3 p = figure.transform().position() + glm::vec3(0.0f, height, 0.0f);
        if (!inView(p)) continue;
        const glm::vec3 d = p - view_.eye;
        const float length = glm::length(d);
        if (length < 1e-3f) return p;
        engine::RaycastHit hit;
        if (surface.physics.raycast(view_.eye, d / length, length + 0.5f, hit, kBulletLayers, false,
                                    me) &&
            isUnder(hit.object, figure))
            return p;
    }
    return std::nullopt;
}

bool Eyes::clear(Surface& surface, const glm::vec3& from, const glm::vec3& to) const {
    const glm::vec3 d = to - from;
    const float length = glm::length(d);
    if (length < 1e-3f) return true;
    engine::RaycastHit hit;
    return !surface.physics.raycast(from, d / length, length, hit, kCoverLayers, false, nullptr);
}

void Eyes::look(Surface& surface, double now) {
    engine::Scene* scene = surface.world.activeScene();
    const void* mark =
        scene && !scene->roots().empty() ? surface.world.object(scene->roots().front()) : nullptr;
    if (mark != scene_) {
        scene_ = mark;
        forget();
    }
    ++looks_;
    if (!findView(surface)) {
        contacts_.clear();
        return;
    }
    self(surface);
    if (looks_ % kScanEvery == 1) scan(surface);
    lookForBombs(surface, now);

    // The figures nearest the eye first: they are looked at before the far ones.
    struct Near {
        SceneObject* figure;
        float distance;
    };
    std::vector<Near> near;
    for (engine::ObjectId id : figures_)
        if (SceneObject* o = surface.world.object(id); o && o->activeInHierarchy()) {
            const float d = glm::distance(o->transform().position(), view_.eye);
            if (d <= kSightRange) near.push_back({o, d});
        }
    std::sort(near.begin(), near.end(), [](const Near& a, const Near& b) {
        return a.distance < b.distance ||
               (a.distance == b.distance && a.figure->id().index < b.figure->id().index);
    });
    size_t rays = 0;
    for (const Near& n : near) {
        auto it = seen_.find(n.figure->id());
        if (it == seen_.end()) it = seen_.emplace(n.figure->id(), Seen{}).first;
        Seen& s = it->second;
        if (now - s.lastGlance < kGlance || rays >= kRaysPerLook) continue;
        s.lastGlance = now;
        ++rays;
        const std::optional<glm::vec3> at = sighting(surface, *n.figure);
        if (!at) {
            s.inSight = false;
            continue;
        }
        if (!s.inSight && now - s.lastSeen > kStillTracking) {
            s.firstSeen = now;
            s.noticeAt = now + (reaction_ ? reaction_() : 0.0);
        }
        s.inSight = true;
        s.lastSeen = now;
        s.at = *at;
    }

    // What is remembered: fading, and given up where the bot looks and finds nobody.
    contacts_.clear();
    for (auto it = seen_.begin(); it != seen_.end();) {
        Seen& s = it->second;
        SceneObject* o = surface.world.object(it->first);
        if (!o) {
            it = seen_.erase(it);
            continue;
        }
        ++it;
        if (s.lastSeen < -1e8) continue;  // glanced at, never seen
        const double age = now - s.lastSeen;
        bool forgotten = age > kMemorySeconds;
        if (!forgotten && !s.inSight) {
            // Seen lying where it fell: the figure, in view past nothing, no longer stands.
            const engine::Transform& t = o->transform();
            const glm::vec3 body = t.position() + glm::vec3(0.0f, 0.3f, 0.0f);
            if (t.up().y < 0.5f && inView(body) &&
                glm::distance(body, view_.eye) < kCheckSpotWithin &&
                clear(surface, view_.eye, body))
                forgotten = true;
            // Come to the spot and nobody there.
            if (glm::distance(flat(s.at), flat(view_.eye)) < kArrived) forgotten = true;
        }
        if (forgotten) {
            s.lastSeen = -1e9;
            continue;
        }
        Contact c;
        c.id = (std::prev(it))->first;
        c.at = s.at;
        c.distance = glm::distance(s.at, view_.eye);
        c.inSight = s.inSight;
        c.noticed = s.inSight && now >= s.noticeAt;
        c.firstSeen = s.firstSeen;
        c.lastSeen = s.lastSeen;
        c.certainty = static_cast<float>(std::clamp(1.0 - age / kMemorySeconds, 0.0, 1.0));
        contacts_.push_back(c);
    }
    std::sort(contacts_.begin(), contacts_.end(), [](const Contact& a, const Contact& b) {
        return a.distance < b.distance || (a.distance == b.distance && a.id.index < b.id.index);
    });
}

}  // namespace autoplay
