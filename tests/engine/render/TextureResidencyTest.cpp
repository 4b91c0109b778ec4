// Textures reach the GPU before play and stay there while they live: a texture left
// undrawn for a long time is not uploaded again at its next draw, one that is gone gives
// its GPU copy back, and a prewarmed texture is not uploaded at its first real draw.
#include <memory>

#include "RenderTestSupport.h"
#include "engine/render/ProceduralTextures.h"

namespace rollway::render::test {
namespace {

using TextureResidency = RenderTest;

const Color kBackground{0.1f, 0.1f, 0.1f, 1.0f};

// Every way a frame can draw a texture: a textured mesh, a sprite, an interface image.
void DrawWith(Renderer& r, const MeshData& quad, GpuHandle& handle, const Texture& texture) {
    r.BeginFrame(LookingAt({0, 0, -3}, {0, 0, 0}), kBackground);
    Material m;
    m.texture = &texture;
    r.DrawMesh(quad, handle, Matrix4::Identity(), m);
    WorldSprite sprite;
    sprite.texture = &texture;
    r.DrawSprite(sprite);
    UiImage image;
    image.rect = {0, 0, 20, 20};
    image.texture = &texture;
    r.Ui().DrawImage(image);
    r.EndFrame();
}

void EmptyFrames(Renderer& r, int count) {
    for (int i = 0; i < count; ++i) {
        r.BeginFrame(LookingAt({0, 0, -3}, {0, 0, 0}), kBackground);
        r.EndFrame();
    }
}

TEST_P(TextureResidency, LiveTexturesStayAndGoneOnesAreFreed) {
    MeshData quad = MakeQuad(Vector3::Back());
    GpuHandle handle;
    Texture kept = MakeDiscTexture(16);
    auto passing = std::make_unique<Texture>(MakeRingTexture(16, 3));
    DrawWith(R(), quad, handle, kept);
    DrawWith(R(), quad, handle, *passing);
    const uint32_t uploads = R().Stats().textureUploads;
    const size_t resident = R().GpuTextures();

    passing.reset();
    EmptyFrames(R(), 2000);   // far longer than meshes are kept undrawn
    EXPECT_EQ(R().GpuTextures(), resident - 1) << "the texture that is gone gave its copy back";
    DrawWith(R(), quad, handle, kept);
    EXPECT_EQ(R().Stats().textureUploads, uploads) << "the live texture was still there";
    kept.MarkChanged();
    DrawWith(R(), quad, handle, kept);
    EXPECT_EQ(R().Stats().textureUploads, uploads + 1) << "changed pixels still upload";
}

TEST_P(TextureResidency, PrewarmedTexturesDrawWithoutUploading) {
    Texture disc = MakeDiscTexture(16);
    Texture glyphs(8, 8, TextureFormat::R8);
    Texture picture = MakeRingTexture(32, 4);
    picture.filter = TextureFilter::Mipmapped;
    const uint32_t before = R().Stats().textureUploads;
    R().Prewarm({&disc, &glyphs, &picture});
    const uint32_t after = R().Stats().textureUploads;
    EXPECT_GE(after, before + 3) << "the three, and the renderer's white for plain draws";
    EXPECT_EQ(R().Stats().prewarms, 1u);

    MeshData quad = MakeQuad(Vector3::Back());
    GpuHandle handle;
    for (const Texture* t : {&disc, &glyphs, &picture}) DrawWith(R(), quad, handle, *t);
    EXPECT_EQ(R().Stats().textureUploads, after);
    EXPECT_EQ(R().Stats().meshUploads, 1u) << "the warm-up's own shapes are not counted";

    // The warm-up's frame is thrown away: the next frame shows only what it draws.
    R().Prewarm({&disc});
    EmptyFrames(R(), 1);
    Capture();
    EXPECT_EQ(At(kWidth / 2, kHeight / 2).Sum(), 3 * 26);
}

INSTANTIATE_TEST_SUITE_P(Apis, TextureResidency, testing::Values(GraphicsApi::Es3, GraphicsApi::Core33), ApiName);

}  // namespace
}  // namespace rollway::render::test
