/*
 * Adapts the abstract painter interface to one draw list and one font, so code that draws an
 * overlay needs no knowledge of Dear ImGui.
 */
#pragma once
// A Painter onto a Dear ImGui draw list, in the UI renderer's font.
#include "platform/render/painter.h"

// Declared rather than included, so users of this header do not pull in imgui.h.
struct ImDrawList;
struct ImFont;

namespace engine {

class DrawListPainter final : public Painter {
public:
    // Both references are borrowed: the list and the font must outlive the painter, and a painter
    // stays tied to the list it was made with.
    DrawListPainter(ImDrawList& list, ImFont& font) : list_(list), font_(font) {}

    void fillRect(glm::vec2 topLeft, glm::vec2 bottomRight, const Color& colour,
                  float rounding) override;
    void strokeRect(glm::vec2 topLeft, glm::vec2 bottomRight, const Color& colour, float rounding,
                    float thickness) override;
    void fillCircle(glm::vec2 centre, float radius, const Color& colour, int segments) override;
    void strokeCircle(glm::vec2 centre, float radius, const Color& colour, int segments,
                      float thickness) override;
    void fillTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, const Color& colour) override;
    void line(glm::vec2 from, glm::vec2 to, const Color& colour, float thickness) override;
    void text(glm::vec2 topLeft, float size, const Color& colour, const std::string& text) override;
    glm::vec2 textSize(float size, const std::string& text) const override;

private:
    ImDrawList& list_;
    ImFont& font_;
};

}  // namespace engine
