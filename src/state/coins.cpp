/*
 * Changes balances by reading the stored value, checking the amount and writing the result back. A
 * refused negative credit or price is logged and leaves the store untouched.
 */
#include "state/coins.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/core/saturate.h"

namespace state {

int credit(const keys::IntKey& balance, int amount) {
    if (amount < 0) {
        engine::Log::warning(std::string("a credit of ") + std::to_string(amount) + " to '" +
                             balance.name + "' is refused: credits are never negative");
        return balance.get();
    }
    const int now = engine::saturatingAdd(balance.get(), amount);
    balance.set(now);
    return now;
}

int fine(const keys::IntKey& balance, int amount) {
    const int had = balance.get();
    // The inner max keeps the upper bound from falling below 0, which clamp requires. A balance of
    // 30 fined 50 loses 30; a negative amount or balance takes nothing.
    const int taken = std::clamp(had, 0, std::max(amount, 0));
    if (taken > 0) balance.set(had - taken);
    return taken;
}

bool spend(const keys::IntKey& balance, int price) {
    if (price < 0) {
        engine::Log::warning(std::string("a price of ") + std::to_string(price) + " for '" +
                             balance.name + "' is refused: prices are never negative");
        return false;
    }
    const int had = balance.get();
    // A price equal to the balance passes and leaves 0.
    if (had < price) return false;
    balance.set(had - price);
    return true;
}

}  // namespace state
