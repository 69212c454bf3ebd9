#pragma once
// What a fight looks and sounds like beyond the weapons themselves: muzzle flashes, tracers,
// impact marks, explosion flashes, the hit marker on the crosshair, the red edge that shows where
// a hit on the player came from, and floating messages. Tracers, marks and explosion flashes come
// out of the object pool, so a long fight makes no objects; timed shows and fades live in small
// fixed tables stepped here.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {

class AudioSource;
class Image;
class ObjectPool;
class Text;

class WeaponEffects : public Component {
    COMPONENT(WeaponEffects)
public:
    Ref<ObjectPool> pool;
    int tracerSlot = 1;
    int impactSlot = 2;
    int explosionSlot = 3;
    float muzzleFlashTime = 0.05f;
    float tracerTime = 0.05f;
    float tracerWidth = 0.025f;
    float impactTime = 8.0f;
    float explosionTime = 0.6f;
    ObjectRef hitMarker;
    float hitMarkerTime = 0.15f;
    // Edges of the screen that flash red when the player is hit from that side, in the order
    // ahead, right, behind, left.
    std::vector<Ref<Image>> damageEdges;
    float damageFlashTime = 0.8f;
    Ref<Text> message;
    float messageTime = 2.0f;
    Ref<AudioSource> audio;
    std::shared_ptr<AudioClip> hitSound;

    // The effects of the player tagged "Player", if there is one.
    static WeaponEffects* ofPlayer();

    void MuzzleFlash(SceneObject& flash);
    void Tracer(const glm::vec3& from, const glm::vec3& to);
    // A mark where a shot landed; it rides along on `onto` when that moves by physics.
    void ImpactMark(const glm::vec3& point, const glm::vec3& normal, SceneObject* onto);
    void ExplosionEffect(const glm::vec3& position);
    void HitMarker();
    // A hit on the player from `from` (a world position), or from no known place: every edge.
    void DamageDirection(std::optional<glm::vec3> from);
    void FloatingMessage(const std::string& text);

    bool hitMarkerShown() const;

protected:
    void update() override;

private:
    struct Shown {
        ObjectRef object;
        double until = 0.0;
    };
    struct Growing {
        ObjectRef object;
        double from = 0.0;
    };
    void showFor(SceneObject& o, float seconds);

    std::array<Shown, 8> shown_{};
    std::array<Growing, 4> explosions_{};
    std::array<float, 4> edgeAlpha_{};
    double messageFrom_ = -1.0;
    glm::vec2 messageHome_{0.0f};
};

}  // namespace engine
