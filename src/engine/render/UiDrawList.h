#pragma once
// The frame's interface quads in screen pixels (origin top-left, y down), drawn in the
// order they were added, after the world. CPU only: an interface canvas fills it and the
// renderer draws it in as few batches as the textures allow.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/render/FontAtlas.h"
#include "engine/render/Texture.h"
#include "engine/render/WorldSprite.h"
#include "platform/Math.h"

namespace rollway::render {

struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;
};

enum class UiFill : uint8_t {
    None,
    Horizontal,   // grows from the left (from the right with fillFromEnd)
    Vertical,     // grows from the bottom (from the top with fillFromEnd)
    Radial360,    // sweeps around the centre, clockwise from the top (anticlockwise with fillFromEnd)
};

struct UiImage {
    UiRect rect;
    const Texture* texture = nullptr;   // white when null
    Color color{1, 1, 1, 1};
    UvRect uv;
    UiFill fill = UiFill::None;
    float fillAmount = 1.0f;
    bool fillFromEnd = false;
    float rotation = 0.0f;              // degrees, clockwise on screen, about the rect centre
};

// A rounded rectangle shaded in the fragment shader: crisp at any size.
struct UiPanelStyle {
    Color fill{1, 1, 1, 1};
    Color border{0, 0, 0, 1};
    float cornerRadius = 0.0f;          // pixels
    float borderWidth = 0.0f;           // pixels, inside the rect
    const Texture* texture = nullptr;   // multiplies the fill when set
};

// Texels of a 9-slice picture that keep their size: the edges between them stretch.
struct UiSlices {
    float left = 0, top = 0, right = 0, bottom = 0;
};

enum class TextAlign : uint8_t { Left, Center, Right };
enum class TextVerticalAlign : uint8_t { Top, Middle, Bottom };

struct TextStyle {
    const FontAtlas* font = nullptr;
    float size = 32.0f;                 // em size in pixels
    Color color{1, 1, 1, 1};
    TextAlign align = TextAlign::Left;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Top;
    float outlineWidth = 0.0f;          // pixels; 0 for plain text (capped by the font's MaxOutlineWidth)
    Color outlineColor{0, 0, 0, 1};
};

// Shading of one interface vertex; the values are shared with the shader.
enum class UiShade : uint8_t {
    Textured = 0,
    Glyph = 1,          // coverage from the red channel
    Panel = 2,          // rounded rectangle with a border
    RadialClockwise = 3,
    RadialAnticlockwise = 4,
    GlyphOutline = 5,   // distance field grown by `radius` pixels, `border` = pixels per field unit
};

struct UiVertex {
    float x, y;                 // pixels
    float u, v;
    uint8_t r, g, b, a;
    float localX, localY;       // 0..1 across the element's full rect
    float width, height;        // the element's rect in pixels (rounded corners)
    float shade, fill, radius, border;
    uint8_t br, bg, bb, ba;     // border colour
};

struct UiBatch {
    const Texture* texture;     // null: white
    uint32_t firstQuad;
    uint32_t quadCount;
};

class UiDrawList {
public:
    void Clear();

    void DrawRect(const UiRect& rect, Color color);
    void DrawImage(const UiImage& image);
    void DrawPanel(const UiRect& rect, const UiPanelStyle& style);
    // 9-slice: corners keep slices * scale pixels, edges and the middle stretch.
    void DrawSliced(const UiRect& rect, const Texture& texture, const UiSlices& slices, float scale, Color color);
    // Lays the text out in the box by the style's alignment ('\n' starts a line; no wrapping).
    // Returns the size of the laid-out text; nothing is drawn without a font.
    Vector2 DrawText(std::string_view utf8, const UiRect& box, const TextStyle& style);

    const std::vector<UiVertex>& Vertices() const { return vertices_; }
    const std::vector<UiBatch>& Batches() const { return batches_; }
    uint32_t QuadCount() const { return static_cast<uint32_t>(vertices_.size() / 4); }

private:
    struct Corner {
        float x, y, u, v, localX, localY;
    };
    void AddQuad(const Texture* texture, const Corner (&corners)[4], Color color, UiShade shade, Vector2 size,
                 float fill = 1.0f, float radius = 0.0f, float border = 0.0f, Color borderColor = {});
    void AddAxisQuad(const Texture* texture, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                     float v1, Color color, UiShade shade);
    void AddGlyphs(std::string_view utf8, const UiRect& box, const TextStyle& style, Vector2 textSize, bool outline);

    std::vector<UiVertex> vertices_;
    std::vector<UiBatch> batches_;
};

}  // namespace rollway::render
