// The engine layer's component types and scene-build steps, registered in one fixed order. A new
// engine component is added here; nothing registers itself.
#include "platform/animation/animation_player.h"
#include "platform/audio/audio_source.h"
#include "platform/core/type_info.h"
#include "platform/engine/engine.h"
#include "platform/fps/aim_assist.h"
#include "platform/fps/aim_zoom.h"
#include "platform/fps/auto_fire.h"
#include "platform/fps/camera_control.h"
#include "platform/fps/crosshair.h"
#include "platform/fps/decal.h"
#include "platform/fps/fps_player.h"
#include "platform/fps/mouse_look.h"
#include "platform/fps/object_pool.h"
#include "platform/fps/pickup.h"
#include "platform/fps/player_weapons.h"
#include "platform/fps/receivers.h"
#include "platform/fps/touch_look.h"
#include "platform/fps/weapon.h"
#include "platform/fps/weapon_effects.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation.h"
#include "platform/npc/enemy_behaviour.h"
#include "platform/npc/player_health.h"
#include "platform/physics/character_body.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/render_components.h"
#include "platform/scene/scene_builder.h"
#include "platform/tween/tween.h"
#include "platform/ui/back_action.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/control_hint.h"
#include "platform/ui/image.h"
#include "platform/ui/quit_only.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/touch_controls.h"
#include "platform/ui/ui_panel.h"

namespace engine {

void registerPlatformTypes() {
    using R = TypeRegistry;
    // Looks and sound.
    R::add<Camera>();
    R::add<MeshRenderer>();
    R::add<Light>();
    R::add<AudioSource>();
    R::add<AnimationPlayer>();
    R::add<Animator>();
    // Physics and navigation.
    R::add<BoxCollider>();
    R::add<SphereCollider>();
    R::add<CapsuleCollider>();
    R::add<MeshCollider>();
    R::add<RigidBody>();
    R::add<CharacterBody>();
    R::add<NavMeshAgent>();
    // UI and its services.
    R::add<RectTransform>();
    R::add<Canvas>();
    R::add<Text>();
    R::add<Image>();
    R::add<Button>();
    R::add<BackAction>();
    R::add<Toggle>();
    R::add<Slider>();
    R::add<ScrollRect>();
    R::add<UIPanel>();
    R::add<MoveTween>();
    R::add<TouchJoystick>();
    R::add<TouchButton>();
    R::add<TouchSwipe>();
    R::add<ControlHint>();
    R::add<QuitOnly>();
    // The enemy-AI layer.
    R::add<EnemyBehaviour>();
    R::add<PlayerHealth>();
    R::add<PlayerDamage>();
    // The first-person layer: the player, its weapons, what they hurt and how a fight looks.
    R::add<FPSPlayer>();
    R::add<MouseLook>();
    R::add<AimAssist>();
    R::add<TouchLookPad>();
    R::add<CameraControl>();
    R::add<AimZoom>();
    R::add<PlayerWeapons>();
    R::add<WeaponBehavior>();
    R::add<AutoFire>();
    R::add<Crosshair>();
    R::add<WeaponEffects>();
    R::add<Pickup>();
    R::add<ObjectPool>();
    R::add<Decal>();
    R::add<ArrowObject>();
    R::add<BreakableObject>();
    R::add<FallingApple>();
    R::add<Mine>();
    R::add<EnemyDamageReceiver>();
    R::add<BodyPartReceiver>();

    // Scene-build steps run in this order once every object of a scene exists: the physics
    // settings first, since the navigation bake reads the colliders they govern.
    addSceneBuildStep({"physics", readPhysicsSettings});
    addSceneBuildStep({"navigation", bakeNavigation});
}

}  // namespace engine
