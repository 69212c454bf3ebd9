#pragma once
// Who fell, told to whoever listens. The engine's characters, its first-person enemies and the
// player only report here; what a death is worth (coins, health, a penalty, a game-over flag) is
// the game's rule, and the game's listeners carry it out. A subsystem owned by the engine:
//
//     engine::subsystem<Deaths>().listen([](const Death& d) { ... });
//
// Listeners run on the main thread, inside the frame that raised the death, in the order they
// were added; a listener must not add listeners.
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/runtime.h"

namespace engine {

class SceneObject;

struct Death {
    enum class Kind {
        Enemy,       // a hostile enemy-AI character: counted towards the level's total
        Civilian,    // a passive enemy-AI character (a bystander): not counted
        Friend,      // a companion or a pet of the player: not counted
        Target,      // one of the first-person layer's own enemies, felled as a ragdoll with a cry
        PlayerDown,  // raised every frame the first-person player's hit points are 0 or below
    };
    Kind kind;
    SceneObject* who;  // the one who fell (the player for PlayerDown)
};

class Deaths {
public:
    using Listener = std::function<void(const Death&)>;

    void listen(Listener listener) { listeners_.push_back(std::move(listener)); }
    void raise(const Death& death) const {
        for (const Listener& l : listeners_) l(death);
    }

private:
    std::vector<Listener> listeners_;
};

// Reports a death to the running engine's listeners; nobody hears it where nothing provides them
// (a bare runtime in a test).
inline void reportDeath(const Death& death) {
    if (!Runtime::exists()) return;
    if (const Deaths* d = Runtime::current().find<Deaths>()) d->raise(death);
}

}  // namespace engine
