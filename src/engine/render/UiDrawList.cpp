/*
 * Turns rectangles, images, panels, sliced pictures and text into quads in pixels, y down, grouped
 * into batches by texture. The drawing methods work out corners and texture coordinates and end in
 * AddQuad, which writes four vertices and extends or opens a batch, so quads keep the order of the
 * calls. Shade, fill, radius and border travel in each vertex, which lets quads of different
 * shades share a batch.
 */
#include "engine/render/UiDrawList.h"

#include <algorithm>

#include "engine/render/Utf8.h"

namespace rollway::render {

// Both lists must be emptied together, because the batches count quads held in vertices_.
void UiDrawList::Clear() {
    vertices_.clear();
    batches_.clear();
}

// Callers pass the corners as top left, top right, bottom right, bottom left, before any rotation.
// Size, parameters and border colour are repeated in all four vertices because the shader reads
// them as flat inputs, taken from a single vertex.
void UiDrawList::AddQuad(const Texture* texture, const Corner (&corners)[4], Color color, UiShade shade,
                         Vector2 size, float fill, float radius, float border, Color borderColor) {
    // Only the last batch may grow, since joining an earlier one would change the drawing order:
    // textures A, A, B, A give three batches of 2, 1 and 1 quads. QuadCount() is read before this
    // quad's vertices go in.
    if (batches_.empty() || batches_.back().texture != texture) batches_.push_back({texture, QuadCount(), 0});
    ++batches_.back().quadCount;
    uint8_t r = ToByte(color.r), g = ToByte(color.g), b = ToByte(color.b), a = ToByte(color.a);
    uint8_t br = ToByte(borderColor.r), bg = ToByte(borderColor.g), bb = ToByte(borderColor.b),
            ba = ToByte(borderColor.a);
    float shadeValue = static_cast<float>(static_cast<int>(shade));
    for (const Corner& c : corners)
        vertices_.push_back({c.x, c.y, c.u, c.v, r, g, b, a, c.localX, c.localY, size.x, size.y, shadeValue, fill,
                             radius, border, br, bg, bb, ba});
}

void UiDrawList::AddAxisQuad(const Texture* texture, float x0, float y0, float x1, float y1, float u0, float v0,
                             float u1, float v1, Color color, UiShade shade) {
    Corner corners[4] = {{x0, y0, u0, v0, 0, 0}, {x1, y0, u1, v0, 1, 0}, {x1, y1, u1, v1, 1, 1}, {x0, y1, u0, v1, 0, 1}};
    AddQuad(texture, corners, color, shade, {x1 - x0, y1 - y0});
}

void UiDrawList::DrawRect(const UiRect& rect, Color color) {
    AddAxisQuad(nullptr, rect.x, rect.y, rect.x + rect.width, rect.y + rect.height, 0, 0, 1, 1, color,
                UiShade::Textured);
}

void UiDrawList::DrawImage(const UiImage& image) {
    const UiRect& r = image.rect;
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    float amount = Clamp01(image.fillAmount);
    if (image.fill != UiFill::None && amount <= 0.0f) return;

    // Corner positions as fractions of the rect, and the matching texture coordinates.
    float fx0 = 0, fy0 = 0, fx1 = 1, fy1 = 1;
    UiShade shade = UiShade::Textured;
    switch (image.fill) {
        case UiFill::None: break;
        case UiFill::Horizontal:
            // Position and texture are cut by the same fractions, so the picture is uncovered, not
            // squeezed: amount 0.25 keeps 0..0.25 of the width, or 0.75..1 from the end.
            if (image.fillFromEnd) fx0 = 1.0f - amount; else fx1 = amount;
            break;
        case UiFill::Vertical:
            // With y down, the usual fill rises from the bottom edge: amount 0.25 keeps fy
            // 0.75..1.
            if (image.fillFromEnd) fy1 = amount; else fy0 = 1.0f - amount;
            break;
        case UiFill::Radial360:
            // The quad stays whole and the shader discards what lies beyond the fill amount; a
            // full circle needs no cut.
            if (amount < 1.0f) shade = image.fillFromEnd ? UiShade::RadialAnticlockwise : UiShade::RadialClockwise;
            break;
    }
    const UvRect& uv = image.uv;
    auto u = [&](float f) { return uv.u0 + (uv.u1 - uv.u0) * f; };
    auto v = [&](float f) { return uv.v0 + (uv.v1 - uv.v0) * f; };
    Corner corners[4] = {{r.x + r.width * fx0, r.y + r.height * fy0, u(fx0), v(fy0), fx0, fy0},
                         {r.x + r.width * fx1, r.y + r.height * fy0, u(fx1), v(fy0), fx1, fy0},
                         {r.x + r.width * fx1, r.y + r.height * fy1, u(fx1), v(fy1), fx1, fy1},
                         {r.x + r.width * fx0, r.y + r.height * fy1, u(fx0), v(fy1), fx0, fy1}};
    // Turns about the centre of the whole rect, not of the filled part, so a bar stays in place as
    // its amount changes. The local coordinates are not turned, so a radial fill rotates with its
    // picture.
    if (image.rotation != 0.0f) {
        float c = CosDeg(image.rotation), s = SinDeg(image.rotation);
        float cx = r.x + r.width * 0.5f, cy = r.y + r.height * 0.5f;
        for (Corner& k : corners) {
            float dx = k.x - cx, dy = k.y - cy;
            k.x = cx + dx * c - dy * s;   // y points down, so this turns clockwise on screen
            k.y = cy + dx * s + dy * c;
        }
    }
    AddQuad(image.texture, corners, image.color, shade, {r.width, r.height}, amount);
}

void UiDrawList::DrawPanel(const UiRect& r, const UiPanelStyle& style) {
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    float x1 = r.x + r.width, y1 = r.y + r.height;
    Corner corners[4] = {{r.x, r.y, 0, 0, 0, 0}, {x1, r.y, 1, 0, 1, 0}, {x1, y1, 1, 1, 1, 1}, {r.x, y1, 0, 1, 0, 1}};
    // Held to half the shorter side, the most a rounded corner can take: in a 100 by 40 panel a
    // radius of 50 becomes 20.
    float radius = std::min(std::max(0.0f, style.cornerRadius), std::min(r.width, r.height) * 0.5f);
    AddQuad(style.texture, corners, style.fill, UiShade::Panel, {r.width, r.height}, 1.0f, radius,
            std::max(0.0f, style.borderWidth), style.border);
}

void UiDrawList::DrawSliced(const UiRect& r, const Texture& texture, const UiSlices& slices, float scale,
                            Color color) {
    // Turning away an empty texture also keeps tw and th from being zero in the divisions below.
    if (r.width <= 0.0f || r.height <= 0.0f || texture.Empty()) return;
    float tw = static_cast<float>(texture.Width()), th = static_cast<float>(texture.Height());
    float left = slices.left * scale, right = slices.right * scale;
    float top = slices.top * scale, bottom = slices.bottom * scale;
    // A rect narrower than its two borders squeezes them, keeping their ratio.
    if (left + right > r.width && left + right > 0.0f) {
        // With left 30, right 10 and a width of 20, k is 0.5 and the borders become 15 and 5,
        // leaving no middle column.
        float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (top + bottom > r.height && top + bottom > 0.0f) {
        float k = r.height / (top + bottom);
        top *= k;
        bottom *= k;
    }
    float xs[4] = {r.x, r.x + left, r.x + r.width - right, r.x + r.width};
    float ys[4] = {r.y, r.y + top, r.y + r.height - bottom, r.y + r.height};
    // Taken from the unscaled slices, so scaling or squeezing a border changes its size on screen
    // but not the part of the picture it shows: a slice of 16 in a texture 64 wide ends at u =
    // 0.25.
    float us[4] = {0, slices.left / tw, 1 - slices.right / tw, 1};
    float vs[4] = {0, slices.top / th, 1 - slices.bottom / th, 1};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // Cells without area are skipped, such as those of a zero border.
            if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
            AddAxisQuad(&texture, xs[col], ys[row], xs[col + 1], ys[row + 1], us[col], vs[row], us[col + 1],
                        vs[row + 1], color, UiShade::Textured);
        }
}

// Lays out the text for one layer, outline or fill. DrawText may run it for both, so pen and
// baseline must move the same way in each or the layers drift apart. The font must not be null.
void UiDrawList::AddGlyphs(std::string_view text, const UiRect& box, const TextStyle& style, Vector2 textSize,
                           bool outline) {
    const FontAtlas& font = *style.font;
    const Texture* atlas = outline ? &font.OutlineTexture() : &font.AtlasTexture();
    float size = style.size;
    float outlineWidth = std::min(style.outlineWidth, font.MaxOutlineWidth(size));
    float distanceScale = font.OutlineDistanceScale(size);
    float top = box.y;
    switch (style.verticalAlign) {
        case TextVerticalAlign::Top: break;
        // Text taller than the box sticks out evenly: 30 in a box of 20 starts 5 above it, and
        // nothing is clipped here.
        case TextVerticalAlign::Middle: top += (box.height - textSize.y) * 0.5f; break;
        case TextVerticalAlign::Bottom: top += box.height - textSize.y; break;
    }
    float baseline = top + font.Ascent(size);
    size_t start = 0;
    // The <= gives a closing newline its own empty last line: for "a\n" start reaches 2, the size,
    // and substr still accepts that.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        float width = font.LineWidth(line, size);
        float pen = box.x;
        if (style.align == TextAlign::Center) pen += (box.width - width) * 0.5f;
        if (style.align == TextAlign::Right) pen += box.width - width;
        // Reset for each line, so its first letter is not kerned against the line before.
        uint32_t previous = 0;
        for (size_t i = 0; i < line.size();) {
            // The loop header has no step, so this call has to move i forward or the loop would
            // not end.
            uint32_t cp = NextCodepoint(line, i);
            pen += font.Kerning(previous, cp) * size;
            previous = cp;
            const Glyph& g = font.GlyphFor(cp);
            if (outline && g.hasOutline()) {
                float x0 = pen + g.ox0 * size, y0 = baseline + g.oy0 * size;
                float x1 = pen + g.ox1 * size, y1 = baseline + g.oy1 * size;
                Corner corners[4] = {{x0, y0, g.ou0, g.ov0, 0, 0},
                                     {x1, y0, g.ou1, g.ov0, 1, 0},
                                     {x1, y1, g.ou1, g.ov1, 1, 1},
                                     {x0, y1, g.ou0, g.ov1, 0, 1}};
                // This shade reuses the radius and border slots for the outline width and the
                // distance scale. The shader takes a texel of 128 as the glyph edge, and coverage
                // falls to half at outlineWidth pixels outside it.
                AddQuad(atlas, corners, style.outlineColor, UiShade::GlyphOutline, {x1 - x0, y1 - y0}, 1.0f,
                        outlineWidth, distanceScale);
            } else if (!outline && g.visible()) {
                AddAxisQuad(atlas, pen + g.x0 * size, baseline + g.y0 * size, pen + g.x1 * size,
                            baseline + g.y1 * size, g.u0, g.v0, g.u1, g.v1, style.color, UiShade::Glyph);
            }
            // Runs for glyphs that drew nothing too, so blanks still take up their space.
            pen += g.advance * size;
        }
        // Must come before the step below, as npos + 1 wraps to 0 and would start the text over.
        if (end == std::string_view::npos) break;
        start = end + 1;
        baseline += font.LineAdvance(size);
    }
}

// Returns the measured size of the text, which may exceed the box; a missing font, a size of 0 or
// less, or empty text adds no quads and gives zero.
Vector2 UiDrawList::DrawText(std::string_view utf8, const UiRect& box, const TextStyle& style) {
    if (!style.font || style.size <= 0.0f || utf8.empty()) return {0.0f, 0.0f};
    Vector2 textSize = style.font->MeasureText(utf8, style.size);
    // The outline goes under every letter first, so it never covers a neighbour's fill.
    if (style.outlineWidth > 0.0f && style.outlineColor.a > 0.0f && !style.font->OutlineTexture().Empty())
        AddGlyphs(utf8, box, style, textSize, true);
    AddGlyphs(utf8, box, style, textSize, false);
    return textSize;
}

}  // namespace rollway::render
