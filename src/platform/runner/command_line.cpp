/*
 * Turns option text into numbers through the standard library's converters, for the option tables'
 * read functions. One shared helper makes a number followed by other text fail.
 */
#include "platform/runner/command_line.h"

#include <stdexcept>

namespace engine {
namespace {

template <class T, class Convert>
bool whole(const std::string& text, T& out, Convert convert) {
    try {
        size_t used = 0;
        out = convert(text, &used);
        // "12abc" converts to 12 with 2 characters used out of 7, so it is refused.
        return used == text.size();
    } catch (const std::exception&) {
        // Empty, non-numeric or overflowing text throws, leaving `out` unchanged.
        return false;
    }
}

}  // namespace

bool readWhole(const std::string& text, long& out) {
    return whole(text, out, [](const std::string& t, size_t* used) { return std::stol(t, used); });
}

bool readUnsigned(const std::string& text, uint64_t& out) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    return whole(text, out,
                 [](const std::string& t, size_t* used) { return uint64_t(std::stoull(t, used)); });
}

bool readReal(const std::string& text, double& out) {
    return whole(text, out, [](const std::string& t, size_t* used) { return std::stod(t, used); });
}

}  // namespace engine
