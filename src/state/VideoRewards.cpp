#include "state/VideoRewards.h"

#include <deque>
#include <unordered_map>
#include <utility>

namespace state {

namespace {

struct Table {
    std::unordered_map<engine::ObjectId, std::function<void()>, engine::SlotIdHash> offers;
    std::deque<std::pair<uint64_t, std::function<void()>>> pending;  // oldest first
};

Table& table() {
    static Table t;
    return t;
}

// A showing that was skipped or failed leaves its offer behind; a handful covers every showing
// that can still be paid late.
constexpr size_t kPendingKept = 8;

}  // namespace

void VideoRewards::offer(engine::ObjectId button, std::function<void()> deliver) {
    table().offers[button] = std::move(deliver);
}

void VideoRewards::withdraw(engine::ObjectId button) {
    table().offers.erase(button);
}

void VideoRewards::showingStarted(engine::ObjectId button, uint64_t show) {
    Table& t = table();
    auto it = t.offers.find(button);
    if (it == t.offers.end()) return;
    t.pending.emplace_back(show, it->second);
    while (t.pending.size() > kPendingKept) t.pending.pop_front();
}

void VideoRewards::paid(uint64_t show) {
    Table& t = table();
    for (auto it = t.pending.begin(); it != t.pending.end(); ++it)
        if (it->first == show) {
            // Taken out first: a delivery may start another showing.
            std::function<void()> deliver = std::move(it->second);
            t.pending.erase(it);
            deliver();
            return;
        }
}

void VideoRewards::reset() {
    table() = Table{};
}

}  // namespace state
