#pragma once
// The interface pass: canvases by their sort order (ties in hierarchy order), and inside
// each canvas its images and texts in hierarchy order, later siblings on top. Reads the
// layout (RectTransform::ScreenRectangle, Canvas::ScaleFactor) and the component fields;
// fills the frame's UiDrawList.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/FontAtlas.h"
#include "engine/render/UiDrawList.h"
#include "platform/UI.h"

namespace rollway::render {

class InterfaceDrawer {
public:
    // Canvases in hierarchy order; nested canvases are drawn as canvases of their own.
    void Draw(const std::vector<const Canvas*>& canvases, UiDrawList& ui);
    // Loads both faces now (not at their first text, in the middle of play) and adds
    // their atlases.
    void AppendFontTextures(std::vector<const Texture*>& out);

private:
    struct CanvasOrder {
        const Canvas* canvas;
        int sortOrder;
        uint32_t index;
    };
    void DrawTree(const SceneObject& object, bool isCanvasRoot, float scale, UiDrawList& ui);
    void DrawImage(const Image& image, const ScreenRect& rect, float scale, float rotation, UiDrawList& ui);
    void DrawLabel(const Text& text, const ScreenRect& rect, float scale, UiDrawList& ui);
    // Loaded at the first text of each face, unless AppendFontTextures came first.
    const FontAtlas* Font(bool bold);

    std::vector<CanvasOrder> order_;
    std::unique_ptr<FontAtlas> fonts_[2];
    bool fontFailed_[2] = {false, false};
};

}  // namespace rollway::render
