/*
 * Draws the ads' current state over the game. Each paint reads the screen state and the clock from
 * AdService, computes the layout for the screen size, and then draws either the full-screen ad or
 * the newest banner. The layout counts y upwards and the painter counts it downwards, so every
 * rectangle passes through Flip before it is drawn. Nothing is remembered between paints, and
 * input is handled in AdService.
 */
#include "platform/ads/ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ads/ad_service.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265f;

Color rgba(int r, int g, int b, int a) {
    return {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, float(a) / 255.0f};
}

// The ads lay out from the bottom left; the painter draws from the top left.
struct Flip {
    // The screen's height in pixels, the same height the layout was made for; with another one
    // everything would shift vertically.
    float height;
    glm::vec2 point(glm::vec2 p) const { return {p.x, height - p.y}; }
    // The upper edge is max.y in the layout, so the corners mix min and max. On a 720 high screen
    // a banner from y 650 to 720 becomes 0 to 70.
    glm::vec2 topLeft(const Rect& r) const { return point({r.min.x, r.max.y}); }
    glm::vec2 bottomRight(const Rect& r) const { return point({r.max.x, r.min.y}); }
};

void centredText(Painter& p, glm::vec2 centre, float size, const Color& colour,
                 const std::string& text) {
    // The painter places text by its top left corner, so half the measured size is taken off: a
    // 200 x 40 text centred on (640, 360) starts at (540, 340).
    const glm::vec2 extent = p.textSize(size, text);
    p.text({centre.x - extent.x / 2, centre.y - extent.y / 2}, size, colour, text);
}

// Works in painter coordinates, where a smaller y is higher up. Every measure is a multiple of
// `r`, so the emblem scales as a whole; the mountains reach 1.3 r to each side, the widest of the
// four. A name that matches no branch gets the crosshair.
void drawEmblem(Painter& p, const std::string& emblem, glm::vec2 c, float r, const Color& col) {
    if (emblem == "coin") {
        p.fillCircle(c, r, col, 48);
        p.strokeCircle(c, r * 0.78f, rgba(0, 0, 0, 90), 48, r * 0.08f);
        p.text({c.x - r * 0.3f, c.y - r * 0.62f}, r * 1.1f, rgba(120, 80, 0, 255), "$");
    } else if (emblem == "mountains") {
        p.fillTriangle({c.x - r * 1.3f, c.y + r * 0.8f}, {c.x - r * 0.3f, c.y - r * 0.9f},
                       {c.x + r * 0.7f, c.y + r * 0.8f}, col);
        p.fillTriangle({c.x - r * 0.1f, c.y + r * 0.8f}, {c.x + r * 0.6f, c.y - r * 0.4f},
                       {c.x + r * 1.3f, c.y + r * 0.8f}, col);
    } else if (emblem == "snowflake") {
        for (int i = 0; i < 3; ++i) {
            // Three full diameters at 90, 150 and 210 degrees make six arms, 60 degrees apart.
            const float a = kPi / 3 * float(i) + kPi / 2;
            p.line({c.x - std::cos(a) * r, c.y - std::sin(a) * r},
                   {c.x + std::cos(a) * r, c.y + std::sin(a) * r}, col, r * 0.12f);
        }
        p.fillCircle(c, r * 0.2f, col, 24);
    } else {  // crosshair
        p.strokeCircle(c, r * 0.8f, col, 48, r * 0.1f);
        p.strokeCircle(c, r * 0.35f, col, 32, r * 0.06f);
        p.line({c.x - r, c.y}, {c.x + r, c.y}, col, r * 0.07f);
        p.line({c.x, c.y - r}, {c.x, c.y + r}, col, r * 0.07f);
    }
}

void paintBanner(Painter& p, const HouseAd& ad, const AdScreenLayout& l, const Flip& f) {
    const float s = l.scale;
    const glm::vec2 tl = f.topLeft(l.banner), br = f.bottomRight(l.banner);
    p.fillRect(tl, br, ad.background);
    p.strokeRect(tl, br, ad.accent, 0.0f, 3.0f * s);
    const float h = br.y - tl.y;
    // At scale 1 the banner is 70 high: the emblem is centred 38.5 from the left with radius 22.4,
    // so even the mountains end at about 67.6, before the texts at 73.5.
    drawEmblem(p, emblemName(ad.emblem), {tl.x + h * 0.55f, tl.y + h * 0.5f}, h * 0.32f, ad.accent);
    p.text({tl.x + h * 1.05f, tl.y + h * 0.12f}, 20 * s, ad.accent, ad.title);
    p.text({tl.x + h * 1.05f, tl.y + h * 0.56f}, 16 * s, rgba(255, 255, 255, 255), ad.body);
    p.text({br.x - 34 * s, tl.y + 4 * s}, 14 * s, rgba(255, 255, 255, 160), "Ad");
}

