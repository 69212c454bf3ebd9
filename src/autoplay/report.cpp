/*
 * Turns the figures of one level, or of a whole run, into a single line of text: a sentence for
 * people or JSON for tools. Each function builds its string from the record it is handed and keeps
 * nothing between calls, so the order of calls does not matter.
 */
#include "autoplay/report.h"

#include <cstdio>

#include <nlohmann/json.hpp>

namespace autoplay {

namespace {
// One alone takes the singular, so zero reads "0 kills".
std::string plural(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}
}  // namespace

std::string formatLevel(const LevelRecord& r) {
    char seconds[32];
    // Rounded to one decimal for reading, 83.46 as 83.5; levelJson passes the same figure on
    // unrounded.
    std::snprintf(seconds, sizeof seconds, "%.1f", r.seconds);
    return "autoplay: " + r.mode + " on " + r.map + " (" + r.scene + "), level " +
           std::to_string(r.level) + ": " + plural(r.kills, "kill", "kills") + ", " +
           std::to_string(r.coins) + " coins, " + std::to_string(r.health) + " health left, " +
           seconds + " game seconds, " + r.result;
}

std::string formatSummary(const Summary& s) {
    std::string modes;
    // The set holds a mode once and in alphabetical order, so this list does not tell the order of
    // play.
    for (const std::string& m : s.modes) modes += (modes.empty() ? "" : ", ") + m;
    std::string line = "autoplay: the run is over: " + plural(s.cleared, "level", "levels") +
                       " cleared, " + std::to_string(s.lost) + " lost";
    if (s.givenUp) line += ", " + std::to_string(s.givenUp) + " given up";
    if (s.unfinished) line += ", " + std::to_string(s.unfinished) + " unfinished";
    line += "; coins " + std::to_string(s.coinsEarned) + " earned (" +
            plural(s.kills, "kill", "kills") + ", " + plural(s.videos, "video", "videos") +
            " watched), " + std::to_string(s.coinsSpent) + " spent on " +
            plural(s.purchases, "weapon", "weapons") +
            "; mission modes played: " + (modes.empty() ? "none" : modes) + "; " +
            std::to_string(s.frames) + " frames";
    return line;
}

std::string levelJson(const LevelRecord& r) {
    // A list of pairs that each start with a string becomes a JSON object. Its keys come out
    // sorted, not as written here, so a reader must go by key.
    nlohmann::json j = {{"kind", "level"},      {"mode", r.mode},     {"map", r.map},
                        {"scene", r.scene},     {"level", r.level},   {"kills", r.kills},
                        {"coins", r.coins},     {"health", r.health}, {"damage", r.damage},
                        {"seconds", r.seconds}, {"result", r.result}, {"cause", r.cause}};
    return j.dump();
}

std::string summaryJson(const Summary& s) {
    // "kind" tells this line from a level's when both land in one stream.
    nlohmann::json j = {{"kind", "run"},
                        {"cleared", s.cleared},
                        {"lost", s.lost},
                        {"givenUp", s.givenUp},
                        {"kills", s.kills},
                        {"videos", s.videos},
                        {"coinsEarned", s.coinsEarned},
                        {"coinsSpent", s.coinsSpent},
                        {"purchases", s.purchases},
                        {"frames", s.frames},
                        {"fullScreenAds", s.fullScreenAds},
                        {"banners", s.banners},
                        {"seconds", s.seconds}};
    // Without an indent dump() writes no line breaks, which keeps the record to one line.
    return j.dump();
}

}  // namespace autoplay
