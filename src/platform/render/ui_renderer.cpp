/*
 * Draws the user interface of a frame with Dear ImGui: the canvases of the active scene, then a
 * screen overlay if there is one, then the developer readouts. Nothing is drawn until init has
 * succeeded. Layout supplies rectangles in canvas units with y up; Mapping turns them into screen
 * pixels, and the helpers draw images, text and rings from those. Scroll panels leave a clip
 * rectangle on the shared draw list while their descendants are drawn. Smoothed timings and the
 * set of sprites already warned about are kept from frame to frame.
 */
#include "platform/render/ui_renderer.h"

#include <glm/gtc/constants.hpp>

#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/render/draw_list_painter.h"
#include "platform/render/gl.h"
#include "platform/render/render_settings.h"
#include "platform/render/sprite_art.h"
#include "platform/scene/scene_loader.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/touch_controls.h"
#include "platform/ui/ui_pointer.h"

namespace engine {
namespace {

constexpr float kFontAtlasSize = 48.0f;  // text is drawn scaled from one large atlas
// Tried in this order; the first that exists and loads is used.
constexpr const char* kFonts[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                  "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                  "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
                                  "/usr/share/fonts/TTF/DejaVuSans.ttf"};

// The element's alpha multiplies the colour's own and is clamped first, so a fade that overshoots
// 1 cannot make a translucent colour more solid.
ImU32 colour(const Color& c, float alpha) {
    return ImGui::ColorConvertFloat4ToU32(
        ImVec4(c.r, c.g, c.b, c.a * std::clamp(alpha, 0.0f, 1.0f)));
}

// Converts from canvas space, with its origin at the bottom left, to ImGui's pixels, counted from
// the top left. With scale 2 and height 720, canvas point (10, 20) lands on pixel (20, 680).
struct Mapping {
    float scale;   // screen pixels per canvas unit
    float height;  // viewport height in pixels
    ImVec2 point(glm::vec2 p) const { return {p.x * scale, height - p.y * scale}; }
    // ImGui wants top-left and bottom-right; our rects grow upwards.
    ImVec2 topLeft(const Rect& r) const { return point({r.min.x, r.max.y}); }
    // Flipping y swaps the vertical extremes, hence the mix of one corner's x with the other's y.
    ImVec2 bottomRight(const Rect& r) const { return point({r.max.x, r.min.y}); }
};

// False when the image names a sprite that has no drawing (set from code: scene files are checked).
bool drawImage(ImDrawList* dl, const Mapping& m, const Rect& r, const Image& img, const Color& tint,
               float alpha) {
    const float fill = img.fillAmount();
    // An empty fill counts as drawn, so the caller does not report a missing sprite. The outline
    // is left out too.
    if (fill <= 0.0f) return true;
    const ImU32 col = colour(tint, alpha);
    Rect f = r;
    switch (img.fillMethod) {
        case FillMethod::Horizontal:
            // A rectangle from x 100 to 300 filled to 0.25 ends at 150.
            f.max.x = r.min.x + r.size().x * fill;
            break;
        case FillMethod::Vertical:
            // In canvas space y grows upwards, so the fill rises from the bottom edge.
            f.max.y = r.min.y + r.size().y * fill;
            break;
        case FillMethod::Radial: {
            if (!img.sprite.empty()) break;  // a sprite shows whole
            // The wedge starts at minus a quarter turn, which is twelve o'clock, and runs
            // clockwise because screen y points down: a fill of 0.25 ends at three o'clock. Its
            // radius is half the shorter side, so it stays inside the rectangle. Returning from
            // here means that a radial fill gets no outline.
            const ImVec2 c = m.point(r.center());
            const float radius = std::min(r.size().x, r.size().y) * 0.5f * m.scale;
            dl->PathLineTo(c);
            dl->PathArcTo(c, radius, -glm::pi<float>() / 2,
                          -glm::pi<float>() / 2 + 2 * glm::pi<float>() * fill, 32);
            dl->PathFillConvex(col);
            return true;
        }
    }
    bool drawn = true;
    if (!img.sprite.empty()) {
        // Filled part way, a sprite is cut rather than squeezed.
        dl->PushClipRect(m.topLeft(f), m.bottomRight(f), true);
        // The art is laid out in the full rectangle r while the clip covers only f, so its
        // proportions do not change with the fill. The clip is also intersected with the one in
        // force, which keeps a sprite inside its scroll panel.
        drawn = drawStockSprite(dl, img.sprite, m.topLeft(r), m.bottomRight(r), tint, alpha);
        dl->PopClipRect();
    } else {
        dl->AddRectFilled(m.topLeft(f), m.bottomRight(f), col, img.cornerRadius * m.scale);
    }
    // The frame follows the full rectangle, so a partly filled bar still shows its whole extent.
    if (img.outlineWidth > 0.0f && img.outlineColor.a > 0.0f) {
        const float width = img.outlineWidth * m.scale;
        // ImGui centres a stroke on its path. Moving the path in by half the width puts the outer
        // edge on the rectangle, and the corner radius shrinks to match: a 4 pixel stroke on a
        // radius of 10 is drawn 2 pixels in with a radius of 8.
        const ImVec2 inset(width / 2, width / 2);
        const ImVec2 tl = m.topLeft(r), br = m.bottomRight(r);
        dl->AddRect({tl.x + inset.x, tl.y + inset.y}, {br.x - inset.x, br.y - inset.y},
                    colour(img.outlineColor, alpha),
                    std::max(0.0f, img.cornerRadius * m.scale - width / 2), 0, width);
    }
    return drawn;
}

void drawText(ImDrawList* dl, ImFont* font, const Mapping& m, const Rect& r, const Text& t,
              const Color& tint, float alpha) {
    if (t.text.empty()) return;
    const float size = static_cast<float>(t.fontSize) * m.scale;
    // A wrap width of 0 turns wrapping off, so only line breaks in the text itself start a new
    // line.
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, t.text.c_str());
    const ImVec2 tl = m.topLeft(r), br = m.bottomRight(r);
    // The alignment is read as a cell of a three by three grid, row by row: the remainder picks
    // left, centre or right, the quotient top, middle or bottom. Value 5 gives 2 and 1, so right
    // and middle. The enum's order must keep to this.
    const int a = static_cast<int>(t.alignment);
    // Text wider than its box is not cut; centred, it spills equally on both sides. In a box from
    // 100 to 200, text 140 wide starts at 80.
    const float x = a % 3 == 0 ? tl.x : a % 3 == 1 ? (tl.x + br.x - extent.x) / 2 : br.x - extent.x;
    const float y = a / 3 == 0 ? tl.y : a / 3 == 1 ? (tl.y + br.y - extent.y) / 2 : br.y - extent.y;
    // A soft shadow keeps light text readable over bright 3D scenes.
    dl->AddText(font, size, ImVec2(x + size * 0.05f, y + size * 0.05f),
                colour({0, 0, 0, 0.6f}, alpha), t.text.c_str());
    dl->AddText(font, size, ImVec2(x, y), colour(tint, alpha), t.text.c_str());
}

// The light ring of a touch control with a dark edge on either side, so it stands out from a
// bright ground (snow, a sunlit wall) as well as a dark one.
void outlinedRing(ImDrawList* dl, ImVec2 c, float r, float alpha, float light) {
    // The strokes meet without overlapping: the light one, 3 wide, reaches 1.5 to either side of
    // r, and the dark ones, 2 wide and centred 2.5 away, begin right there.
    dl->AddCircle(c, r + 2.5f, colour({0, 0, 0, 0.5f}, alpha), 40, 2.0f);
    dl->AddCircle(c, r - 2.5f, colour({0, 0, 0, 0.35f}, alpha), 40, 2.0f);
    dl->AddCircle(c, r, colour({1, 1, 1, light}, alpha), 40, 3.0f);
}

// The button whose look an element takes: its own, when active.
const Button* buttonOn(const SceneObject& o) {
    const auto* b = o.getComponent<Button>();
    return b && b->isActiveAndEnabled() ? b : nullptr;
}

// The widget under the pointer, for hover and press looks: the first touch while it lasts, else
// the mouse.
const Component* pointedAt(Runtime& engine) {
    const Input& input = engine.input();
    glm::vec2 at = input.mousePosition();
    if (!input.touches().empty()) {
        // A finger just lifted points at nothing, so the highlight goes at once instead of falling
        // back to the mouse position.
        if (input.touches().front().phase == Touch::Phase::Ended) return nullptr;
        at = input.touches().front().position;
    }
    return subsystem<UiPointer>().targetAt(engine.world(), at);
}

}  // namespace

