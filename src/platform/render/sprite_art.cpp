// The stock sprites' drawings. Each works in the unit square of its rectangle, u to the right and
// v up from the lower left; lengths are fractions of the rectangle's height. Sections: the pen,
// icons, pictures, the name table.
#include "platform/render/sprite_art.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "platform/ui/sprite.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265f;

// ---------------------------------------------------------------- the pen

struct ArtPen {
    ImDrawList* dl;
    ImVec2 origin;  // top left, screen pixels
    // Size of the drawing area in pixels: for an icon the centred square, not the whole rectangle.
    float w, h;
    Color tint;
    float alpha;

    // Flips v, since screen y grows downward. With origin (100, 50), w 200 and h 100, at(0.25,
    // 0.75) gives x 150 and y 75.
    ImVec2 at(float u, float v) const { return {origin.x + u * w, origin.y + (1.0f - v) * h}; }
    // Scales by the height on both axes, so circles stay round on a wide rectangle. A u offset
    // that has to match such a length needs the factor h / w.
    float len(float d) const { return d * h; }
    // Multiplies the drawing's colour by the tint, and its alpha by the fade as well: 0.5 in all
    // three gives 0.125. The clamp keeps a tint above 1 within the range before packing.
    ImU32 col(const Color& c) const {
        return ImGui::ColorConvertFloat4ToU32(ImVec4(
            std::clamp(c.r * tint.r, 0.0f, 1.0f), std::clamp(c.g * tint.g, 0.0f, 1.0f),
            std::clamp(c.b * tint.b, 0.0f, 1.0f), std::clamp(c.a * tint.a * alpha, 0.0f, 1.0f)));
    }

    void rect(float u0, float v0, float u1, float v1, const Color& c, float rounding = 0.0f) const {
        // The corners swap their v values because Dear ImGui wants the upper left and lower right,
        // while callers give the lower left and upper right.
        dl->AddRectFilled(at(u0, v1), at(u1, v0), col(c), len(rounding));
    }
    void gradient(float u0, float v0, float u1, float v1, const Color& bottom,
                  const Color& top) const {
        // Colours go in the order upper left, upper right, lower right, lower left, so equal pairs
        // make the blend purely vertical.
        dl->AddRectFilledMultiColor(at(u0, v1), at(u1, v0), col(top), col(top), col(bottom),
                                    col(bottom));
    }
    void circle(float u, float v, float r, const Color& c) const {
        dl->AddCircleFilled(at(u, v), len(r), col(c), 48);
    }
    void ring(float u, float v, float r, const Color& c, float thickness) const {
        // The stroke is centred on r: radius 0.32 with thickness 0.035 covers about 0.30 to 0.34.
        dl->AddCircle(at(u, v), len(r), col(c), 48, len(thickness));
    }
    void line(float u0, float v0, float u1, float v1, const Color& c, float thickness) const {
        dl->AddLine(at(u0, v0), at(u1, v1), col(c), len(thickness));
    }
    void triangle(float u0, float v0, float u1, float v1, float u2, float v2,
                  const Color& c) const {
        dl->AddTriangleFilled(at(u0, v0), at(u1, v1), at(u2, v2), col(c));
    }
    // A convex polygon, in either winding (Dear ImGui's smoothing wants clockwise on the screen).
    void polygon(std::initializer_list<ImVec2> uv, const Color& c) const {
        // The explicit vector picks the other overload; passing uv on as it is would call this one
        // again without end.
        polygon(std::vector<ImVec2>(uv), c);
    }
    void polygon(std::vector<ImVec2> uv, const Color& c) const {
        std::vector<ImVec2> p;
        for (const ImVec2& q : uv) p.push_back(at(q.x, q.y));
        float area = 0.0f;
        for (size_t i = 0; i < p.size(); ++i) {
            const ImVec2 &a = p[i], &b = p[(i + 1) % p.size()];
            // Shoelace sum, twice the signed area. With y growing downward it is positive for
            // clockwise points: (0,0), (10,0), (10,10) gives 100.
            area += a.x * b.y - b.x * a.y;
        }
        if (area < 0.0f) std::reverse(p.begin(), p.end());
        dl->AddConvexPolyFilled(p.data(), int(p.size()), col(c));
    }
    // An arc between two angles measured on the screen (0 to the right, growing clockwise).
    void arc(float u, float v, float r, float from, float to, const Color& c,
             float thickness) const {
        // Adds points to the draw list's current path; PathStroke then draws the path and clears
        // it, so the two calls belong together. Flags of 0 leave the arc open.
        dl->PathArcTo(at(u, v), len(r), from, to, 32);
        dl->PathStroke(col(c), 0, len(thickness));
    }
    // The upper half of a disc standing on v.
    void dome(float u, float v, float r, const Color& c) const {
        // From pi to 2 pi the angle runs from the left over the top to the right, and the fill
        // closes the shape along its flat base.
        dl->PathArcTo(at(u, v), len(r), kPi, 2.0f * kPi, 32);
        dl->PathFillConvex(col(c));
    }
    // A star is concave, which the convex fill can't take, so it is drawn as a pentagon through
    // the five inner corners plus one triangle per tip.
    void star(float u, float v, float outer, float inner, const Color& c) const {
        std::vector<ImVec2> tips, dents;
        for (int k = 0; k < 5; ++k) {
            // Tips start straight up and follow every 72 degrees; each inner corner lies 36
            // degrees after its tip.
            const float a = kPi / 2 + float(k) * 2.0f * kPi / 5.0f;
            const float b = a + kPi / 5.0f;
            // The h / w factor turns a length in heights into a u offset: on a 200 by 100
            // rectangle an offset of 0.2 heights is 20 pixels, or 0.1 in u.
            tips.push_back({u + std::cos(a) * outer * h / w, v + std::sin(a) * outer});
            dents.push_back({u + std::cos(b) * inner * h / w, v + std::sin(b) * inner});
        }
        polygon(dents, c);
        for (int k = 0; k < 5; ++k) {
            // Tip k sits between inner corners k - 1 and k; adding 4 before the modulo makes tip 0
            // use corner 4 without a negative index.
            const ImVec2 &left = dents[(k + 4) % 5], &tip = tips[k], &right = dents[k];
            triangle(left.x, left.y, tip.x, tip.y, right.x, right.y, c);
        }
    }
};

