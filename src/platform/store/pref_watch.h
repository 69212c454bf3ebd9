#pragma once
// A display that follows one stored value: `changed` runs whenever a write changes the value under
// the key, for as long as the watch lives (a component keeps one as a member, so it ends with the
// component). Reaches the running engine's store; without one it watches nothing.
#include <functional>
#include <string>
#include <utility>

#include "platform/core/runtime.h"
#include "platform/store/pref_store.h"

namespace engine {

class PrefWatch {
public:
    PrefWatch() = default;
    PrefWatch(std::string key, std::function<void()> changed) {
        if (!Runtime::exists()) return;
        store_ = Runtime::current().find<PrefStore>();
        if (!store_) return;
        id_ = store_->addWatcher(
            [key = std::move(key), changed = std::move(changed)](std::string_view written) {
                if (written == key) changed();
            });
    }
    ~PrefWatch() { reset(); }
    PrefWatch(PrefWatch&& other) noexcept { *this = std::move(other); }
    PrefWatch& operator=(PrefWatch&& other) noexcept {
        if (this != &other) {
            reset();
            store_ = std::exchange(other.store_, nullptr);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    PrefWatch(const PrefWatch&) = delete;
    PrefWatch& operator=(const PrefWatch&) = delete;

    void reset() {
        if (store_ && id_) store_->removeWatcher(id_);
        store_ = nullptr;
        id_ = 0;
    }

private:
    PrefStore* store_ = nullptr;
    uint64_t id_ = 0;
};

}  // namespace engine
