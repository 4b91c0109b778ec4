// Sprites, particles, interface quads and text drawn offscreen and checked by their pixels.
#include <stb_image.h>

#include "RenderTestSupport.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/ProceduralTextures.h"

namespace rollway::render::test {
namespace {

const Color kBackground{0.1f, 0.1f, 0.1f, 1.0f};
// The clear value is 25.5 on the 8-bit scale; the range of 3 around 26 absorbs rounding.
bool IsBackground(Rgb p) { return std::abs(p.r - 26) <= 3 && std::abs(p.g - 26) <= 3 && std::abs(p.b - 26) <= 3; }

using QuadRendering = RenderTest;

// The camera looks down at a slant, which makes a standing sprite and a flat one cover different
// pixels.
TEST_P(QuadRendering, BillboardsStandAndGroundSpritesLieFlat) {
    PerspectiveCamera cam = LookingAt({0, 4, -5}, {0, 0, 0});
    WorldSprite billboard;
    billboard.position = {-1, 1, 0};
    billboard.size = {0.6f, 0.6f};
    billboard.color = {1, 0, 0, 1};
    WorldSprite decal;
    decal.facing = SpriteFacing::Ground;
    decal.position = {1, 0, 0};
    decal.color = {0, 1, 0, 1};
    R().BeginFrame(cam, kBackground);
    R().DrawSprite(billboard);
    R().DrawSprite(decal);
    R().EndFrame();
    Capture();
    auto at = [&](Vector3 world) { return At(WorldToScreenPoint(cam, Viewport(), world)); };
    EXPECT_GT(at({-1, 1, 0}).r, 200);
    // A flat sprite at this height would end at z 0.3, but the sight line through y 1.25 comes
    // down to y 1 at about z 0.45, so this pixel is red only if the sprite stands up.
    EXPECT_GT(at({-1, 1.25f, 0}).r, 200) << "a billboard faces the camera, so its top edge is still covered";
    EXPECT_GT(at({1, 0, 0}).g, 200);
    EXPECT_GT(at({1, 0, 0.4f}).g, 200);
    // The sight line through this point meets the ground at about z 0.88, which must lie beyond
    // the decal's default size.
    EXPECT_TRUE(IsBackground(at({1, 0.6f, 0}))) << "a ground sprite has no height";
}

// With a point shape and zero speed all 20 particles stay stacked on the emitter, and equal start
// and end colours rule out a fade, so one centre pixel is enough to check them.
TEST_P(QuadRendering, ParticlesAreDrawnAroundTheEmitter) {
    PerspectiveCamera cam = LookingAt({0, 2, -5}, {0, 1, 0});
    ParticleSettings s;
    s.shape = EmitterShape::Point;
    s.speedMin = s.speedMax = 0.0f;
    s.sizeMin = s.sizeMax = 0.5f;
    s.startColor = s.endColor = {1, 1, 0, 1};
    s.rate = 0.0f;
    s.bursts = {{0.0f, 20}};
    ParticleEffect particles(s);
    particles.SetPose({0, 1, 0}, {});
    particles.Play();
    // One step fires the burst set for time 0; without it there would be nothing to draw.
    particles.Simulate(0.1f);
    ASSERT_EQ(particles.ParticleCount(), 20);
    R().BeginFrame(cam, kBackground);
    R().DrawParticles(particles);
    R().EndFrame();
    // Each particle becomes one quad.
    EXPECT_EQ(R().Stats().worldQuads, 20u);
    Capture();
    Rgb centre = At(WorldToScreenPoint(cam, Viewport(), {0, 1, 0}));
    EXPECT_GT(centre.r, 200);
    EXPECT_GT(centre.g, 200);
    EXPECT_LT(centre.b, 80);
    EXPECT_TRUE(IsBackground(At(WorldToScreenPoint(cam, Viewport(), {1.0f, 1, 0}))));
}

// Each case lists the quarters of the rect that must be coloured, with y growing downwards. Radial
// fills start at the top and turn clockwise, or anticlockwise with fromEnd: 0.25 covers the top
// right quarter, 0.75 leaves just the top left one empty. Vertical fills rise from the bottom, and
// with no fill mode the amount has no effect.
struct FillCase {
    const char* name;
    UiFill fill;
    float amount;
    bool fromEnd;
    bool topLeft, topRight, bottomLeft, bottomRight;   // which quarters are coloured
};

TEST_P(QuadRendering, ImageFillsColourOnlyTheirFraction) {
    const FillCase cases[] = {
        {"radial quarter", UiFill::Radial360, 0.25f, false, false, true, false, false},
        {"radial three quarters", UiFill::Radial360, 0.75f, false, false, true, true, true},
        {"radial quarter anticlockwise", UiFill::Radial360, 0.25f, true, true, false, false, false},
        {"horizontal half", UiFill::Horizontal, 0.5f, false, true, false, true, false},
        {"horizontal half from the right", UiFill::Horizontal, 0.5f, true, false, true, false, true},
        {"vertical half", UiFill::Vertical, 0.5f, false, false, false, true, true},
        {"no fill", UiFill::None, 0.1f, false, true, true, true, true},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        UiImage image;
        image.rect = {60, 100, 120, 120};
        image.color = {1, 0.5f, 0, 1};
        image.fill = c.fill;
        image.fillAmount = c.amount;
        image.fillFromEnd = c.fromEnd;
        // The interface is placed in pixels, so this camera just satisfies BeginFrame and has no
        // influence on the result.
        R().BeginFrame(LookingAt({0, 0, -5}, {}), kBackground);
        R().Ui().DrawImage(image);
        R().EndFrame();
        Capture();
        // The rect spans x 60 to 180 and y 100 to 220, so its centre is (120, 160) and an offset
        // of 30 lands in the middle of each quarter, well away from the fill edges. The last
        // check, at y 80, is 20 pixels above the rect.
        const int cx = 120, cy = 160, d = 30;
        EXPECT_EQ(!IsBackground(At(cx - d, cy - d)), c.topLeft) << "top left";
        EXPECT_EQ(!IsBackground(At(cx + d, cy - d)), c.topRight) << "top right";
        EXPECT_EQ(!IsBackground(At(cx - d, cy + d)), c.bottomLeft) << "bottom left";
        EXPECT_EQ(!IsBackground(At(cx + d, cy + d)), c.bottomRight) << "bottom right";
        EXPECT_TRUE(IsBackground(At(cx, cy - 80))) << "nothing outside the rect";
    }
}

TEST_P(QuadRendering, PanelHasRoundedCornersAndABorder) {
    UiPanelStyle style;
    style.fill = {0, 0, 1, 1};
    style.border = {1, 1, 1, 1};
    style.cornerRadius = 30;
    style.borderWidth = 6;
    R().BeginFrame(LookingAt({0, 0, -5}, {}), kBackground);
    R().Ui().DrawPanel({40, 40, 190, 100}, style);
    R().EndFrame();
    Capture();
    // The panel covers x 40 to 230 and y 40 to 140, so this is its exact centre.
    Rgb middle = At(135, 90);
    EXPECT_GT(middle.b, 200);
    EXPECT_LT(middle.r, 40);
    // x 43 lies within the 6 pixel border, which runs from 40 to 46. Pure white sums to 765.
    Rgb edge = At(43, 90);
    EXPECT_GT(edge.Sum(), 700) << "white border along the left edge";
    // The corner arc is centred on (70, 70) with radius 30; (42, 42) is about 40 away from it and
    // so falls outside.
    EXPECT_TRUE(IsBackground(At(42, 42))) << "the corner is cut round";
}

// Draws a word, then sorts every pixel of the frame by colour and by whether it lies in the box
// computed from the size DrawText returned. Wrong alignment or a wrong measurement puts coloured
// pixels outside.
TEST_P(QuadRendering, TextStaysInsideItsMeasuredBox) {
    const FontAtlas* font = TestFont();
    ASSERT_NE(font, nullptr);
    struct TextCase {
        const char* name;
        TextAlign align;
        float outline;
    };
    const TextCase cases[] = {{"left", TextAlign::Left, 0.0f},
                              {"centred", TextAlign::Center, 0.0f},
                              {"right, outlined", TextAlign::Right, 4.0f}};
    const UiRect box{10, 200, 250, 80};
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        TextStyle style;
        style.font = font;
        style.size = 56;
        style.color = {1, 1, 0, 1};
        style.align = c.align;
        style.verticalAlign = TextVerticalAlign::Middle;
        style.outlineWidth = c.outline;
        style.outlineColor = {0, 0, 1, 1};
        R().BeginFrame(LookingAt({0, 0, -5}, {}), kBackground);
        Vector2 size = R().Ui().DrawText("TOWER", box, style);
        R().EndFrame();
        Capture();
        // The word has to be narrower than the box, or the three alignments could not be told
        // apart by the offsets below.
        ASSERT_GT(size.x, 100.0f);
        ASSERT_LT(size.x, box.width);
        // For a width of 200 in the 250 wide box starting at x 10, text starts at x 10 when left
        // aligned, 35 when centred and 60 when right aligned.
        float x0 = box.x + (c.align == TextAlign::Left ? 0.0f
                            : c.align == TextAlign::Center ? (box.width - size.x) * 0.5f
                                                           : box.width - size.x);
        float y0 = box.y + (box.height - size.y) * 0.5f;
        // The outline may reach past the measured size by its own width; two more pixels allow for
        // soft edges.
        float margin = c.outline + 2.0f;
        int textInside = 0, textOutside = 0, outlineInside = 0, outlineOutside = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                Rgb p = At(x, y);
                // Strict limits for yellow and blue leave out the blended edge pixels and the grey
                // background, which count as neither.
                bool text = p.r > 200 && p.g > 200 && p.b < 80;
                bool outline = p.b > 200 && p.r < 60 && p.g < 60;
                bool inside = x >= x0 - margin && x <= x0 + size.x + margin && y >= y0 - margin &&
                              y <= y0 + size.y + margin;
                (inside ? textInside : textOutside) += text;
                (inside ? outlineInside : outlineOutside) += outline;
            }
        EXPECT_GT(textInside, 800);
        EXPECT_EQ(textOutside, 0);
        EXPECT_EQ(outlineOutside, 0);
        if (c.outline > 0.0f) {
            EXPECT_GT(outlineInside, 400);
        } else {
            // The style keeps its blue outline colour in every case, so this proves that a width
            // of zero draws no outline.
            EXPECT_EQ(outlineInside, 0);
        }
    }
}

