/*
 * Gives each rendering test a hidden GL context and a renderer, a copy of the finished frame to
 * read pixels from, and simple geometry to draw. A test draws between BeginFrame and EndFrame,
 * calls Capture, and then reads colours through At, often at a point projected with the same
 * camera. The mesh helpers all build on AddFace, so cubes and quads share one winding and one
 * vertex layout.
 */
#pragma once
// Shared pieces of the rendering tests: an offscreen GL fixture run once per API, pixel
// access, and small meshes built the way the game builds them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/FontAtlas.h"
#include "engine/render/GlContext.h"
#include "engine/render/Renderer.h"
#include "platform/CameraMath.h"
#include "platform/MeshData.h"

namespace rollway::render::test {

// Signed ints let tests subtract channels without wrapping; Sum reaches 765 for white.
struct Rgb {
    int r = 0, g = 0, b = 0;
    int Sum() const { return r + g + b; }
};

// The results become part of test names, so they must be distinct and use letters, digits or
// underscores.
inline const char* ApiName(const testing::TestParamInfo<GraphicsApi>& info) {
    return info.param == GraphicsApi::Es3 ? "Es3" : "Core33";
}

// A fresh 9:16 offscreen context and renderer per test, skipped where GL is unavailable.
class RenderTest : public testing::TestWithParam<GraphicsApi> {
protected:
    static constexpr int kWidth = 270;
    static constexpr int kHeight = 480;

    // A missing context skips the test, while a renderer that fails on a working context is a
    // failure. In both cases the test body is left out but TearDown still runs, so it has to cope
    // with empty pointers.
    void SetUp() override {
        GlContextOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.offscreen = true;
        options.resizable = false;
        options.api = GetParam();
        std::string error;
        context_ = GlContext::Create(options, &error);
        if (!context_) GTEST_SKIP() << "no GL context in this environment: " << error;
        renderer_ = Renderer::Create(*context_, {}, &error);
        ASSERT_TRUE(renderer_) << error;
    }
    void TearDown() override {
        // The renderer was built on the context, so it has to go first, while the context still
        // exists.
        renderer_.reset();
        context_.reset();
    }

    Renderer& R() { return *renderer_; }
    Vector2 Viewport() const { return {static_cast<float>(kWidth), static_cast<float>(kHeight)}; }

    // Call after EndFrame. At reads this stored copy, so later frames stay unseen until the next
    // Capture.
    void Capture() {
        ASSERT_TRUE(renderer_->ReadPixels(&pixels_, &width_, &height_));
        ASSERT_EQ(width_, kWidth);
        ASSERT_EQ(height_, kHeight);
    }
    Rgb At(int x, int y) const {
        // Points off the screen read as black, which IsBackground rejects, so a badly projected
        // point cannot pass for empty background.
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
        size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }
    // Drops the fraction to get the pixel and ignores depth.
    Rgb At(Vector3 screen) const { return At(static_cast<int>(screen.x), static_cast<int>(screen.y)); }

    std::unique_ptr<GlContext> context_;
    std::unique_ptr<Renderer> renderer_;
    std::vector<uint8_t> pixels_;
    int width_ = 0, height_ = 0;
};

// Position and target must differ, or there is no direction to look along.
inline PerspectiveCamera LookingAt(Vector3 position, Vector3 target, float fov = 50.0f) {
    PerspectiveCamera c;
    c.position = position;
    c.rotation = Quaternion::LookRotation(target - position);
    c.fieldOfView = fov;
    c.nearClip = 0.1f;
    c.farClip = 100.0f;
    return c;
}

// One square face of side `size` around `center`, facing `normal`, wound clockwise seen
// from the front.
inline void AddFace(MeshData& mesh, Vector3 center, Vector3 normal, float size, bool withNormals) {
    Vector3 n = normal.Normalized();
    // Up cannot serve as the helper axis for a face pointing up or down, because its projection
    // onto that face would be zero.
    Vector3 v = std::fabs(n.y) > 0.9f ? Vector3::Right() : Vector3::Up();
    v = Vector3::ProjectOnPlane(v, n).Normalized() * (size * 0.5f);
    Vector3 u = Vector3::Cross(v, n.Normalized() * 1.0f).Normalized() * (size * 0.5f);   // cross(u, v) = n
    // Each face gets its own four vertices, so normals stay flat. Indices are shifted by the count
    // so far: the second face uses 4, 5, 6 and 4, 6, 7.
    uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
    Vector3 corners[4] = {center - u - v, center + u - v, center + u + v, center - u + v};
    Vector2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
        mesh.vertices.push_back(corners[i]);
        mesh.uvs.push_back(uvs[i]);
        // All faces of a mesh must agree on withNormals, or the normals would no longer match the
        // vertices one to one.
        if (withNormals) mesh.normals.push_back(n);
    }
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.triangles.push_back(base + i);
    ++mesh.version;
}

inline MeshData MakeCube(float size = 1.0f, bool withNormals = true) {
    MeshData m;
    float h = size * 0.5f;
    const Vector3 normals[6] = {Vector3::Up(), Vector3::Down(), Vector3::Right(),
                                Vector3::Left(), Vector3::Forward(), Vector3::Back()};
    // Each face sits half a side from the origin along its normal, giving 24 vertices and 36
    // indices in total.
    for (const Vector3& n : normals) AddFace(m, n * h, n, size, withNormals);
    return m;
}

inline MeshData MakeQuad(Vector3 normal, float size = 1.0f) {
    MeshData m;
    AddFace(m, {}, normal, size, true);
    return m;
}

// The Bold atlas, loaded once for the whole test binary (CPU only, shared by renderers).
inline const FontAtlas* TestFont() {
    // Null if loading fails, so callers check it. The atlas stays owned here and the pointer
    // remains valid between tests.
    static std::unique_ptr<FontAtlas> font = FontAtlas::LoadDejaVu(FontFace::Bold, nullptr);
    return font.get();
}

}  // namespace rollway::render::test