UiRenderer::UiRenderer() = default;

UiRenderer::~UiRenderer() {
    // A failed init has already destroyed its context, so there is nothing left to release here.
    // The backend shuts down first because it needs the context to still exist.
    if (!initialised_) return;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext();
}

bool UiRenderer::init() {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini next to the player's working directory
    // The condition assigns font_ as it tests it, so a file that fails to load leaves it null and
    // the loop goes on to the next path.
    for (const char* path : kFonts)
        if (std::filesystem::exists(path) &&
            (font_ = io.Fonts->AddFontFromFileTTF(path, kFontAtlasSize))) {
            fontName_ = path;
            break;
        }
    if (!font_) {
        ImFontConfig config;
        // The same size as for the font files, since the readouts scale from it.
        config.SizePixels = kFontAtlasSize;
        font_ = io.Fonts->AddFontDefault(&config);
        fontName_ = "Dear ImGui's own font";
        Log::info("no TrueType font found; drawing text with Dear ImGui's own font");
    }
    // On failure the context is destroyed here because initialised_ stays false, and the
    // destructor then does nothing.
    if (!ImGui_ImplOpenGL3_Init(glslVersion())) {
        Log::error("the UI renderer could not start");
        ImGui::DestroyContext();
        return false;
    }
    initialised_ = true;
    return true;
}

