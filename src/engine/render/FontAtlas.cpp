/*
 * Turns a TrueType font into textures plus em-unit metrics, then answers text layout queries from
 * them. The loaders funnel into LoadFromMemory, which runs Build: it packs the glyphs, fills the
 * lookup tables and, if asked, calls BuildOutlines to add distance-field quads to glyphs already
 * stored. Code points below 256 index latin_ directly, while the extra symbols sit in two parallel
 * arrays searched by binary search. Lookups, kerning and measuring read what Build stored and do
 * not go back to the font bytes.
 */
#include "engine/render/FontAtlas.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/render/Utf8.h"

namespace rollway::render {
namespace {

constexpr uint32_t kFirstAscii = 32;
constexpr uint32_t kAsciiCount = 95;     // 32..126
constexpr uint32_t kFirstLatin1 = 160;
constexpr uint32_t kLatin1Count = 96;    // 160..255

// A few symbols a game's interface is likely to show beyond Latin-1.
constexpr uint32_t kExtraCodepoints[] = {
    0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2190, 0x2191,
    0x2192, 0x2193, 0x2212, 0x221E, 0x2605, 0x2606, 0x2665, 0x2713, 0x2715, 0x25B6, 0x25C0,
};

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    out->clear();
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out->insert(out->end(), buffer, buffer + n);
    std::fclose(f);
    return !out->empty();
}

// Offsets and advance are divided by the bake size to become em units, so a 28-pixel advance baked
// at 56 is 0.5 and gives 10 pixels at size 20. stb_truetype reports them with oversampling already
// divided out, whereas x0..y1 are real atlas texels and so are divided by the atlas size.
Glyph ToGlyph(const stbtt_packedchar& pc, float bakeSize, int atlasW, int atlasH) {
    Glyph g;
    g.x0 = pc.xoff / bakeSize;
    g.y0 = pc.yoff / bakeSize;
    g.x1 = pc.xoff2 / bakeSize;
    g.y1 = pc.yoff2 / bakeSize;
    g.u0 = pc.x0 / static_cast<float>(atlasW);
    g.v0 = pc.y0 / static_cast<float>(atlasH);
    g.u1 = pc.x1 / static_cast<float>(atlasW);
    g.v1 = pc.y1 / static_cast<float>(atlasH);
    g.advance = pc.xadvance / bakeSize;
    return g;
}

}  // namespace

std::string FontAtlas::DejaVuPath(FontFace face) {
    return face == FontFace::Bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                                  : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

std::unique_ptr<FontAtlas> FontAtlas::LoadDejaVu(FontFace face, std::string* error, const FontAtlasOptions& options) {
    return LoadFile(DejaVuPath(face), options, error);
}

std::unique_ptr<FontAtlas> FontAtlas::LoadFile(const std::string& path, const FontAtlasOptions& options,
                                               std::string* error) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, &bytes)) {
        if (error) *error = "cannot read font file " + path;
        return nullptr;
    }
    return LoadFromMemory(std::move(bytes), options, error);
}

std::unique_ptr<FontAtlas> FontAtlas::LoadFromMemory(std::vector<uint8_t> ttf, const FontAtlasOptions& options,
                                                     std::string* error) {
    std::unique_ptr<FontAtlas> font(new FontAtlas());
    font->ttf_ = std::move(ttf);
    if (!font->Build(options, error)) return nullptr;
    return font;
}

