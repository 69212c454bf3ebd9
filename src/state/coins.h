#pragma once
// The one way a balance changes. Every earn path (kills, rewarded videos) credits through here and
// every spend path (the three weapon shops, the character shop) pays through here, so a balance
// near the top of the int range stops there instead of wrapping to a large negative, and a price
// the balance cannot cover (or a negative price) is refused with nothing written. Neither saves:
// the caller decides when its change becomes durable (a purchase saves the debit and the record
// in one transaction).
#include "state/keys.h"

namespace state {

// Adds `amount` (0 or more) to the balance, stopping at the largest int; returns the new balance.
int credit(const keys::IntKey& balance, int amount);
// Takes up to `amount` (0 or more), never below 0; returns what was taken.
int fine(const keys::IntKey& balance, int amount);
// Takes `price` when the balance covers it; false, and nothing written, when it does not.
bool spend(const keys::IntKey& balance, int price);

inline int creditCoins(int amount) {
    return credit(keys::coins, amount);
}
inline bool spendCoins(int price) {
    return spend(keys::coins, price);
}

}  // namespace state
