// Font measurement and interface quad layout (CPU only).
#include <gtest/gtest.h>

#include <algorithm>

#include "RenderTestSupport.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/UiDrawList.h"

namespace rollway::render::test {
namespace {

// Starts inside out, so the first vertex sets all four sides. With no vertices it stays that way,
// with x0 greater than x1.
struct Bounds {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};

Bounds VertexBounds(const UiDrawList& list, size_t firstVertex = 0) {
    Bounds b;
    const auto& v = list.Vertices();
    for (size_t i = firstVertex; i < v.size(); ++i) {
        b.x0 = std::min(b.x0, v[i].x);
        b.y0 = std::min(b.y0, v[i].y);
        b.x1 = std::max(b.x1, v[i].x);
        b.y1 = std::max(b.y1, v[i].y);
    }
    return b;
}

// Loading returns null on failure and puts the reason into the error string, so the missing file
// must give both.
TEST(FontAtlas, LoadsBothDejaVuFaces) {
    for (FontFace face : {FontFace::Book, FontFace::Bold}) {
        std::string error;
        auto font = FontAtlas::LoadDejaVu(face, &error);
        ASSERT_TRUE(font) << error;
        EXPECT_FALSE(font->AtlasTexture().Empty());
        EXPECT_FALSE(font->OutlineTexture().Empty());
        EXPECT_EQ(font->AtlasTexture().Format(), TextureFormat::R8);
    }
    std::string error;
    EXPECT_FALSE(FontAtlas::LoadFile("/nonexistent/font.ttf", {}, &error));
    EXPECT_FALSE(error.empty());
}

TEST(FontAtlas, MeasuresInProportionToTheSize) {
    const FontAtlas* font = TestFont();
    ASSERT_NE(font, nullptr);
    Vector2 small = font->MeasureText("Gold 120", 20.0f);
    Vector2 large = font->MeasureText("Gold 120", 80.0f);
    // A lower bound on the width, since the proportional checks below would also pass if every
    // measurement were zero.
    EXPECT_GT(small.x, 40.0f);
    EXPECT_NEAR(large.x, small.x * 4.0f, 0.01f);
    EXPECT_NEAR(large.y, small.y * 4.0f, 0.01f);
    EXPECT_LT(font->MeasureText("i", 40.0f).x, font->MeasureText("W", 40.0f).x);
    // Two lines: the widest line, and one more line advance of height.
    Vector2 two = font->MeasureText("Gold\nGold 120", 20.0f);
    // The shorter first line must not add to the width, so it equals that of "Gold 120" alone.
    EXPECT_FLOAT_EQ(two.x, small.x);
    EXPECT_NEAR(two.y, small.y + font->LineAdvance(20.0f), 1e-3f);
    // UTF-8: "é" is one glyph, not two; unknown code points take the '?' glyph.
    EXPECT_FLOAT_EQ(font->MeasureText("\xC3\xA9", 30.0f).x, font->GlyphFor(0xE9).advance * 30.0f);
    // These three bytes encode the single code point U+4E2D, so the width is that of one '?' and
    // not of three.
    EXPECT_FLOAT_EQ(font->MeasureText("\xE4\xB8\xAD", 30.0f).x, font->MeasureText("?", 30.0f).x);
}

TEST(UiDrawList, TextIsPlacedByItsAlignment) {
    const FontAtlas* font = TestFont();
    ASSERT_NE(font, nullptr);
    const UiRect box{100, 50, 300, 100};
    struct Case {
        TextAlign align;
        TextVerticalAlign vertical;
    };
    for (Case c : {Case{TextAlign::Left, TextVerticalAlign::Top}, Case{TextAlign::Center, TextVerticalAlign::Middle},
                   Case{TextAlign::Right, TextVerticalAlign::Bottom}}) {
        // A fresh list per case, so that the bounds below cover this text alone.
        UiDrawList list;
        TextStyle style;
        style.font = font;
        style.size = 40;
        style.align = c.align;
        style.verticalAlign = c.vertical;
        // DrawText() returns the measured size of the text, from which the expected position is
        // worked out.
        Vector2 size = list.DrawText("Hello", box, style);
        ASSERT_EQ(list.QuadCount(), 5u);
        Bounds ink = VertexBounds(list);
        // For a text 90 wide in the box from x = 100 to 400, the left edge is expected at 100, at
        // 100 + (300 - 90) / 2 = 205 or at 400 - 90 = 310. The top follows the same pattern with
        // the heights.
        float expectedLeft = c.align == TextAlign::Left     ? box.x
                             : c.align == TextAlign::Center ? box.x + (box.width - size.x) * 0.5f
                                                            : box.x + box.width - size.x;
        float expectedTop = c.vertical == TextVerticalAlign::Top      ? box.y
                            : c.vertical == TextVerticalAlign::Middle ? box.y + (box.height - size.y) * 0.5f
                                                                      : box.y + box.height - size.y;
        // Glyph quads sit inside the measured box, give or take the atlas padding.
        float slack = 4.0f;
        EXPECT_GE(ink.x0, expectedLeft - slack);
        EXPECT_LE(ink.x1, expectedLeft + size.x + slack);
        EXPECT_GE(ink.y0, expectedTop - slack);
        EXPECT_LE(ink.y1, expectedTop + size.y + slack);
    }
}

TEST(UiDrawList, HorizontalFillCropsTheQuadAndItsPicture) {
    UiDrawList list;
    UiImage image;
    image.rect = {10, 20, 200, 50};
    image.uv = {0.2f, 0.0f, 0.6f, 1.0f};
    image.fill = UiFill::Horizontal;
    image.fillAmount = 0.25f;
    list.DrawImage(image);
    ASSERT_EQ(list.QuadCount(), 1u);
    const auto& v = list.Vertices();
    EXPECT_FLOAT_EQ(v[0].x, 10.0f);
    // The right edge moves to 10 + 200 * 0.25 = 60, and its u to 0.2 + (0.6 - 0.2) * 0.25 = 0.3.
    // Cropping both by the same share keeps the picture from being squeezed into the filled part.
    EXPECT_FLOAT_EQ(v[1].x, 60.0f);
    EXPECT_FLOAT_EQ(v[0].u, 0.2f);
    EXPECT_FLOAT_EQ(v[1].u, 0.3f);
    image.fillAmount = 0.0f;
    list.DrawImage(image);
    EXPECT_EQ(list.QuadCount(), 1u) << "an empty fill draws nothing";
}

TEST(UiDrawList, SlicedImageKeepsItsCornersAndSqueezesWhenSmall) {
    Texture panel = MakeRoundedRectTexture(64, 16);
    UiDrawList list;
    list.DrawSliced({0, 0, 300, 100}, panel, {16, 16, 16, 16}, 1.5f, {1, 1, 1, 1});
    // Three columns by three rows: four corners, four edges and the middle.
    ASSERT_EQ(list.QuadCount(), 9u);
    const auto& v = list.Vertices();
    // First quad: the top-left corner, 24 px square, showing the picture's corner slice.
    EXPECT_FLOAT_EQ(v[2].x, 24.0f);
    // Vertex 2 is the corner of the quad opposite vertex 0. The border of 16 times the scale 1.5
    // gives 24 pixels, and 16 of the picture's 64 pixels give u = 0.25.
    EXPECT_FLOAT_EQ(v[2].y, 24.0f);
    EXPECT_FLOAT_EQ(v[2].u, 0.25f);
    // Narrower than two corners: the corners share the width and the middle column vanishes.
    UiDrawList narrow;
    narrow.DrawSliced({0, 0, 30, 100}, panel, {16, 16, 16, 16}, 1.5f, {1, 1, 1, 1});
    // Two corners would need 48 pixels but only 30 are there, so each gets 15. Two columns by
    // three rows remain, and the right edge must still end at 30.
    EXPECT_EQ(narrow.QuadCount(), 6u);
    Bounds b = VertexBounds(narrow);
    EXPECT_FLOAT_EQ(b.x1, 30.0f);
}

TEST(UiDrawList, BatchesBreakOnlyWhereTheTextureChanges) {
    Texture a = MakeDiscTexture(16), b = MakeDiscTexture(16);
    UiDrawList list;
    UiImage image;
    image.rect = {0, 0, 10, 10};
    // The five images form runs of 2, 2 and 1. The last one may not join the first batch, although
    // the texture is the same, because that would draw it before the images of b.
    for (const Texture* t : {&a, &a, &b, &b, &a}) {
        image.texture = t;
        list.DrawImage(image);
    }
    ASSERT_EQ(list.Batches().size(), 3u);
    EXPECT_EQ(list.Batches()[0].quadCount, 2u);
    // The third batch starts after the 2 + 2 quads of the earlier ones.
    EXPECT_EQ(list.Batches()[2].firstQuad, 4u);
}

}  // namespace
}  // namespace rollway::render::test