bool FontAtlas::Build(const FontAtlasOptions& options, std::string* error) {
    auto fail = [error](const char* why) {
        if (error) *error = why;
        return false;
    };
    if (options.bakeSize < 4.0f || options.oversample < 1 || options.oversample > 8 || options.padding < 0)
        return fail("font atlas options out of range");
    const unsigned char* data = ttf_.data();
    // Index 0 picks the first font of a collection and gives offset 0 for a plain font file; a
    // negative result means unrecognised data, so it is tested before stbtt_InitFont. `info` keeps
    // pointers into ttf_, whose bytes must stay put while it is used.
    int offset = stbtt_GetFontOffsetForIndex(data, 0);
    stbtt_fontinfo info;
    if (offset < 0 || !stbtt_InitFont(&info, data, offset)) return fail("not a TrueType font");

    bakeSize_ = options.bakeSize;
    // Font units times this factor give em units: at 2048 units per em, an ascent of 1536 becomes
    // 0.75. Descent is negative below the baseline, so subtracting it in the line advance adds its
    // depth.
    float unitsToEm = stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    ascent_ = ascent * unitsToEm;
    descent_ = descent * unitsToEm;
    lineAdvance_ = (ascent - descent + lineGap) * unitsToEm;

    extraCodepoints_.clear();
    // Glyph index 0 means the font lacks the symbol, so it is left out and later lookups fall back
    // to '?'.
    for (uint32_t cp : kExtraCodepoints)
        if (stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) != 0) extraCodepoints_.push_back(cp);
    // kExtraCodepoints is not in ascending order, and the std::lower_bound lookups need it to be.
    // extraInts, `extra` and extraGlyphs_ all follow this order, so one index serves them all.
    std::sort(extraCodepoints_.begin(), extraCodepoints_.end());
    std::vector<int> extraInts(extraCodepoints_.begin(), extraCodepoints_.end());

    std::vector<stbtt_packedchar> ascii(kAsciiCount), latin1(kLatin1Count), extra(extraInts.size());
    stbtt_pack_range ranges[3] = {};
    // STBTT_POINT_SIZE makes the size negative, which stb_truetype reads as an em size; a positive
    // value would mean ascender-to-descender height and break the division by bakeSize_ in
    // ToGlyph.
    ranges[0].font_size = STBTT_POINT_SIZE(bakeSize_);
    ranges[0].first_unicode_codepoint_in_range = static_cast<int>(kFirstAscii);
    ranges[0].num_chars = static_cast<int>(kAsciiCount);
    ranges[0].chardata_for_range = ascii.data();
    ranges[1].font_size = STBTT_POINT_SIZE(bakeSize_);
    ranges[1].first_unicode_codepoint_in_range = static_cast<int>(kFirstLatin1);
    ranges[1].num_chars = static_cast<int>(kLatin1Count);
    ranges[1].chardata_for_range = latin1.data();
    ranges[2].font_size = STBTT_POINT_SIZE(bakeSize_);
    ranges[2].array_of_unicode_codepoints = extraInts.data();
    ranges[2].num_chars = static_cast<int>(extraInts.size());
    ranges[2].chardata_for_range = extra.data();
    int rangeCount = extraInts.empty() ? 2 : 3;

    // Smallest atlas that holds every glyph; 2048 is the largest size GLES 3.0 guarantees.
    const int sizes[][2] = {{512, 512}, {1024, 512}, {1024, 1024}, {2048, 1024}, {2048, 2048}};
    std::vector<uint8_t> pixels;
    int atlasW = 0, atlasH = 0;
    int glyphCount = 0;
    for (int i = 0; i < rangeCount; ++i) glyphCount += ranges[i].num_chars;
    std::vector<stbrp_rect> rects(static_cast<size_t>(glyphCount));
    for (const auto& s : sizes) {
        pixels.assign(static_cast<size_t>(s[0]) * static_cast<size_t>(s[1]), 0);
        stbtt_pack_context pack;
        if (!stbtt_PackBegin(&pack, pixels.data(), s[0], s[1], 0, options.padding, nullptr))
            return fail("font packer could not start");
        stbtt_PackSetOversampling(&pack, static_cast<unsigned>(options.oversample),
                                  static_cast<unsigned>(options.oversample));
        // Place every glyph first and rasterise only into an atlas that holds them all.
        int n = stbtt_PackFontRangesGatherRects(&pack, &info, ranges, rangeCount, rects.data());
        stbtt_PackFontRangesPackRects(&pack, rects.data(), n);
        bool fits = std::all_of(rects.begin(), rects.begin() + n, [](const stbrp_rect& r) { return r.was_packed != 0; });
        if (fits) stbtt_PackFontRangesRenderIntoRects(&pack, &info, ranges, rangeCount, rects.data());
        // Runs whether or not the glyphs fit, because each stbtt_PackBegin allocates working
        // memory that this call frees.
        stbtt_PackEnd(&pack);
        if (fits) {
            atlasW = s[0];
            atlasH = s[1];
            break;
        }
    }
    if (atlasW == 0) return fail("glyphs do not fit a 2048x2048 atlas; lower bakeSize or oversample");

    // Slots 0..31 and 127..159 keep an empty Glyph, which GlyphFor recognises by its zero advance
    // and zero area.
    latin_.assign(256, Glyph{});
    for (uint32_t i = 0; i < kAsciiCount; ++i) latin_[kFirstAscii + i] = ToGlyph(ascii[i], bakeSize_, atlasW, atlasH);
    for (uint32_t i = 0; i < kLatin1Count; ++i) latin_[kFirstLatin1 + i] = ToGlyph(latin1[i], bakeSize_, atlasW, atlasH);
    extraGlyphs_.clear();
    for (const auto& pc : extra) extraGlyphs_.push_back(ToGlyph(pc, bakeSize_, atlasW, atlasH));
    fallback_ = latin_['?'];

    // Rows belong to the left character: 'A' (65) before 'V' (86) sits at 33 * 95 + 54 = 3189.
    // Kerning relies on the same layout.
    asciiKerning_.assign(kAsciiCount * kAsciiCount, 0.0f);
    for (uint32_t a = 0; a < kAsciiCount; ++a)
        for (uint32_t b = 0; b < kAsciiCount; ++b)
            asciiKerning_[a * kAsciiCount + b] =
                stbtt_GetCodepointKernAdvance(&info, static_cast<int>(kFirstAscii + a), static_cast<int>(kFirstAscii + b)) *
                unitsToEm;

    atlas_ = Texture(atlasW, atlasH, std::move(pixels), TextureFormat::R8);
    atlas_.filter = TextureFilter::Mipmapped;
    // Comes last because it writes into the glyph tables filled above; if it fails, the whole load
    // fails.
    return options.buildOutlines ? BuildOutlines(&info, options, error) : true;
}

