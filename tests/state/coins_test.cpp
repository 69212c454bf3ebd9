// The one helper every earn and spend path goes through: credits stop at the top of the int range,
// fines and spends never take a balance below 0, and a refused change writes nothing.
#include <gtest/gtest.h>

#include <climits>

#include "state/coins.h"
#include "support/test_engine.h"

namespace {

TEST(Coins, CreditsSaturateFinesAndSpendsNeverGoBelowZero) {
    test::TestEngine t;
    struct Case {
        const char* what;
        int balance;
        int (*change)(int balance);  // returns what the helper returned, as an int
        int returned;
        int after;
    };
    const Case cases[] = {
        {"a kill's credit", 100, [](int) { return state::creditCoins(30); }, 130, 130},
        {"a credit at the top stops there", INT_MAX - 10,
         [](int) { return state::creditCoins(30); }, INT_MAX, INT_MAX},
        {"a reward at the top", INT_MAX, [](int) { return state::creditCoins(500); }, INT_MAX,
         INT_MAX},
        {"a negative credit is refused", 100, [](int) { return state::creditCoins(-50); }, 100,
         100},
        {"a credit to a negative balance", -50, [](int) { return state::creditCoins(30); }, -20,
         -20},
        {"a spend the balance covers", 600, [](int) { return int(state::spendCoins(600)); }, 1, 0},
        {"a spend one short", 599, [](int) { return int(state::spendCoins(600)); }, 0, 599},
        {"a negative price is refused", 100, [](int) { return int(state::spendCoins(-1)); }, 0,
         100},
        {"a spend from a negative balance", -5, [](int) { return int(state::spendCoins(0)); }, 0,
         -5},
        {"a fine takes what is there", 40, [](int) { return state::fine(keys::coins, 100); }, 40,
         0},
        {"a fine of a negative balance takes nothing", -5,
         [](int) { return state::fine(keys::coins, 100); }, 0, -5},
        {"the lowest balance plus a credit", INT_MIN, [](int) { return state::creditCoins(1); },
         INT_MIN + 1, INT_MIN + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        keys::coins.set(c.balance);
        EXPECT_EQ(c.change(c.balance), c.returned);
        EXPECT_EQ(keys::coins.get(), c.after);
    }
}

}  // namespace