// The switch icons use white for on, and grey with a red stroke or cross for off.
const Color kWhite{0.96f, 0.96f, 0.96f, 1};
const Color kGrey{0.58f, 0.6f, 0.64f, 1};
const Color kRed{0.95f, 0.27f, 0.22f, 1};

// ---------------------------------------------------------------- icons

void coin(const ArtPen& p) {
    // Painted from the largest disc to the smallest, so what shows of this one is a rim 0.06 wide.
    p.circle(0.5f, 0.5f, 0.46f, {0.70f, 0.48f, 0.06f, 1});
    p.circle(0.5f, 0.5f, 0.40f, {1.0f, 0.80f, 0.22f, 1});
    p.ring(0.5f, 0.5f, 0.32f, {0.86f, 0.60f, 0.10f, 1}, 0.035f);
    // The star reaches 0.2 above its centre but about 0.16 below it, so a centre at 0.49 brings it
    // nearer the coin's middle.
    p.star(0.5f, 0.49f, 0.2f, 0.085f, {0.84f, 0.56f, 0.06f, 1});
    p.circle(0.36f, 0.66f, 0.06f, {1.0f, 1.0f, 0.85f, 0.55f});
}

void note(const ArtPen& p, const Color& c) {
    p.circle(0.31f, 0.27f, 0.115f, c);
    p.circle(0.69f, 0.35f, 0.115f, c);
    p.rect(0.38f, 0.27f, 0.44f, 0.83f, c);
    p.rect(0.76f, 0.35f, 0.82f, 0.90f, c);
    // The slanted beam covers the tops of both stems, which end inside it.
    p.polygon({{0.38f, 0.73f}, {0.82f, 0.81f}, {0.82f, 0.93f}, {0.38f, 0.85f}}, c);
}
void musicOn(const ArtPen& p) {
    note(p, kWhite);
}
void musicOff(const ArtPen& p) {
    note(p, kGrey);
    p.line(0.12f, 0.88f, 0.88f, 0.12f, kRed, 0.09f);
}

void speaker(const ArtPen& p, const Color& c) {
    p.rect(0.10f, 0.37f, 0.28f, 0.63f, c);
    // The cone's narrow side matches the box's right edge, from 0.37 to 0.63, so the two join
    // without a step.
    p.polygon({{0.28f, 0.37f}, {0.50f, 0.15f}, {0.50f, 0.85f}, {0.28f, 0.63f}}, c);
}
void soundOn(const ArtPen& p) {
    speaker(p, kWhite);
    // Both waves share a centre on the cone's wide edge and span 45 degrees to either side of
    // rightward.
    p.arc(0.50f, 0.5f, 0.17f, -kPi / 4, kPi / 4, kWhite, 0.065f);
    p.arc(0.50f, 0.5f, 0.32f, -kPi / 4, kPi / 4, kWhite, 0.065f);
}
void soundOff(const ArtPen& p) {
    speaker(p, kGrey);
    p.line(0.60f, 0.35f, 0.90f, 0.65f, kRed, 0.085f);
    p.line(0.60f, 0.65f, 0.90f, 0.35f, kRed, 0.085f);
}

