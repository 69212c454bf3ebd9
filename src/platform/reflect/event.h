#pragma once
// An event that a scene file wires to handlers (a button's click, a toggle's value change, a
// health component's death) and that code may add listeners to.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/arg.h"
#include "platform/core/ref.h"

namespace engine {

struct EventCall {
    ObjectRef target;
    std::string component;  // type name
    std::string handler;
    Arg arg;
    bool passValue = false;  // hand the event's own value (a toggle's state...) to the handler
};

class Event {
public:
    std::vector<EventCall> calls;  // from the scene file; copied with templates

    void addListener(std::function<void(const Arg&)> listener) {
        listeners_.push_back(std::move(listener));
    }
    void removeAllListeners() { listeners_.clear(); }
    // Calls the scene's handlers in order, then the code's listeners. A target that is gone is
    // skipped. An event raised again from its own handlers more than kMaxReentry deep (or any chain
    // of events more than kMaxNesting deep) is cut with a logged error: the cascade stops there and
    // the outer calls carry on from where they were.
    void invoke(const Arg& value = {}) const;
    static constexpr size_t kMaxReentry = 4;
    static constexpr size_t kMaxNesting = 64;

private:
    std::vector<std::function<void(const Arg&)>> listeners_;
};

}  // namespace engine
