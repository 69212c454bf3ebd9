#pragma once
// A text that shows a stored balance and follows it: written at once, and again after every write
// that changes the balance (a purchase, a reward, a kill), in the same format, so a screen never
// shows a balance the store no longer holds. A screen's component keeps one as a member.
#include <string>

#include "platform/core/ref.h"
#include "platform/store/pref_watch.h"
#include "platform/ui/text.h"
#include "state/keys.h"

namespace state {

class BalanceText {
public:
    // Follows the integer under `key` (for example keys::coins.name); shown as `prefix` and the
    // decimal value, `fallback` when the key is absent.
    void follow(std::string key, engine::Ref<engine::Text> text, std::string prefix = "",
                int fallback = 0);
    void follow(const keys::IntKey& balance, engine::Ref<engine::Text> text,
                std::string prefix = "") {
        follow(balance.name, std::move(text), std::move(prefix), balance.fallback);
    }

private:
    engine::PrefWatch watch_;
};

}  // namespace state