void gear(const ArtPen& p) {
    const Color c{0.86f, 0.89f, 0.93f, 1};
    for (int k = 0; k < 8; ++k) {
        const float a = float(k) * kPi / 4;
        const float dx = std::cos(a), dy = std::sin(a);
        // Turns tooth coordinates into the unit square: r runs outward along the tooth, side runs
        // across it. The same scale is used for u and v, so the teeth keep their shape on a square
        // area only.
        auto pt = [&](float r, float side) {
            return ImVec2{0.5f + dx * r - dy * side, 0.5f + dy * r + dx * side};
        };
        p.polygon({pt(0.24f, -0.08f), pt(0.45f, -0.06f), pt(0.45f, 0.06f), pt(0.24f, 0.08f)}, c);
    }
    // The stroke covers radii 0.18 to 0.31, which hides the inner ends of the teeth at 0.24 and
    // leaves the hole in the middle.
    p.ring(0.5f, 0.5f, 0.245f, c, 0.13f);
}

void lock(const ArtPen& p) {
    p.arc(0.5f, 0.56f, 0.19f, kPi, 2 * kPi, {0.80f, 0.82f, 0.86f, 1}, 0.08f);
    // The two legs continue the arc's ends: they are centred at 0.31 and 0.69, that is 0.5 minus
    // and plus the radius 0.19, and are as wide as its stroke. The body is painted later and
    // covers their lower ends.
    p.rect(0.27f, 0.50f, 0.35f, 0.58f, {0.80f, 0.82f, 0.86f, 1});
    p.rect(0.65f, 0.50f, 0.73f, 0.58f, {0.80f, 0.82f, 0.86f, 1});
    p.rect(0.18f, 0.08f, 0.82f, 0.54f, {0.96f, 0.74f, 0.22f, 1}, 0.06f);
    p.circle(0.5f, 0.36f, 0.065f, {0.35f, 0.22f, 0.05f, 1});
    p.rect(0.475f, 0.18f, 0.525f, 0.36f, {0.35f, 0.22f, 0.05f, 1});
}

void check(const ArtPen& p) {
    const ImVec2 points[] = {p.at(0.16f, 0.52f), p.at(0.41f, 0.27f), p.at(0.86f, 0.76f)};
    // One open polyline rather than two lines, so the strokes join at the corner.
    p.dl->AddPolyline(points, 3, p.col({0.36f, 0.90f, 0.45f, 1}), 0, p.len(0.13f));
}

void play(const ArtPen& p) {
    p.triangle(0.30f, 0.16f, 0.30f, 0.84f, 0.84f, 0.5f, kWhite);
}

void close(const ArtPen& p) {
    p.line(0.22f, 0.22f, 0.78f, 0.78f, kWhite, 0.12f);
    p.line(0.22f, 0.78f, 0.78f, 0.22f, kWhite, 0.12f);
}

void power(const ArtPen& p) {
    // Leaves a gap of 1.3 radians, about 74 degrees, centred straight up, where the upright bar
    // passes.
    p.arc(0.5f, 0.45f, 0.31f, -kPi / 2 + 0.65f, 1.5f * kPi - 0.65f, kWhite, 0.1f);
    p.line(0.5f, 0.47f, 0.5f, 0.88f, kWhite, 0.1f);
}

void modeLevel(const ArtPen& p) {
    const Color c{1.0f, 0.84f, 0.30f, 1};
    p.ring(0.5f, 0.5f, 0.31f, c, 0.07f);
    // Each tick runs from 0.20 to 0.46 from the centre and so crosses the ring at 0.31.
    p.line(0.5f, 0.04f, 0.5f, 0.30f, c, 0.07f);
    p.line(0.5f, 0.70f, 0.5f, 0.96f, c, 0.07f);
    p.line(0.04f, 0.5f, 0.30f, 0.5f, c, 0.07f);
    p.line(0.70f, 0.5f, 0.96f, 0.5f, c, 0.07f);
    p.circle(0.5f, 0.5f, 0.06f, kRed);
}