// Combines a lit mesh, a ground sprite, a panel, text and a radial image in one frame, saves it,
// and reads the file back with an independent decoder.
TEST_P(QuadRendering, ScreenshotWritesTheFrameAsPng) {
    PerspectiveCamera cam = LookingAt({0, 3, -4}, {0, 0, 0});
    MeshData cube = MakeCube();
    GpuHandle handle;
    Material m;
    m.color = {0.3f, 0.7f, 0.4f, 1};
    Texture ring = MakeRingTexture(64, 8);
    R().BeginFrame(cam, {0.35f, 0.55f, 0.8f, 1});
    R().DrawMesh(cube, handle, Matrix4::TRS({0, 0.5f, 0}, Quaternion::Euler(0, 30, 0), Vector3::One()), m);
    WorldSprite shadow;
    shadow.facing = SpriteFacing::Ground;
    shadow.size = {2.2f, 2.2f};
    // The sprite stores a pointer, so the ring texture must stay alive while the frame uses it.
    shadow.texture = &ring;
    shadow.color = {1, 1, 0.3f, 1};
    R().DrawSprite(shadow);
    UiPanelStyle panel;
    panel.fill = {0.1f, 0.1f, 0.2f, 0.8f};
    panel.border = {1, 0.8f, 0.2f, 1};
    panel.cornerRadius = 16;
    panel.borderWidth = 3;
    R().Ui().DrawPanel({15, 15, 240, 70}, panel);
    TextStyle text;
    text.font = TestFont();
    text.size = 40;
    text.align = TextAlign::Center;
    text.verticalAlign = TextVerticalAlign::Middle;
    text.outlineWidth = 3;
    R().Ui().DrawText("Wave 3", {15, 15, 240, 70}, text);
    UiImage timer;
    timer.rect = {195, 400, 60, 60};
    timer.fill = UiFill::Radial360;
    timer.fillAmount = 0.25f;
    timer.color = {1, 0.3f, 0.2f, 1};
    R().Ui().DrawImage(timer);
    R().EndFrame();

    // One file per graphics API: the parameterised runs may go in parallel.
    std::string path = testing::TempDir() + "rollway_render_screenshot_" +
                       std::to_string(static_cast<int>(GetParam())) + ".png";
    ASSERT_TRUE(R().SaveScreenshot(path));
    int w = 0, h = 0, channels = 0;
    // Asking for 4 channels gives four bytes per pixel whatever the file holds; the index below
    // relies on that.
    unsigned char* png = stbi_load(path.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    // Top-left pixel: the clear colour (rows are stored top to bottom).
    EXPECT_NEAR(png[0], 89, 3);
    // The clear colour's 0.35 and 0.8 become 89 and 204. The panel starts at 15, so it leaves this
    // corner free.
    EXPECT_NEAR(png[2], 204, 3);
    // Bottom-right area: inside the timer's filled quarter.
    size_t i = (static_cast<size_t>(410) * static_cast<size_t>(w) + 240) * 4;
    // The timer is centred on (225, 430) and its quarter covers the top right, so (240, 410) is
    // inside. The byte offset is (410 * 270 + 240) * 4 = 443760, the red channel.
    EXPECT_GT(png[i], 200);
    // The checks since the null test do not return early, so the decoded buffer is released even
    // when one fails.
    stbi_image_free(png);
}

INSTANTIATE_TEST_SUITE_P(Apis, QuadRendering, testing::Values(GraphicsApi::Es3, GraphicsApi::Core33), ApiName);

}  // namespace
}  // namespace rollway::render::test