void UiRenderer::render(Runtime& engine, glm::ivec2 viewport, const FrameStats& stats) {
    if (!initialised_) return;
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(float(viewport.x), float(viewport.y));
    // ImGui expects a time step above zero, so a frame measured as 0 is raised to a tenth of a
    // millisecond. Unscaled time keeps it running while the game is slowed or paused.
    io.DeltaTime = std::max(1e-4f, engine.clock().unscaledDeltaTime());
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    // This list lies behind ImGui's windows, so the developer window shows on top of the canvases.
    ImDrawList* dl = ImGui::GetBackgroundDrawList();

    World& world = engine.world();
    Scene* scene = world.activeScene();
    // Without a scene the list is empty and the canvas loop is skipped, but the overlay and
    // readouts still draw.
    const std::vector<Canvas*> canvases =
        scene ? activeCanvases(*scene, false) : std::vector<Canvas*>();

    const glm::vec2 screen(viewport);
    const Component* over = canvases.empty() ? nullptr : pointedAt(engine);
    for (Canvas* canvas : canvases) {
        const Mapping m{canvas->scaleFactor(screen), screen.y};
        // Counts the clips pushed and not yet popped for this canvas, in step with clipOwners.
        // What is left is popped after the last element, so no clip leaks into the next canvas.
        int clips = 0;
        std::vector<const SceneObject*> clipOwners;
        // The clip handling relies on the layout listing a panel before its descendants, and those
        // before anything outside the panel.
        for (const UiElement& e : canvas->layout(screen)) {
            // Leave the clip of a scroll panel once we are past its children.
            while (!clipOwners.empty()) {
                // Climbs from the element's parent towards the root, looking for the innermost
                // panel. If it is not an ancestor, its clip goes and the next one out is tried.
                // With panel B inside panel A, an element of A that follows B's children pops B,
                // finds A and stops.
                const SceneObject* p = e.object->parent();
                while (p && p != clipOwners.back()) p = p->parent();
                if (p) break;
                dl->PopClipRect();
                clipOwners.pop_back();
                --clips;
            }
            if (e.alpha <= 0.0f) continue;
            const SceneObject& o = *e.object;
            // A button tints its own image, or its own text where it has no image.
            const Button* b = buttonOn(o);
            const bool pointerOver = b && over == b;
            const auto* img = o.getComponent<Image>();
            const bool hasImage = img && img->isActiveAndEnabled();
            // The order of the tests matters: an active image is drawn first, and only a failed
            // drawing reaches the set. Inserting there succeeds once for an object path and sprite
            // name, so the warning does not repeat every frame.
            if (hasImage &&
                !drawImage(dl, m, e.rect, *img, b ? b->tinted(img->color, pointerOver) : img->color,
                           e.alpha) &&
                missingSprites_.insert(o.path() + "\n" + img->sprite).second)
                Log::warning("no stock sprite \"" + img->sprite + "\" to draw on '" + o.path() +
                             "'");
            if (b) {
                const ButtonState state = b->state(pointerOver);
                const bool lit = state == ButtonState::Highlighted || state == ButtonState::Pressed;
                // Follows the image's rounded corners; without an image the edge is square.
                const float rounding = hasImage ? img->cornerRadius * m.scale : 0.0f;
                // A framed button brightens its own frame; any other gets a thin light edge.
                if (hasImage && img->outlineWidth > 0.0f) {
                    if (lit)
                        dl->AddRect(m.topLeft(e.rect), m.bottomRight(e.rect),
                                    colour({1, 1, 1, 0.9f}, e.alpha), rounding, 0,
                                    std::max(2.0f, img->outlineWidth * m.scale));
                } else {
                    dl->AddRect(m.topLeft(e.rect), m.bottomRight(e.rect),
                                colour({1, 1, 1, lit ? 0.85f : 0.35f}, e.alpha), rounding, 0, 2.0f);
                }
            }
            // The blocks from here on do not exclude one another: an object with several of these
            // components gets them drawn in this order, one over the other, with its text on top.
            if (const auto* t = o.getComponent<Toggle>(); t && t->isActiveAndEnabled()) {
                const ImVec2 tl = m.topLeft(e.rect), br = m.bottomRight(e.rect);
                const float w = br.x - tl.x, h = br.y - tl.y;
                // At 50 pixels high the limit is 80 wide: 100 wide makes a switch, 60 a tick box.
                if (w >= 1.6f * h) {
                    // A wide toggle is a switch: green with the knob to the right when on.
                    const float r = h / 2;
                    dl->AddRectFilled(tl, br,
                                      colour(t->isOn() ? Color{0.22f, 0.72f, 0.34f, 1}
                                                       : Color{0.28f, 0.30f, 0.35f, 1},
                                             e.alpha),
                                      r);
                    dl->AddRect(tl, br, colour({1, 1, 1, 0.6f}, e.alpha), r, 0, 2.0f);
                    // The knob shares its centre with the rounded end it rests in. A switch 100 by
                    // 40 has r = 20, so the knob sits 80 from the left when on and 20 when off.
                    const float x = t->isOn() ? br.x - r : tl.x + r;
                    dl->AddCircleFilled({x, tl.y + r}, r * 0.78f, colour({1, 1, 1, 1}, e.alpha),
                                        32);
                } else {
                    dl->AddRectFilled(tl, br, colour({0.1f, 0.12f, 0.16f, 0.9f}, e.alpha), 6.0f);
                    dl->AddRect(tl, br, colour({1, 1, 1, 0.8f}, e.alpha), 6.0f, 0, 2.0f);
                    if (t->isOn()) {
                        // The tick is two strokes that share their lowest point, placed as
                        // fractions of the box so that it scales along.
                        dl->AddLine({tl.x + w * 0.2f, tl.y + h * 0.55f},
                                    {tl.x + w * 0.42f, tl.y + h * 0.78f},
                                    colour({0.3f, 1, 0.4f, 1}, e.alpha), 4.0f);
                        dl->AddLine({tl.x + w * 0.42f, tl.y + h * 0.78f},
                                    {tl.x + w * 0.82f, tl.y + h * 0.25f},
                                    colour({0.3f, 1, 0.4f, 1}, e.alpha), 4.0f);
                    }
                }
            }
            if (const auto* s = o.getComponent<Slider>(); s && s->isActiveAndEnabled()) {
                const ImVec2 tl = m.topLeft(e.rect), br = m.bottomRight(e.rect);
                // The track takes 30% of the height, 12 pixels out of 40, but at least 4, so that
                // a low slider stays visible.
                const float midY = (tl.y + br.y) / 2, h = std::max(4.0f, (br.y - tl.y) * 0.3f);
                // The filled part ends at the knob's centre: at 0.25 on a track 200 pixels wide,
                // 50 from the left.
                const float x = tl.x + (br.x - tl.x) * s->normalizedValue();
                dl->AddRectFilled({tl.x, midY - h / 2}, {br.x, midY + h / 2},
                                  colour({0.2f, 0.22f, 0.28f, 0.9f}, e.alpha), h / 2);
                dl->AddRectFilled({tl.x, midY - h / 2}, {x, midY + h / 2},
                                  colour({0.95f, 0.7f, 0.15f, 1}, e.alpha), h / 2);
                // Half transparent when the slider cannot be operated.
                dl->AddCircleFilled({x, midY}, (br.y - tl.y) * 0.45f,
                                    colour({1, 1, 1, s->interactable ? 1.0f : 0.5f}, e.alpha));
            }
            if (const auto* j = o.getComponent<TouchJoystick>(); j && j->isActiveAndEnabled()) {
                const ImVec2 c = m.point(e.rect.center());
                // The size comes from the joystick's own radius; the element's rectangle only
                // gives the centre.
                const float r = j->radius * m.scale;
                dl->AddCircleFilled(c, r, colour({0, 0, 0, 0.3f}, e.alpha), 40);
                outlinedRing(dl, c, r, e.alpha, 0.6f);
                // The y part is subtracted because the stick's value points up while screen y runs
                // down: (0, 1) puts the knob's centre at the top of the ring.
                const ImVec2 knob{c.x + j->value().x * r, c.y - j->value().y * r};
                dl->AddCircleFilled(knob, r * 0.4f, colour({1, 1, 1, 0.7f}, e.alpha), 32);
                dl->AddCircle(knob, r * 0.4f + 1.5f, colour({0, 0, 0, 0.45f}, e.alpha), 32, 2.0f);
            }
            if (const auto* tb = o.getComponent<TouchButton>(); tb && tb->isActiveAndEnabled()) {
                const ImVec2 c = m.point(e.rect.center());
                // Half the shorter side, so the disc fits a rectangle that is not square.
                const float r = std::min(e.rect.size().x, e.rect.size().y) * 0.5f * m.scale;
                // A dark disc under a light ring: the control and its label read on snow as on
                // sand; held, it lights up.
                dl->AddCircleFilled(c, r,
                                    tb->held() ? colour({1, 1, 1, 0.5f}, e.alpha)
                                               : colour({0, 0, 0, 0.25f}, e.alpha),
                                    32);
                outlinedRing(dl, c, r, e.alpha, 0.85f);
            }
            // With an image, the button's tint has gone to that image and the label keeps its own
            // colour; without one, the label carries the hover and press look.
            if (const auto* t = o.getComponent<Text>(); t && t->isActiveAndEnabled())
                drawText(dl, font_, m, e.rect, *t,
                         b && !hasImage ? b->tinted(t->color, pointerOver) : t->color, e.alpha);
            // Pushed after the panel's own drawing, so it cuts only the elements that follow.
            // Intersecting with the clip in force keeps a nested panel within the outer one.
            if (o.getComponent<ScrollRect>()) {
                dl->PushClipRect(m.topLeft(e.rect), m.bottomRight(e.rect), true);
                clipOwners.push_back(&o);
                ++clips;
            }
        }
        while (clips-- > 0) dl->PopClipRect();
    }

    // Painted after the canvases into the same list, so it covers them, and outside their clips.
    if (const ScreenOverlay* over = engine.find<ScreenOverlay>()) {
        DrawListPainter painter(*dl, *font_);
        over->paint(painter, screen);
    }

    // Each figure moves a tenth of the way to the frame's own, so a few frames' average reads.
    frameMs_ = frameMs_ > 0.0f ? frameMs_ + (stats.frameMs - frameMs_) * 0.1f : stats.frameMs;
    // A frame time of 0 would divide by zero and counts as no physics at all.
    const float share = stats.frameMs > 0.0f ? float(stats.physicsMs) / stats.frameMs : 0.0f;
    // From 0.2, a frame with a share of 0.5 moves the figure to 0.23. Smoothing runs even with the
    // readouts hidden, so they show settled values when switched on.
    physicsShare_ += (std::clamp(share, 0.0f, 1.0f) - physicsShare_) * 0.1f;
    // Text the same size on a phone's dense screen as at 720 lines.
    const float textScale = 0.4f * std::max(1.0f, float(viewport.y) / 720.0f);
    if (overlay) {
        ImGui::SetNextWindowPos(ImVec2(10, 10));
        ImGui::SetNextWindowBgAlpha(0.6f);
        // The window takes no input, so it cannot get in the way of controls beneath it. Begin has
        // to be matched by the End below.
        ImGui::Begin("developer", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                         ImGuiWindowFlags_NoInputs);
        ImGui::SetWindowFontScale(textScale);
        ImGui::Text("frame %.2f ms", frameMs_);
        ImGui::Text("scene %s", subsystem<SceneLoader>().activeSceneName().c_str());
        ImGui::Text("objects %zu", world.objectCount());
        ImGui::Text("time scale %.2f", engine.clock().timeScale());
        ImGui::End();
    }
    if (RenderSettings::stats) {
        // Straight into the draw list (an ImGui window would skip its first frame to measure
        // itself, and a screenshot is one frame), below the top edge's controls, at the left.
        char lines[5][64];
        // A frame time of 0 shows as 0 fps instead of dividing by it. snprintf cuts a line at 63
        // characters, so long figures cannot overrun the buffer.
        std::snprintf(lines[0], sizeof lines[0], "%.1f ms  %.0f fps", frameMs_,
                      frameMs_ > 0.0f ? 1000.0f / frameMs_ : 0.0f);
        std::snprintf(lines[1], sizeof lines[1], "draw calls %d", stats.drawCalls);
        std::snprintf(lines[2], sizeof lines[2], "triangles %ld", stats.triangles);
        std::snprintf(lines[3], sizeof lines[3], "physics %.0f%% of the frame",
                      physicsShare_ * 100.0f);
        // The percentage compares heights: a 3D image 720 lines high in a viewport of 1080 shows
        // 67%. The lower bound of 1 avoids dividing by a viewport height of 0.
        std::snprintf(lines[4], sizeof lines[4], "3D %dx%d (%ld%%%s)", stats.scene.x, stats.scene.y,
                      std::lround(100.0f * float(stats.scene.y) / float(std::max(viewport.y, 1))),
                      stats.automatic ? ", auto" : "");
        // At 720 lines or fewer this is 48 * 0.4 = 19.2 pixels; at 1440 it doubles to 38.4.
        const float size = kFontAtlasSize * textScale, pad = size * 0.4f;
        float width = 0.0f;
        for (const char* line : lines)
            width = std::max(width, font_->CalcTextSizeA(size, FLT_MAX, 0.0f, line).x);
        const ImVec2 at(10.0f, float(viewport.y) * 0.16f);
        // The box must be added before the text, as later shapes cover earlier ones. It is as wide
        // as the longest line plus padding on both sides.
        dl->AddRectFilled(at, ImVec2(at.x + width + 2 * pad, at.y + 5 * size + 2 * pad),
                          IM_COL32(0, 0, 0, 150), pad);
        for (int i = 0; i < 5; ++i)
            dl->AddText(font_, size, ImVec2(at.x + pad, at.y + pad + float(i) * size),
                        IM_COL32(255, 255, 255, 235), lines[i]);
    }
    // Closes the frame begun by NewFrame and builds the data the backend draws, so all additions
    // to the draw list have to come before it.
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    // Debian's desktop build of the backend leaves errors behind on a GLES context.
    while (glGetError() != GL_NO_ERROR) {
    }
}

}  // namespace engine