void modeHostage(const ArtPen& p) {
    p.ring(0.5f, 0.5f, 0.45f, {0.40f, 0.90f, 0.50f, 1}, 0.055f);
    p.circle(0.5f, 0.66f, 0.13f, kWhite);
    // The lower corners lie about 0.39 from the centre, inside the ring's inner edge at about
    // 0.42.
    p.rect(0.29f, 0.17f, 0.71f, 0.50f, kWhite, 0.13f);
}

void modeBomb(const ArtPen& p) {
    // The lighter disc underneath shows as a rim 0.03 wide, which keeps the dark ball visible on a
    // dark background.
    p.circle(0.45f, 0.42f, 0.33f, {0.85f, 0.86f, 0.9f, 1});
    p.circle(0.45f, 0.42f, 0.30f, {0.14f, 0.14f, 0.17f, 1});
    p.circle(0.35f, 0.53f, 0.06f, {0.50f, 0.50f, 0.56f, 1});
    p.rect(0.53f, 0.64f, 0.69f, 0.76f, {0.55f, 0.56f, 0.6f, 1});
    // The curve starts at the top of the cap and ends next to the centre of the two spark discs,
    // which are painted after it and hide its end.
    p.dl->AddBezierCubic(p.at(0.61f, 0.76f), p.at(0.62f, 0.88f), p.at(0.74f, 0.80f),
                         p.at(0.80f, 0.90f), p.col({0.75f, 0.55f, 0.3f, 1}), p.len(0.04f), 16);
    p.circle(0.81f, 0.91f, 0.075f, {1.0f, 0.55f, 0.15f, 1});
    p.circle(0.81f, 0.91f, 0.035f, {1.0f, 0.95f, 0.5f, 1});
}

void modeZombies(const ArtPen& p) {
    const Color bone{0.72f, 0.92f, 0.62f, 1}, dark{0.08f, 0.14f, 0.08f, 1};
    p.circle(0.5f, 0.58f, 0.31f, bone);
    // Overlaps the lower part of the round skull in the same colour, so the two read as one shape.
    p.rect(0.32f, 0.14f, 0.68f, 0.42f, bone, 0.06f);
    p.circle(0.385f, 0.55f, 0.085f, dark);
    p.circle(0.615f, 0.55f, 0.085f, dark);
    p.triangle(0.5f, 0.45f, 0.455f, 0.36f, 0.545f, 0.36f, dark);
    for (float u : {0.41f, 0.5f, 0.59f}) p.line(u, 0.16f, u, 0.30f, dark, 0.025f);
}

// ---------------------------------------------------------------- pictures

void mountains(const ArtPen& p, float base, std::initializer_list<ImVec4> peaks, const Color& c) {
    // Each peak packs its centre u in x, its top in y and half its width in z; the fourth value is
    // not used. With base 0.27, {0.02, 0.43, 0.12, 0} spans u from -0.10 to 0.14 and rises to
    // 0.43.
    for (const ImVec4& k : peaks) p.triangle(k.x - k.z, base, k.x, k.y, k.x + k.z, base, c);
}