// Same lookup as GlyphFor but with no fallback: null for an unknown code point keeps BuildOutlines
// from writing into the shared '?' copy. The pointer lasts only until the vectors are resized.
Glyph* FontAtlas::MutableGlyph(uint32_t codepoint) {
    if (codepoint < 256) return &latin_[codepoint];
    auto it = std::lower_bound(extraCodepoints_.begin(), extraCodepoints_.end(), codepoint);
    if (it != extraCodepoints_.end() && *it == codepoint)
        return &extraGlyphs_[static_cast<size_t>(it - extraCodepoints_.begin())];
    return nullptr;
}

bool FontAtlas::BuildOutlines(const void* fontInfo, const FontAtlasOptions& options, std::string* error) {
    const auto* info = static_cast<const stbtt_fontinfo*>(fontInfo);
    if (options.outlineBakeSize < 4.0f || options.outlineSpread < 1 || options.outlineSpread > 64) {
        if (error) *error = "font outline options out of range";
        return false;
    }
    outlineBakeSize_ = options.outlineBakeSize;
    outlineSpread_ = options.outlineSpread;
    float scale = stbtt_ScaleForMappingEmToPixels(info, outlineBakeSize_);
    float onEdge = 128.0f;
    // The edge is stored as 128 and the value falls by perTexel for each texel outwards: spread 8
    // gives 16, so it reaches 0 at 8 texels from the edge. Inside the glyph it rises and saturates
    // at 255.
    float perTexel = onEdge / static_cast<float>(outlineSpread_);

    struct Field {
        uint32_t codepoint;
        unsigned char* data;
        int width, height, xoff, yoff;
    };
    std::vector<Field> fields;
    std::vector<uint32_t> codepoints;
    for (uint32_t cp = kFirstAscii; cp < kFirstAscii + kAsciiCount; ++cp) codepoints.push_back(cp);
    for (uint32_t cp = kFirstLatin1; cp < kFirstLatin1 + kLatin1Count; ++cp) codepoints.push_back(cp);
    codepoints.insert(codepoints.end(), extraCodepoints_.begin(), extraCodepoints_.end());
    for (uint32_t cp : codepoints) {
        int glyph = stbtt_FindGlyphIndex(info, static_cast<int>(cp));
        if (glyph == 0) continue;
        Field f{cp, nullptr, 0, 0, 0, 0};
        f.data = stbtt_GetGlyphSDF(info, scale, glyph, outlineSpread_, static_cast<unsigned char>(onEdge), perTexel,
                                   &f.width, &f.height, &f.xoff, &f.yoff);
        // Null comes back for glyphs with no shape, such as the space; they keep a zero outline
        // quad, so hasOutline() is false. Each stored bitmap is owned here until stbtt_FreeSDF.
        if (f.data) fields.push_back(f);
    }

    std::vector<stbrp_rect> rects(fields.size());
    for (size_t i = 0; i < fields.size(); ++i) {
        rects[i] = {};
        rects[i].id = static_cast<int>(i);
        rects[i].w = fields[i].width + 1;   // one empty texel between fields
        rects[i].h = fields[i].height + 1;
    }
    const int sizes[][2] = {{256, 256}, {512, 256}, {512, 512}, {1024, 512}, {1024, 1024}, {2048, 1024}, {2048, 2048}};
    int atlasW = 0, atlasH = 0;
    for (const auto& s : sizes) {
        std::vector<stbrp_node> nodes(static_cast<size_t>(s[0]));
        stbrp_context packer;
        stbrp_init_target(&packer, s[0], s[1], nodes.data(), static_cast<int>(nodes.size()));
        if (rects.empty() || stbrp_pack_rects(&packer, rects.data(), static_cast<int>(rects.size()))) {
            atlasW = s[0];
            atlasH = s[1];
            break;
        }
    }
    bool ok = atlasW != 0;
    if (ok) {
        std::vector<uint8_t> pixels(static_cast<size_t>(atlasW) * static_cast<size_t>(atlasH), 0);
        for (const stbrp_rect& r : rects) {
            const Field& f = fields[static_cast<size_t>(r.id)];
            for (int y = 0; y < f.height; ++y)
                std::copy(f.data + y * f.width, f.data + (y + 1) * f.width,
                          pixels.begin() + (static_cast<ptrdiff_t>(r.y + y) * atlasW + r.x));
            Glyph* g = MutableGlyph(f.codepoint);
            if (!g) continue;
            // The quad covers the field without the one-texel gap. With yoff = -24 and height 40
            // at bake size 32 it runs from -0.75 to 0.5 em, y pointing down.
            g->ox0 = static_cast<float>(f.xoff) / outlineBakeSize_;
            g->oy0 = static_cast<float>(f.yoff) / outlineBakeSize_;
            g->ox1 = static_cast<float>(f.xoff + f.width) / outlineBakeSize_;
            g->oy1 = static_cast<float>(f.yoff + f.height) / outlineBakeSize_;
            g->ou0 = static_cast<float>(r.x) / static_cast<float>(atlasW);
            g->ov0 = static_cast<float>(r.y) / static_cast<float>(atlasH);
            g->ou1 = static_cast<float>(r.x + f.width) / static_cast<float>(atlasW);
            g->ov1 = static_cast<float>(r.y + f.height) / static_cast<float>(atlasH);
        }
        outlineAtlas_ = Texture(atlasW, atlasH, std::move(pixels), TextureFormat::R8);
        outlineAtlas_.filter = TextureFilter::Linear;
        // fallback_ was copied before the outline fields were set, so it is refreshed here;
        // otherwise substituted '?' glyphs would have no outline.
        if (latin_['?'].hasOutline()) fallback_ = latin_['?'];
    } else if (error) {
        *error = "outline glyphs do not fit a 2048x2048 atlas";
    }
    // Reached on success and failure alike, so the bitmaps are freed even when they fit no atlas.
    for (Field& f : fields) stbtt_FreeSDF(f.data, nullptr);
    return ok;
}

