#include "autoplay/hud.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "autoplay/screen.h"

namespace autoplay {

namespace {

bool readWhole(const std::string& text, size_t from, size_t to, int& out) {
    if (from >= to) return false;
    long long v = 0;
    for (size_t i = from; i < to; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        v = std::min<long long>(v * 10 + (text[i] - '0'), INT_MAX);
    }
    out = static_cast<int>(v);
    return true;
}

}  // namespace

bool readPair(const std::string& text, int& first, int& second) {
    const size_t slash = text.find('/');
    if (slash == std::string::npos) return false;
    int a = 0, b = 0;
    if (!readWhole(text, 0, slash, a) || !readWhole(text, slash + 1, text.size(), b)) return false;
    first = a;
    second = b;
    return true;
}

int readClock(const std::string& text) {
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos) return -1;
    size_t from = colon;
    while (from > 0 && std::isdigit(static_cast<unsigned char>(text[from - 1]))) --from;
    int minutes = 0, seconds = 0;
    if (!readWhole(text, from, colon, minutes) ||
        !readWhole(text, colon + 1, text.size(), seconds) || seconds >= 60 || minutes > 999)
        return -1;
    return minutes * 60 + seconds;
}

Hud readHud(const Screen& s) {
    Hud h;
    // The mission line while a bomb ticks: the goal, then its clock.
    if (const std::string line = s.textStarting("DEFUSE THE BOMB"); !line.empty())
        h.bombSeconds = readClock(line);
    const std::string level = s.textStarting("LEVEL ");
    if (level.size() > 6) h.level = lastNumber(level);
    h.coins = s.balance();
    // The health bar: the filled picture beside the label "HP".
    for (const ShownText& t : s.texts) {
        if (t.text != "HP") continue;
        for (const ShownImage& img : s.images)
            if (img.parent == t.parent && img.name != t.name) h.health = img.fill;
    }
    // The counters: "spare/in the magazine" for the gun, and the one drawn with a grenade's
    // picture for the grenades.
    for (const ShownText& t : s.texts) {
        int a = 0, b = 0;
        if (!readPair(t.text, a, b)) continue;
        const bool withIcon = std::any_of(s.images.begin(), s.images.end(),
                                          [&](const ShownImage& i) { return i.parent == t.name; });
        if (withIcon || h.magazine >= 0) {
            if (h.grenades < 0)
                h.grenades = static_cast<int>(std::min<long long>(1LL * a + b, INT_MAX));
        } else {
            h.spare = a;
            h.magazine = b;
        }
    }
    // The red edges of a hit: a reddish band along one side of the screen.
    glm::vec2 from(0.0f);
    for (const ShownImage& img : s.images) {
        if (!(img.color.r > img.color.g + 0.3f && img.color.a > 0.02f)) continue;
        const ScreenRect& r = img.rect;
        const glm::vec2 size = r.size();
        const bool across = size.x >= s.size.x * 0.9f && size.y < s.size.y * 0.4f;
        const bool along = size.y >= s.size.y * 0.9f && size.x < s.size.x * 0.4f;
        if (across || along) h.hit = true;
        if (across) {
            if (r.max.y >= s.size.y - 2.0f)
                from.y += 1.0f;  // along the top: ahead
            else if (r.min.y <= 2.0f)
                from.y -= 1.0f;  // the bottom: behind
        } else if (along) {
            if (r.min.x <= 2.0f)
                from.x -= 1.0f;
            else if (r.max.x >= s.size.x - 2.0f)
                from.x += 1.0f;
        }
    }
    if (from != glm::vec2(0.0f)) h.hitFrom = from;
    h.shown = h.health >= 0.0f || h.magazine >= 0;
    return h;
}

}  // namespace autoplay