void menuBackground(const ArtPen& p) {
    p.gradient(0, 0.28f, 1, 1, {0.17f, 0.27f, 0.33f, 1}, {0.03f, 0.05f, 0.10f, 1});
    // The first entry names its type so that the list's element type can be deduced; the others
    // may then be bare braces.
    for (const ImVec2 s : {ImVec2{0.08f, 0.9f},
                           {0.21f, 0.78f},
                           {0.33f, 0.93f},
                           {0.47f, 0.84f},
                           {0.58f, 0.95f},
                           {0.66f, 0.8f},
                           {0.83f, 0.9f},
                           {0.93f, 0.76f},
                           {0.14f, 0.66f},
                           {0.4f, 0.7f}})
        p.circle(s.x, s.y, 0.004f, {1, 1, 1, 0.5f});
    // A faint, wider disc first, as a glow round the bright one painted over it.
    p.circle(0.8f, 0.8f, 0.11f, {0.75f, 0.85f, 1.0f, 0.06f});
    p.circle(0.8f, 0.8f, 0.065f, {0.93f, 0.95f, 1.0f, 0.9f});
    p.circle(0.785f, 0.81f, 0.012f, {0.78f, 0.8f, 0.86f, 1});
    p.circle(0.81f, 0.785f, 0.009f, {0.78f, 0.8f, 0.86f, 1});
    // Two nearly transparent beams that widen upward. They come before the hills, which therefore
    // stand in front of them.
    p.polygon({{0.18f, 0.2f}, {0.21f, 0.2f}, {0.40f, 1.0f}, {0.30f, 1.0f}},
              {0.70f, 0.85f, 1.0f, 0.05f});
    p.polygon({{0.84f, 0.2f}, {0.87f, 0.2f}, {0.72f, 1.0f}, {0.62f, 1.0f}},
              {0.70f, 0.85f, 1.0f, 0.04f});
    mountains(p, 0.27f,
              {{0.02f, 0.43f, 0.12f, 0},
               {0.17f, 0.50f, 0.14f, 0},
               {0.33f, 0.41f, 0.1f, 0},
               {0.47f, 0.52f, 0.15f, 0},
               {0.63f, 0.44f, 0.11f, 0},
               {0.79f, 0.49f, 0.14f, 0},
               {0.95f, 0.42f, 0.12f, 0}},
              {0.09f, 0.14f, 0.19f, 1});
    // The nearer range is painted second, lower and darker, over the far one.
    mountains(p, 0.17f,
              {{0.08f, 0.31f, 0.16f, 0},
               {0.3f, 0.27f, 0.14f, 0},
               {0.52f, 0.33f, 0.18f, 0},
               {0.76f, 0.28f, 0.15f, 0},
               {0.97f, 0.32f, 0.16f, 0}},
              {0.05f, 0.08f, 0.11f, 1});
    p.gradient(0, 0, 1, 0.18f, {0.03f, 0.04f, 0.05f, 1}, {0.05f, 0.08f, 0.11f, 1});
}

void mapDust(const ArtPen& p) {
    p.gradient(0, 0.3f, 1, 1, {0.98f, 0.80f, 0.52f, 1}, {0.52f, 0.70f, 0.90f, 1});
    p.circle(0.78f, 0.75f, 0.12f, {1.0f, 0.95f, 0.72f, 1});
    // The dunes are the tops of huge circles centred below the picture: -0.58 + 1.0 puts this
    // crest at 0.42, and the next one at 0.32.
    p.circle(0.2f, -0.58f, 1.0f, {0.88f, 0.70f, 0.42f, 1});
    p.circle(0.8f, -0.88f, 1.2f, {0.80f, 0.60f, 0.34f, 1});
    // Here the four values are left, bottom, right and top.
    for (const ImVec4 house : {ImVec4{0.10f, 0.16f, 0.24f, 0.36f},
                               {0.25f, 0.16f, 0.34f, 0.29f},
                               {0.60f, 0.12f, 0.70f, 0.30f},
                               {0.72f, 0.12f, 0.78f, 0.24f}}) {
        p.rect(house.x, house.y, house.z, house.w, {0.70f, 0.50f, 0.30f, 1});
        // The door is centred on the house: for the first one mid is 0.17, so the door spans 0.155
        // to 0.185.
        const float mid = (house.x + house.z) / 2;
        p.rect(mid - 0.015f, house.y, mid + 0.015f, house.y + 0.08f, {0.30f, 0.20f, 0.12f, 1});
    }
    // Painted last, so the strip covers the feet of the two houses that start at 0.12.
    p.rect(0, 0, 1, 0.13f, {0.74f, 0.55f, 0.30f, 1});
}

void mapBuilding(const ArtPen& p) {
    p.gradient(0, 0, 1, 1, {0.96f, 0.56f, 0.35f, 1}, {0.24f, 0.20f, 0.42f, 1});
    struct Tower {
        float u0, u1, top;
    };
    const Tower towers[] = {{0.02f, 0.14f, 0.55f}, {0.16f, 0.30f, 0.82f}, {0.32f, 0.42f, 0.62f},
                            {0.45f, 0.60f, 0.92f}, {0.62f, 0.72f, 0.58f}, {0.74f, 0.86f, 0.76f},
                            {0.88f, 0.99f, 0.5f}};
    // Counts windows across all towers and isn't reset, so the lit pattern shifts from tower to
    // tower yet is the same every frame. Of each five in a row the third and fifth are lit: 3 * 7
    // % 5 is 1 and 5 * 7 % 5 is 0, while the others give 2, 4 and 3.
    int n = 0;
    for (const Tower& t : towers) {
        p.rect(t.u0, 0, t.u1, t.top, {0.16f, 0.15f, 0.24f, 1});
        // The limits keep windows inside the wall: one is 0.045 high and 0.018 wide, so at least
        // about 0.015 stays free above it and 0.007 to its right.
        for (float v = 0.08f; v < t.top - 0.06f; v += 0.09f)
            for (float u = t.u0 + 0.02f; u < t.u1 - 0.025f; u += 0.035f)
                if ((++n * 7) % 5 < 2)
                    p.rect(u, v, u + 0.018f, v + 0.045f, {1.0f, 0.84f, 0.48f, 1});
    }
}

