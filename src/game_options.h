#pragma once
// The game binary's command line: its options as one table (name, value, help, what it takes,
// the reader, what it goes with), the options that do not combine, and the usage printed from
// the table (game --help).
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>

#include <glm/glm.hpp>

#include "platform/runner/command_line.h"

// What the command line asked for; unset: the default (the usage names it).
struct Options {
    std::optional<std::string> scene;
    std::optional<std::string> sceneFile;
    std::optional<std::string> store;
    uint64_t seed = 1;
    std::optional<long> frames;
    double frameTime = 1.0 / 60.0;
    bool headless = false;
    std::optional<std::string> scenario;
    std::optional<std::string> screenshot;
    std::optional<glm::ivec2> size;
    std::string assets = "assets";
    bool autoplay = false;
    std::optional<long> levels;
    std::optional<std::string> shots;
    bool trace = false;
    std::optional<std::string> profile;
    std::optional<std::string> mode;
    std::optional<std::string> records;
    std::optional<std::string> record;
    bool help = false;
    bool scenarioHelp = false;
};

std::span<const engine::Option<Options>> gameOptions();
// Checked in this order, after what each option goes with.
std::span<const engine::Exclusion> gameExclusions();
void printUsage(std::ostream& out);
