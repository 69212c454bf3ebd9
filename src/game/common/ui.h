#pragma once
// What the game's screens and panels do the same way: moving an animated panel through the UI
// animation service (always with its children), switching a scene object or a list of them on or
// off, and playing a click. Every game folder may use it; it includes nothing of the game.
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui_panel.h"

namespace common {

// A reference the scene left empty is skipped, as every missing reference in the game is.
inline void animatePanel(const engine::ObjectRef& panel, bool in) {
    if (engine::SceneObject* p = panel.get()) {
        if (in)
            engine::UIAnimation::playIn(*p, true);
        else
            engine::UIAnimation::playOut(*p, true);
    }
}

inline void setShown(const engine::ObjectRef& object, bool shown) {
    if (engine::SceneObject* o = object.get()) o->setActive(shown);
}

inline void setShown(const std::vector<engine::ObjectRef>& objects, bool shown) {
    for (const engine::ObjectRef& o : objects) setShown(o, shown);
}

// Puts the clip on the source and plays it.
inline void playClip(const engine::Ref<engine::AudioSource>& source,
                     const std::shared_ptr<engine::AudioClip>& clip) {
    if (engine::AudioSource* s = source.get()) {
        s->clip = clip;
        s->Play();
    }
}

}  // namespace common