void mapJungle(const ArtPen& p) {
    p.gradient(0, 0, 1, 1, {0.38f, 0.58f, 0.38f, 1}, {0.62f, 0.82f, 0.78f, 1});
    // The rows start at or near the left edge and run on past the right one, so foliage fills the
    // picture to both sides.
    for (float u = -0.05f; u < 1.1f; u += 0.14f)
        p.rect(u - 0.012f, 0.1f, u + 0.012f, 0.5f, {0.30f, 0.20f, 0.12f, 1});
    // Uses the same steps as the trunks, so each crown sits on a trunk and hides its top.
    for (float u = -0.05f; u < 1.1f; u += 0.14f)
        p.circle(u, 0.55f, 0.17f, {0.14f, 0.36f, 0.18f, 1});
    for (float u = 0.02f; u < 1.1f; u += 0.12f) p.circle(u, 0.68f, 0.11f, {0.18f, 0.44f, 0.22f, 1});
    // The darkest row comes last and low down, as undergrowth in front of the trunks.
    for (float u = 0.0f; u < 1.1f; u += 0.16f) p.circle(u, 0.05f, 0.2f, {0.08f, 0.26f, 0.11f, 1});
}

void mapCity(const ArtPen& p) {
    p.gradient(0, 0.3f, 1, 1, {0.60f, 0.66f, 0.70f, 1}, {0.30f, 0.42f, 0.58f, 1});
    p.rect(0, 0, 1, 0.3f, {0.36f, 0.40f, 0.30f, 1});
    for (const float u : {0.22f, 0.50f}) {
        p.dome(u, 0.3f, 0.2f, {0.46f, 0.52f, 0.46f, 1});
        // The half width is a fraction of the picture's width, while the dome's radius is one of
        // its height, so their proportion changes with the picture's shape.
        p.rect(u - 0.04f, 0.3f, u + 0.04f, 0.42f, {0.18f, 0.20f, 0.18f, 1});
    }
    // The legs lean towards each other and end at 0.72, behind the cabin that starts at 0.70 and
    // is painted after them.
    p.line(0.76f, 0.3f, 0.79f, 0.72f, {0.25f, 0.24f, 0.22f, 1}, 0.02f);
    p.line(0.88f, 0.3f, 0.85f, 0.72f, {0.25f, 0.24f, 0.22f, 1}, 0.02f);
    p.rect(0.75f, 0.70f, 0.89f, 0.80f, {0.42f, 0.38f, 0.30f, 1});
    p.triangle(0.74f, 0.80f, 0.82f, 0.88f, 0.90f, 0.80f, {0.30f, 0.28f, 0.22f, 1});
    p.line(0.0f, 0.12f, 1.0f, 0.12f, {0.55f, 0.56f, 0.5f, 1}, 0.012f);
}