// With spread 8 and bake size 32, size 64 gives 255 * 8 / 128 * 2 = 31.875 pixels per unit.
// Without outline data the result is 0, which also avoids dividing by zero.
float FontAtlas::OutlineDistanceScale(float size) const {
    // Field value 1/255 = 1/(128/spread) texels; a texel is size/outlineBakeSize pixels.
    return outlineBakeSize_ > 0.0f ? 255.0f * static_cast<float>(outlineSpread_) / 128.0f * size / outlineBakeSize_
                                   : 0.0f;
}

// Stops one texel short of the spread, where the field has run down to 0: spread 8, bake size 32
// and size 64 give 7 * 2 = 14 pixels.
float FontAtlas::MaxOutlineWidth(float size) const {
    return outlineBakeSize_ > 0.0f ? (static_cast<float>(outlineSpread_) - 1.0f) * size / outlineBakeSize_ : 0.0f;
}

const Glyph& FontAtlas::GlyphFor(uint32_t codepoint) const {
    if (codepoint < 256) {
        const Glyph& g = latin_[codepoint];
        // Either an advance or a visible quad is enough to count as present: a space has an
        // advance but no quad.
        return g.advance > 0.0f || g.visible() ? g : fallback_;
    }
    auto it = std::lower_bound(extraCodepoints_.begin(), extraCodepoints_.end(), codepoint);
    if (it != extraCodepoints_.end() && *it == codepoint)
        return extraGlyphs_[static_cast<size_t>(it - extraCodepoints_.begin())];
    return fallback_;
}

