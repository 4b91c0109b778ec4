#pragma once
// A font rasterised once into a single-channel atlas (stb_truetype's packer with
// oversampling, so text stays clean when scaled), plus the metrics to measure and lay
// out text. CPU only: measuring works without a GL context.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Texture.h"
#include "platform/Math.h"

namespace rollway::render {

enum class FontFace { Book, Bold };

struct FontAtlasOptions {
    float bakeSize = 56.0f;   // em size of the rasterised glyphs, in atlas pixels before oversampling
    int oversample = 2;       // per axis
    int padding = 4;          // atlas pixels around each glyph, so scaled text does not bleed
    // Outlines come from a second, distance-field atlas: constant cost at any width. It
    // takes most of the loading time (about 0.15 s per face here); a face never drawn
    // outlined can skip it, and its outlines are then left out.
    bool buildOutlines = true;
    float outlineBakeSize = 32.0f;   // em size of the distance-field glyphs
    int outlineSpread = 8;           // distance-field texels around each glyph (the widest outline)
};

// One glyph, in units of the baked em size; offsets from the pen on the baseline, y down.
struct Glyph {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;   // quad relative to the pen
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;   // atlas coordinates
    float advance = 0;
    // The glyph's distance-field quad, grown by the spread (same units).
    float ox0 = 0, oy0 = 0, ox1 = 0, oy1 = 0;
    float ou0 = 0, ov0 = 0, ou1 = 0, ov1 = 0;
    bool visible() const { return x1 > x0 && y1 > y0; }
    bool hasOutline() const { return ox1 > ox0 && oy1 > oy0; }
};

class FontAtlas {
public:
    // Null on failure, with the reason in *error.
    static std::unique_ptr<FontAtlas> LoadFile(const std::string& path, const FontAtlasOptions& options,
                                               std::string* error);
    static std::unique_ptr<FontAtlas> LoadFromMemory(std::vector<uint8_t> ttf, const FontAtlasOptions& options,
                                                     std::string* error);
    // DejaVu Sans (Book) or DejaVu Sans Bold from the system's fonts.
    static std::string DejaVuPath(FontFace face);
    static std::unique_ptr<FontAtlas> LoadDejaVu(FontFace face, std::string* error,
                                                 const FontAtlasOptions& options = {});

    // Text size in pixels for an em size in pixels: the widest line by the line box height
    // (ascender to descender for one line, plus a line advance per extra line).
    Vector2 MeasureText(std::string_view utf8, float size) const;
    // Width of one line (stops at the first '\n').
    float LineWidth(std::string_view utf8, float size) const;
    float Ascent(float size) const { return ascent_ * size; }
    float Descent(float size) const { return descent_ * size; }   // negative: below the baseline
    float LineAdvance(float size) const { return lineAdvance_ * size; }

    // Glyph for a code point, or the '?' glyph when the font has none.
    const Glyph& GlyphFor(uint32_t codepoint) const;
    // Extra advance between two code points, in em units.
    float Kerning(uint32_t left, uint32_t right) const;

    const Texture& AtlasTexture() const { return atlas_; }
    // Single-channel distance field: 0.5 on the glyph edge, rising inwards.
    const Texture& OutlineTexture() const { return outlineAtlas_; }
    // Pixels of distance per unit of the distance-field value, for text of this em size.
    float OutlineDistanceScale(float size) const;
    // The widest outline the distance field holds at this em size.
    float MaxOutlineWidth(float size) const;
    float BakeSize() const { return bakeSize_; }

private:
    FontAtlas() = default;
    bool Build(const FontAtlasOptions& options, std::string* error);
    bool BuildOutlines(const void* fontInfo, const FontAtlasOptions& options, std::string* error);
    Glyph* MutableGlyph(uint32_t codepoint);

    std::vector<uint8_t> ttf_;
    Texture atlas_;
    Texture outlineAtlas_;
    float bakeSize_ = 0;
    float outlineBakeSize_ = 0;
    int outlineSpread_ = 0;
    // Metrics in em units (multiply by the em size in pixels).
    float ascent_ = 0, descent_ = 0, lineAdvance_ = 0;
    std::vector<Glyph> latin_;                 // code points 0..255, direct index
    std::vector<uint32_t> extraCodepoints_;    // sorted
    std::vector<Glyph> extraGlyphs_;
    std::vector<float> asciiKerning_;          // 95 x 95 pairs of printable ASCII
    Glyph fallback_;
};

}  // namespace rollway::render