void mapSnow(const ArtPen& p) {
    p.gradient(0, 0.3f, 1, 1, {0.86f, 0.92f, 0.98f, 1}, {0.45f, 0.62f, 0.82f, 1});
    mountains(p, 0.3f, {{0.15f, 0.78f, 0.25f, 0}, {0.5f, 0.88f, 0.3f, 0}, {0.85f, 0.74f, 0.25f, 0}},
              {0.62f, 0.68f, 0.78f, 1});
    // These tips repeat the ones given to mountains() above and must change with them. The caps
    // fit inside the slopes: 0.15 below its tip the first mountain is 0.25 * 0.15 / 0.48, about
    // 0.078, wide to each side, against 0.06 for the cap.
    for (const ImVec2 peak : {ImVec2{0.15f, 0.78f}, {0.5f, 0.88f}, {0.85f, 0.74f}})
        p.triangle(peak.x - 0.06f, peak.y - 0.15f, peak.x, peak.y, peak.x + 0.06f, peak.y - 0.15f,
                   {0.97f, 0.98f, 1, 1});
    // Reaches just above the mountains' base at 0.3, so their bottom edge is hidden.
    p.rect(0, 0, 1, 0.32f, {0.93f, 0.95f, 0.98f, 1});
    for (const ImVec2 tree : {ImVec2{0.08f, 0.2f},
                              {0.2f, 0.28f},
                              {0.34f, 0.16f},
                              {0.66f, 0.22f},
                              {0.8f, 0.3f},
                              {0.92f, 0.14f}}) {
        p.rect(tree.x - 0.01f, tree.y - 0.08f, tree.x + 0.01f, tree.y, {0.35f, 0.25f, 0.18f, 1});
        for (int tier = 0; tier < 3; ++tier) {
            // Each tier starts 0.09 higher and is narrower: half widths 0.06, 0.048 and 0.036. As
            // a tier is 0.14 high, it overlaps the next by 0.05.
            const float base = tree.y + float(tier) * 0.09f, half = 0.06f - float(tier) * 0.012f;
            p.triangle(tree.x - half, base, tree.x, base + 0.14f, tree.x + half, base,
                       {0.12f, 0.32f, 0.22f, 1});
        }
        // The snow's tip at 0.32 above tree.y meets the top tier's, which is 2 * 0.09 + 0.14.
        p.triangle(tree.x - 0.02f, tree.y + 0.26f, tree.x, tree.y + 0.32f, tree.x + 0.02f,
                   tree.y + 0.26f, {1, 1, 1, 1});
    }
}

void promoSniper(const ArtPen& p) {
    p.gradient(0, 0, 1, 1, {0.10f, 0.13f, 0.24f, 1}, {0.02f, 0.03f, 0.08f, 1});
    // Unlike the houses of mapDust, the values here are left, right and top; the fourth is not
    // used.
    for (const ImVec4 b : {ImVec4{0.0f, 0.12f, 0.35f, 0},
                           {0.1f, 0.22f, 0.5f, 0},
                           {0.24f, 0.33f, 0.28f, 0},
                           {0.35f, 0.5f, 0.42f, 0},
                           {0.52f, 0.6f, 0.6f, 0},
                           {0.62f, 0.78f, 0.32f, 0},
                           {0.8f, 0.9f, 0.46f, 0},
                           {0.9f, 1.0f, 0.3f, 0}})
        p.rect(b.x, 0, b.y, b.z, {0.02f, 0.02f, 0.05f, 1});
    const Color red{0.95f, 0.16f, 0.12f, 1};
    p.ring(0.5f, 0.5f, 0.36f, red, 0.045f);
    p.line(0.5f, 0.02f, 0.5f, 0.98f, red, 0.02f);
    // The arm is 0.4 heights long on each side, turned into u by h / w, so it passes the ring's
    // radius of 0.36 by the same amount on any shape of picture.
    p.line(0.5f - 0.4f * p.h / p.w, 0.5f, 0.5f + 0.4f * p.h / p.w, 0.5f, red, 0.02f);
    p.circle(0.5f, 0.5f, 0.03f, red);
}

void promoRacer(const ArtPen& p) {
    p.gradient(0, 0.45f, 1, 1, {0.98f, 0.50f, 0.22f, 1}, {0.36f, 0.10f, 0.38f, 1});
    // The ground rectangle and this half disc both meet the horizon at 0.45.
    p.dome(0.5f, 0.45f, 0.2f, {1.0f, 0.82f, 0.35f, 1});
    p.rect(0, 0, 1, 0.45f, {0.18f, 0.12f, 0.22f, 1});
    // The road narrows from 0.84 of the width at the bottom to 0.06 at the horizon.
    p.polygon({{0.08f, 0.0f}, {0.92f, 0.0f}, {0.53f, 0.45f}, {0.47f, 0.45f}},
              {0.26f, 0.26f, 0.30f, 1});
    for (float v = 0.04f; v < 0.42f; v += 0.1f) {
        // Dashes get thinner towards the horizon: the half width is about 0.014 at v 0.04 and
        // about 0.007 at v 0.34, the last dash before the loop ends.
        const float half = 0.012f * (0.5f - v) / 0.5f + 0.003f;
        p.polygon({{0.5f - half, v},
                   {0.5f + half, v},
                   {0.5f + half * 0.8f, v + 0.05f},
                   {0.5f - half * 0.8f, v + 0.05f}},
                  {1.0f, 0.9f, 0.5f, 1});
    }
    // The wheels come before the body, which covers them from 0.09 up and leaves their lower part
    // showing.
    p.rect(0.38f, 0.05f, 0.45f, 0.12f, {0.05f, 0.05f, 0.05f, 1});
    p.rect(0.55f, 0.05f, 0.62f, 0.12f, {0.05f, 0.05f, 0.05f, 1});
    p.rect(0.37f, 0.09f, 0.63f, 0.25f, {0.88f, 0.12f, 0.12f, 1}, 0.03f);
    p.rect(0.42f, 0.19f, 0.58f, 0.24f, {0.15f, 0.18f, 0.25f, 1});
}

