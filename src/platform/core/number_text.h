#pragma once
// Numbers in messages and texts: the shortest text that reads back as the same number, written
// out in full unless the exponent form is shorter (10 gives "10", 2.5 gives "2.5", 1e6 "1e+06").
// Not std::to_chars: the libc++ of the web build has it for integers only.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace engine {

inline std::string shortestNumberText(double value) {
    char text[40];
    int digits = 1;
    for (; digits < 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (std::strtod(text, nullptr) == value) break;
    }
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (std::strchr(text, 'e') && std::isfinite(value) && std::fabs(value) >= 1.0) {
        // %g turns to the exponent form once the integer part has more digits than asked for.
        const int whole = int(std::floor(std::log10(std::fabs(value)))) + 1;
        char full[40];
        if (whole <= 17) {
            std::snprintf(full, sizeof full, "%.*g", whole > digits ? whole : digits, value);
            if (std::strlen(full) <= std::strlen(text)) return full;
        }
    }
    return text;
}

}  // namespace engine
