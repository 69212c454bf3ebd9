#pragma once
// A program's options as one table, as the scenario runner reads its commands: each row names an
// option, the word its value is given as (none for a switch), the help printed for it, what it
// takes (for the refusal of a bad value) and the function that reads it. The usage text is
// printed from the rows, a bad value is refused naming the option and what it takes, and the
// options given are remembered by name for the checks of what goes with what.
#include <array>
#include <cstdint>
#include <ostream>
#include <set>
#include <span>
#include <string>
#include <string_view>

namespace engine {

template <class Target>
struct Option {
    std::string_view name;   // "--seed"
    std::string_view value;  // the value's word in the usage ("N"); empty: a switch, no value
    // Printed beside the name; each '\n' goes on under the first line. Empty: left out of the
    // usage (an alias).
    std::string_view help;
    // What the value must be, in "--seed takes ..., not 'x'"; empty for a switch.
    std::string_view takes;
    // Stores the value (empty for a switch); false when it is not what the option takes.
    bool (*read)(Target&, const std::string& value) = nullptr;
    std::string_view needs = {};  // the option it goes with ("--autoplay"), if any
    bool ends = false;            // nothing after it is read (--help)
    // Added to the refusal of a bad value ("; a scene file is given ... with --scene-file").
    std::string_view hint = {};
};

// Options that do not combine with `with`, and why; the first given is the one refused.
struct Exclusion {
    std::string_view with;
    std::array<std::string_view, 4> options;
    std::string_view why;
};

// The options given, by name, in the order given.
struct GivenOptions {
    std::set<std::string, std::less<>> names;
    bool has(std::string_view name) const { return names.contains(name); }
};

// Reads argv[1..] into `out`; returns what is wrong with the first option that does not fit (an
// unknown option, a missing value, a bad value), empty when every one fits.
template <class Target>
std::string readCommandLine(std::span<const Option<Target>> table, int argc, char** argv,
                            Target& out, GivenOptions& given) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const Option<Target>* row = nullptr;
        for (const Option<Target>& o : table)
            if (o.name == arg) row = &o;
        if (!row) return "unknown option '" + arg + "'";
        std::string value;
        if (!row->value.empty()) {
            if (i + 1 >= argc) return arg + " needs a value";
            value = argv[++i];
        }
        if (!row->read(out, value))
            return arg + " takes " + std::string(row->takes) + ", not '" + value + "'" +
                   std::string(row->hint);
        given.names.insert(arg);
        if (row->ends) break;
    }
    return {};
}

// What does not go together: the first option given without the one it needs (in the table's
// order), then the first exclusion that applies (in their order). Empty when all is well.
template <class Target>
std::string checkCombinations(std::span<const Option<Target>> table,
                              std::span<const Exclusion> exclusions, const GivenOptions& given) {
    for (const Option<Target>& o : table)
        if (!o.needs.empty() && given.has(o.name) && !given.has(o.needs))
            return std::string(o.name) + " goes with " + std::string(o.needs);
    for (const Exclusion& e : exclusions) {
        if (!given.has(e.with)) continue;
        for (std::string_view option : e.options)
            if (!option.empty() && given.has(option))
                return std::string(option) + " does not combine with " + std::string(e.with) +
                       "; " + std::string(e.why);
    }
    return {};
}

// "  --seed N            help", the help's lines aligned in a column.
template <class Target>
void printUsage(std::ostream& out, std::span<const Option<Target>> table) {
    constexpr size_t kColumn = 18;  // the help starts two blanks after this
    for (const Option<Target>& o : table) {
        if (o.help.empty()) continue;
        std::string head(o.name);
        if (!o.value.empty()) head.append(" ").append(o.value);
        out << "  " << head << std::string(head.size() < kColumn ? kColumn - head.size() : 0, ' ')
            << "  ";
        for (char c : o.help) {
            out << c;
            if (c == '\n') out << std::string(kColumn + 4, ' ');
        }
        out << "\n";
    }
}

// Readers of option values: the whole text must be the number.
bool readWhole(const std::string& text, long& out);
// Digits only: "-1" would otherwise wrap round to the largest value.
bool readUnsigned(const std::string& text, uint64_t& out);
bool readReal(const std::string& text, double& out);

}  // namespace engine