// Pairs with either side outside 32..126 get no kerning, which also covers the 0 that LineWidth
// passes before the first character.
float FontAtlas::Kerning(uint32_t left, uint32_t right) const {
    if (left < kFirstAscii || right < kFirstAscii || left >= kFirstAscii + kAsciiCount ||
        right >= kFirstAscii + kAsciiCount)
        return 0.0f;
    return asciiKerning_[(left - kFirstAscii) * kAsciiCount + (right - kFirstAscii)];
}

float FontAtlas::LineWidth(std::string_view utf8, float size) const {
    float pen = 0.0f;
    uint32_t previous = 0;
    // The loop has no step of its own: NextCodepoint has to move i forward. The sum stays in em
    // units and is scaled once at the end.
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = NextCodepoint(utf8, i);
        if (cp == '\n') break;
        pen += Kerning(previous, cp) + GlyphFor(cp).advance;
        previous = cp;
    }
    return pen * size;
}

Vector2 FontAtlas::MeasureText(std::string_view utf8, float size) const {
    if (utf8.empty()) return {0.0f, 0.0f};
    float widest = 0.0f;
    int lines = 1;
    size_t start = 0;
    // A trailing '\n' counts as a further, empty line, so "ab\n" measures two lines. `start` then
    // equals the text size, which substr accepts.
    while (true) {
        size_t end = utf8.find('\n', start);
        widest = std::max(widest, LineWidth(utf8.substr(start, end == std::string_view::npos ? end : end - start), size));
        if (end == std::string_view::npos) break;
        start = end + 1;
        ++lines;
    }
    float height = (ascent_ - descent_) * size + static_cast<float>(lines - 1) * lineAdvance_ * size;
    return {widest, height};
}

}  // namespace rollway::render
