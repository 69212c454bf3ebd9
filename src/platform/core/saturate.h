#pragma once
// Integer arithmetic on values that come from outside (saved data, scene files, a long play):
// sums that would leave the int range stop at its end instead of wrapping (signed overflow is
// undefined behaviour, and a wrapped balance or health would be saved as a large negative), and
// floats turned into ints land on the nearest int they can.
#include <cmath>
#include <limits>

namespace engine {

inline int saturatingAdd(int a, int b) {
    int sum;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

inline int saturatingSub(int a, int b) {
    int difference;
    if (!__builtin_sub_overflow(a, b, &difference)) return difference;
    return b < 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

// NaN reads as 0; values beyond the int range as its ends; the rest truncate towards zero, as a
// cast would.
inline int saturatingInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<int>::max();
    if (value <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

}  // namespace engine
