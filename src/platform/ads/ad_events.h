#pragma once
// Events of the ads that the game subscribes to. They are raised only on the main thread (the
// networks post them through the MainThreadQueue) and each handler belongs to a component: a
// handler whose component is gone by then is skipped. A handler subscribed with
// `Delivery::EvenIfOwnerIsGone` runs anyway, for what must not be lost with a scene (a reward
// earned while a scene change went on behind the ad); such a handler must not touch its component.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {

class AdHandle;

struct AdRequest {};  // the house ads target nobody: every request is the empty one

struct AdEventArgs {};
struct AdError {
    std::string message;
};
struct AdReward {
    std::string type;
    double amount = 0.0;
    uint64_t show = 0;  // the showing that earned it; one reward per showing
};

enum class Delivery { WhileOwnerLives, EvenIfOwnerIsGone };

// Whether an ad event goes to a handler: while its owner lives, or whatever became of the owner.
// The one rule for every event of both networks.
inline bool reaches(ComponentId owner, Delivery delivery) {
    return delivery == Delivery::EvenIfOwnerIsGone || resolveComponent(owner) != nullptr;
}

template <class Args>
class AdEvent {
public:
    using Handler = std::function<void(AdHandle& sender, const Args& args)>;

    void subscribe(const Component& owner, Handler handler,
                   Delivery delivery = Delivery::WhileOwnerLives) {
        handlers_.push_back({owner.id(), std::move(handler), delivery});
    }
    // Main thread (the networks call it while the queue drains).
    void raise(AdHandle& sender, const Args& args) const {
        // Copied: a handler may subscribe or drop the handle that raises.
        const auto handlers = handlers_;
        for (const Entry& e : handlers)
            if (reaches(e.owner, e.delivery)) e.handler(sender, args);
    }
    size_t size() const { return handlers_.size(); }

private:
    struct Entry {
        ComponentId owner;
        Handler handler;
        Delivery delivery;
    };
    std::vector<Entry> handlers_;
};

}  // namespace engine
