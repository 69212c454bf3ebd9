/*
 * Turns each painter call into one Dear ImGui draw list command, with points and colours converted
 * by the two im overloads. The commands are only recorded here, in call order, so a later shape
 * covers an earlier one once the list is rendered.
 */
#include "platform/render/draw_list_painter.h"

#include <imgui.h>

#include <cfloat>

namespace engine {
namespace {

ImVec2 im(glm::vec2 p) {
    return {p.x, p.y};
}

// Packs the four float channels into ImGui's 32-bit colour, eight bits a channel, so values
// outside 0 to 1 are clamped.
ImU32 im(const Color& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

}  // namespace

void DrawListPainter::fillRect(glm::vec2 topLeft, glm::vec2 bottomRight, const Color& colour,
                               float rounding) {
    list_.AddRectFilled(im(topLeft), im(bottomRight), im(colour), rounding);
}

void DrawListPainter::strokeRect(glm::vec2 topLeft, glm::vec2 bottomRight, const Color& colour,
                                 float rounding, float thickness) {
    // The 0 leaves the draw flags at their default, which rounds all four corners when the
    // rounding is above zero.
    list_.AddRect(im(topLeft), im(bottomRight), im(colour), rounding, 0, thickness);
}

void DrawListPainter::fillCircle(glm::vec2 centre, float radius, const Color& colour,
                                 int segments) {
    list_.AddCircleFilled(im(centre), radius, im(colour), segments);
}

void DrawListPainter::strokeCircle(glm::vec2 centre, float radius, const Color& colour,
                                   int segments, float thickness) {
    list_.AddCircle(im(centre), radius, im(colour), segments, thickness);
}

void DrawListPainter::fillTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, const Color& colour) {
    list_.AddTriangleFilled(im(a), im(b), im(c), im(colour));
}

void DrawListPainter::line(glm::vec2 from, glm::vec2 to, const Color& colour, float thickness) {
    list_.AddLine(im(from), im(to), im(colour), thickness);
}

void DrawListPainter::text(glm::vec2 topLeft, float size, const Color& colour,
                           const std::string& text) {
    list_.AddText(&font_, size, im(topLeft), im(colour), text.c_str());
}

glm::vec2 DrawListPainter::textSize(float size, const std::string& text) const {
    // FLT_MAX as the width limit and 0 as the wrap width keep the text from being cut or wrapped,
    // so only its own line breaks add height.
    const ImVec2 extent = font_.CalcTextSizeA(size, FLT_MAX, 0.0f, text.c_str());
    return {extent.x, extent.y};
}

}  // namespace engine