void promoZombie(const ArtPen& p) {
    p.gradient(0, 0, 1, 1, {0.16f, 0.30f, 0.20f, 1}, {0.04f, 0.10f, 0.07f, 1});
    p.circle(0.78f, 0.74f, 0.15f, {0.90f, 0.95f, 0.80f, 1});
    p.rect(0, 0, 1, 0.2f, {0.05f, 0.09f, 0.06f, 1});
    // The stones start at 0.14, below the ground's upper edge at 0.2, and are painted over it, so
    // they stand in it rather than on the skyline.
    for (const float u : {0.12f, 0.3f, 0.86f})
        p.rect(u - 0.04f, 0.14f, u + 0.04f, 0.34f, {0.36f, 0.40f, 0.36f, 1}, 0.04f);
    // One opaque colour for head, trunk and arms, so the overlapping parts merge into a single
    // silhouette.
    const Color body{0.06f, 0.12f, 0.07f, 1};
    p.circle(0.55f, 0.6f, 0.07f, body);
    p.rect(0.51f, 0.18f, 0.59f, 0.53f, body, 0.03f);
    p.line(0.55f, 0.48f, 0.72f, 0.5f, body, 0.035f);
    p.line(0.55f, 0.44f, 0.71f, 0.44f, body, 0.035f);
}

// ---------------------------------------------------------------- the name table

struct Art {
    std::string_view name;
    void (*draw)(const ArtPen&);
};

// Ties names to drawings. A new drawing needs an entry here and must also be known to
// findStockSprite(), or drawStockSprite() refuses the name. Helpers such as note() and mountains()
// take more arguments and don't belong in the table.
constexpr Art kArt[] = {
    {"coin", coin},
    {"music_on", musicOn},
    {"music_off", musicOff},
    {"sound_on", soundOn},
    {"sound_off", soundOff},
    {"gear", gear},
    {"lock", lock},
    {"check", check},
    {"play", play},
    {"close", close},
    {"power", power},
    {"mode_level", modeLevel},
    {"mode_hostage", modeHostage},
    {"mode_bomb", modeBomb},
    {"mode_zombies", modeZombies},
    {"menu_background", menuBackground},
    {"map_dust", mapDust},
    {"map_building", mapBuilding},
    {"map_jungle", mapJungle},
    {"map_city", mapCity},
    {"map_snow", mapSnow},
    {"promo_sniper", promoSniper},
    {"promo_racer", promoRacer},
    {"promo_zombie", promoZombie},
};

}  // namespace

// Returns false when the name lacks either a stock sprite or a drawing, and true once both are
// found, even if the rectangle is empty.
bool drawStockSprite(ImDrawList* dl, std::string_view name, const ImVec2& topLeft,
                     const ImVec2& bottomRight, const Color& tint, float alpha) {
    const StockSprite* sprite = findStockSprite(name);
    const Art* art = nullptr;
    for (const Art& a : kArt)
        if (a.name == name) art = &a;
    if (!sprite || !art) return false;
    float w = bottomRight.x - topLeft.x, h = bottomRight.y - topLeft.y;
    // Nothing to draw, but the name is known, so this is not reported as a failure. It also keeps
    // the division by w in the drawings away from zero.
    if (w <= 0.0f || h <= 0.0f) return true;
    ImVec2 origin = topLeft;
    // Icons get the largest centred square: a rectangle 120 by 60 at (10, 20) gives side 60 and
    // origin (40, 20). Other sprites stretch over the whole rectangle.
    if (sprite->fit == SpriteFit::Icon) {
        const float side = std::min(w, h);
        origin = {topLeft.x + (w - side) / 2, topLeft.y + (h - side) / 2};
        w = h = side;
    }
    // Pictures are cut to their rectangle: their hills and towers run past its edges.
    dl->PushClipRect(topLeft, bottomRight, true);
    art->draw(ArtPen{dl, origin, w, h, tint, alpha});
    // Undoes the push above; without it the sprite's clip rectangle would stay in force for
    // whatever is drawn next.
    dl->PopClipRect();
    return true;
}

}  // namespace engine