void paintFullScreen(Painter& p, const FullScreenAd& ad, double now, glm::vec2 screen,
                     const AdScreenLayout& l, const Flip& f) {
    const float s = l.scale;
    const Color white = rgba(255, 255, 255, 255);
    // Without a house ad the card still appears, with default colours, the crosshair and no title
    // or body, so the countdown and buttons remain usable.
    const Color bg = ad.ad ? ad.ad->background : Color{0.1f, 0.1f, 0.12f, 1};
    const Color accent = ad.ad ? ad.ad->accent : Color{1, 1, 1, 1};
    // Alpha 1 covers the game completely, in the ad's background at half brightness.
    p.fillRect({0, 0}, screen, {bg.r * 0.5f, bg.g * 0.5f, bg.b * 0.5f, 1});
    const glm::vec2 ctl = f.topLeft(l.card), cbr = f.bottomRight(l.card);
    p.fillRect(ctl, cbr, bg, 18 * s);
    p.strokeRect(ctl, cbr, accent, 18 * s, 4 * s);
    const float cx = (ctl.x + cbr.x) / 2;
    drawEmblem(p, ad.ad ? emblemName(ad.ad->emblem) : "crosshair", {cx, ctl.y + 140 * s}, 80 * s,
               accent);
    if (ad.ad) {
        centredText(p, {cx, ctl.y + 290 * s}, 48 * s, accent, ad.ad->title);
        centredText(p, {cx, ctl.y + 360 * s}, 26 * s, white, ad.ad->body);
    }
    // The countdown: top left, and for videos a bar along the bottom of the card.
    p.text({24 * s, 28 * s}, 30 * s, white, ad.countdownText(now));
    if (ad.format != AdFormat::Interstitial) {
        // A 30 s video opened at 100 is 0.4 done at 112. The clamp keeps the bar inside its track,
        // and a length of 0 gives a full bar instead of a division by zero.
        const float done =
            ad.length > 0 ? float(std::clamp((now - ad.openedAt) / ad.length, 0.0, 1.0)) : 1.0f;
        const glm::vec2 a{ctl.x + 30 * s, cbr.y - 40 * s}, b{cbr.x - 30 * s, cbr.y - 28 * s};
        p.fillRect(a, b, rgba(255, 255, 255, 60), 6 * s);
        p.fillRect(a, {a.x + (b.x - a.x) * done, b.y}, accent, 6 * s);
    }
    if (ad.closable) {
        const glm::vec2 tl = f.topLeft(l.close), br = f.bottomRight(l.close);
        const glm::vec2 c{(tl.x + br.x) / 2, (tl.y + br.y) / 2};
        // The circle fits the button's square, while the pointer test uses the whole square,
        // corners included.
        const float r = (br.x - tl.x) / 2;
        p.fillCircle(c, r, rgba(0, 0, 0, 170), 40);
        p.strokeCircle(c, r, white, 40, 3 * s);
        p.line({c.x - r * 0.4f, c.y - r * 0.4f}, {c.x + r * 0.4f, c.y + r * 0.4f}, white, 6 * s);
        p.line({c.x - r * 0.4f, c.y + r * 0.4f}, {c.x + r * 0.4f, c.y - r * 0.4f}, white, 6 * s);
    }
    if (const std::string skip = ad.skipText(now); !skip.empty()) {
        const glm::vec2 tl = f.topLeft(l.skip), br = f.bottomRight(l.skip);
        // The same test that takePointer() applies, so the button looks bright exactly when a tap
        // counts. For a rewarded ad the text is the same before and after, and only the brightness
        // tells.
        const bool live = ad.skippable(now);
        p.fillRect(tl, br, rgba(0, 0, 0, live ? 190 : 110), 10 * s);
        p.strokeRect(tl, br, rgba(255, 255, 255, live ? 255 : 120), 10 * s, 2 * s);
        centredText(p, {(tl.x + br.x) / 2, (tl.y + br.y) / 2}, 26 * s,
                    rgba(255, 255, 255, live ? 255 : 150), skip);
    }
}

}  // namespace

void AdOverlay::paint(Painter& painter, glm::vec2 screen) const {
    const AdScreen& on = ads_.screen();
    // AdService::takePointer() calls the same function; given the same screen size, the buttons
    // are drawn where the taps are tested.
    const AdScreenLayout l = AdScreenLayout::forScreen(screen);
    const Flip f{screen.y};
    if (on.fullScreen) {
        paintFullScreen(painter, *on.fullScreen, ads_.now(), screen, l, f);
        return;
    }
    // Banners sit on top of the scene's UI, at the top; one at a time (the newest).
    if (!on.banners.empty() && on.banners.back().ad)
        paintBanner(painter, *on.banners.back().ad, l, f);
}

}  // namespace engine
