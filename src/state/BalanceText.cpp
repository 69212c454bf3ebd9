/*
 * Keeps a text equal to a stored integer with one closure, run at once and then handed to the
 * preference watch.
 */
#include "state/BalanceText.h"

#include "platform/core/runtime.h"

namespace state {

void BalanceText::follow(std::string key, engine::Ref<engine::Text> text, std::string prefix,
                         int fallback) {
    // Copies key, because the parameter itself is moved into the watch below; everything is held
    // by value since the closure outlives this call.
    auto show = [key, text, prefix = std::move(prefix), fallback] {
        if (engine::Text* t = text.get())
            t->text = prefix +
                      std::to_string(engine::subsystem<engine::PrefStore>().getInt(key, fallback));
    };
    show();
    watch_ = engine::PrefWatch(std::move(key), std::move(show));
}

}  // namespace state
