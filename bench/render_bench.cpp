// The GL renderer alone: one offscreen 1080 x 1920 frame of a made-up scene shaped like a level
// (boxes, instanced units, decals, a particle effect, an interface with text).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/FontAtlas.h"
#include "engine/render/GlContext.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/Renderer.h"

using namespace rollway;
using namespace rollway::render;

namespace {

// A box with every face split into n x n quads, flat normals, wound clockwise from outside.
MeshData SubdividedBox(int n) {
    MeshData m;
    const Vector3 normals[6] = {Vector3::Up(), Vector3::Down(), Vector3::Right(),
                                Vector3::Left(), Vector3::Forward(), Vector3::Back()};
    for (const Vector3& normal : normals) {
        // v must not be parallel to the normal, or the cross product below would be zero; the top
        // and bottom faces therefore use Right. For Up this gives v = +x and u = +z, and Cross(u,
        // v) is the normal again.
        Vector3 v = std::fabs(normal.y) > 0.9f ? Vector3::Right() : Vector3::Up();
        Vector3 u = Vector3::Cross(v, normal);
        // Each face gets its own (n + 1)² vertices, because a corner shared between faces could
        // hold only one normal. For n = 3 that is 16 per face and 96 in all.
        uint32_t base = static_cast<uint32_t>(m.vertices.size());
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i) {
                // Runs from −0.5 to 0.5, so the box has side 1 around the origin and a scale in
                // its matrix is its final size. n must be at least 1, since 0 would divide by
                // zero.
                float a = static_cast<float>(i) / static_cast<float>(n) - 0.5f;
                float b = static_cast<float>(j) / static_cast<float>(n) - 0.5f;
                m.vertices.push_back(normal * 0.5f + u * a + v * b);
                m.normals.push_back(normal);
            }
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                // With n = 3, i = 1 and j = 2, k is base + 9 and the quad becomes 9, 10, 14 and 9,
                // 14, 13, counted from base.
                uint32_t k = base + static_cast<uint32_t>(j * (n + 1) + i);
                uint32_t row = static_cast<uint32_t>(n + 1);
                for (uint32_t t : {k, k + 1, k + row + 1, k, k + row + 1, k + row}) m.triangles.push_back(t);
            }
    }
    return m;
}

// Low-poly ball for the units: smooth normals.
MeshData Ball(int rings, int segments) {
    MeshData m;
    for (int r = 0; r <= rings; ++r)
        for (int s = 0; s <= segments; ++s) {
            // Rings run from the bottom pole at −90° to the top one at 90°. The loop over s
            // includes the last segment, so yaw 360 repeats yaw 0 and the index sums below need no
            // wrap-around.
            float pitch = -90.0f + 180.0f * static_cast<float>(r) / static_cast<float>(rings);
            float yaw = 360.0f * static_cast<float>(s) / static_cast<float>(segments);
            Vector3 p{CosDeg(pitch) * SinDeg(yaw), SinDeg(pitch), CosDeg(pitch) * CosDeg(yaw)};
            // p has length 1, so it serves as the normal as it is and gives a radius of 0.3 when
            // scaled.
            m.vertices.push_back(p * 0.3f);
            m.normals.push_back(p);
        }
    uint32_t row = static_cast<uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            uint32_t k = static_cast<uint32_t>(r) * row + static_cast<uint32_t>(s);
            // Same winding as the box. In the first and last ring one triangle of each quad
            // collapses at the pole, so 16 of the 96 triangles of Ball(6, 8) have practically no
            // area.
            for (uint32_t t : {k, k + 1, k + row + 1, k, k + row + 1, k + row}) m.triangles.push_back(t);
        }
    return m;
}

// Owns everything one frame needs. Build() must have returned true before DrawFrame(), which uses
// the renderer and fonts unchecked. Members are destroyed in reverse order, so handles, textures
// and fonts go before the renderer, and the renderer before its context; keep that order when
// adding members.
struct BenchScene {
    std::unique_ptr<GlContext> context;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<FontAtlas> bold, book;
    MeshData box = SubdividedBox(3);          // 108 triangles
    MeshData ball = Ball(6, 8);               // 96 triangles
    MeshData ground = SubdividedBox(1);
    // One handle per mesh, passed along with it on each draw and kept between frames, so the
    // upload falls into the warm-up frames.
    GpuHandle boxHandle, ballHandle, groundHandle;
    std::vector<Matrix4> boxes;
    // Runs parallel to boxes: entry i is the index into materials for box i, so both must grow
    // together.
    std::vector<int> boxColour;
    std::vector<MeshInstance> units;
    Material materials[6];
    Texture softCircle = MakeSoftCircleTexture(64);
    Texture ring = MakeRingTexture(64, 6);
    Texture icon = MakeDiscTexture(64);
    ParticleEffect sparks;
    PerspectiveCamera camera;
    std::string error;

    // Stops at the first part that can't be created and returns false, with the members after it
    // still unset; the caller reports error.
    bool Build() {
        GlContextOptions options;
        options.width = 1080;
        options.height = 1920;
        options.offscreen = true;
        context = GlContext::Create(options, &error);
        if (!context) return false;
        renderer = Renderer::Create(*context, {}, &error);
        if (!renderer) return false;
        bold = FontAtlas::LoadDejaVu(FontFace::Bold, &error);
        book = FontAtlas::LoadDejaVu(FontFace::Book, &error);
        if (!bold || !book) return false;

        camera.position = {4.5f, 14.0f, -6.0f};
        camera.rotation = Quaternion::Euler(55.0f, 0.0f, 0.0f);
        camera.fieldOfView = 60.0f;
        const Color colours[6] = {{0.55f, 0.45f, 0.35f, 1}, {0.4f, 0.6f, 0.3f, 1}, {0.6f, 0.6f, 0.65f, 1},
                                  {0.8f, 0.3f, 0.2f, 1},    {0.3f, 0.4f, 0.8f, 1}, {0.9f, 0.8f, 0.4f, 1}};
        for (int i = 0; i < 6; ++i) materials[i].color = colours[i];
        // 300 boxes: the 9 x 16 block grid plus obstacles and towers.
        for (int i = 0; i < 300; ++i) {
            float x = static_cast<float>(i % 15) * 0.62f;
            float z = static_cast<float>(i / 15) * 0.85f;
            float h = 0.3f + static_cast<float>((i * 7) % 5) * 0.15f;
            // Lifting the centre by half the height puts each base on −0.65. Box 4 has h = 0.3 + 3
            // × 0.15 = 0.75, so its centre is at −0.275 and its top at 0.1.
            boxes.push_back(Matrix4::TRS({x, h * 0.5f - 0.65f, z}, Quaternion::Euler(0, static_cast<float>(i * 13 % 90), 0),
                                         {0.5f, h, 0.5f}));
            // Consecutive boxes never share a material, so the draw loop changes it on each call.
            boxColour.push_back(i % 6);
        }
        for (int i = 0; i < 150; ++i)
            units.push_back({Matrix4::TRS({0.3f + static_cast<float>(i % 10) * 0.9f, -0.35f,
                                           1.0f + static_cast<float>(i / 10) * 1.0f},
                                          {}, Vector3::One()),
                             {1.0f, 0.6f + 0.02f * static_cast<float>(i % 20), 0.5f, 1.0f}});
        ParticleSettings s;
        // At 200 particles a second living at most 1.2 s, about 240 can be alive, so the limit
        // isn't what sets the load.
        s.maxParticles = 300;
        s.rate = 200.0f;
        s.lifetimeMin = 0.8f;
        s.lifetimeMax = 1.2f;
        s.speedMin = 1.0f;
        s.speedMax = 3.0f;
        s.sizeMin = 0.1f;
        s.sizeMax = 0.25f;
        s.gravity = {0, -4.0f, 0};
        s.startColor = {1, 0.8f, 0.3f, 1};
        s.endColor = {1, 0.2f, 0.1f, 0};
        s.blend = BlendMode::Additive;
        s.lengthScale = 2.0f;
        sparks.SetSettings(s);
        sparks.SetPose({4.5f, 0.0f, 8.0f}, {});
        sparks.Play();
        // Two seconds of simulation outlast the longest life of 1.2 s, so births and deaths are
        // already in balance in the first frame drawn.
        for (int i = 0; i < 120; ++i) sparks.Simulate(1.0f / 60.0f);
        return true;
    }

    void DrawFrame() {
        Renderer& r = *renderer;
        r.BeginFrame(camera, {0.45f, 0.65f, 0.85f, 1});
        // The unit box scaled to a height of 0.1 around −0.7 has its top at −0.65, where the boxes
        // stand.
        r.DrawMesh(ground, groundHandle, Matrix4::TRS({4.5f, -0.7f, 8.0f}, {}, {12.0f, 0.1f, 22.0f}), materials[1]);
        for (size_t i = 0; i < boxes.size(); ++i)
            r.DrawMesh(box, boxHandle, boxes[i], materials[boxColour[i]]);
        // All 150 units go out in one call, in contrast to the 300 separate calls for the boxes.
        r.DrawMeshInstanced(ball, ballHandle, units.data(), units.size(), materials[3]);
        for (int i = 0; i < 20; ++i) {
            WorldSprite decal;
            decal.facing = SpriteFacing::Ground;
            // Lies 0.01 above the ground's top, as at equal height the two surfaces would fight in
            // the depth test.
            decal.position = {static_cast<float>(i % 5) * 2.0f, -0.64f, static_cast<float>(i / 5) * 4.0f};
            decal.size = {1.2f, 1.2f};
            decal.texture = i % 2 ? &ring : &softCircle;
            decal.color = {0, 0, 0, 0.5f};
            r.DrawSprite(decal);
        }
        // Advances by a fixed step, not by the time measured, so a slow frame doesn't get more
        // particle work than a fast one.
        sparks.Simulate(1.0f / 60.0f);
        r.DrawParticles(sparks);

        UiDrawList& ui = r.Ui();
        UiPanelStyle panel;
        panel.fill = {0.1f, 0.12f, 0.2f, 0.85f};
        panel.border = {1, 0.85f, 0.3f, 1};
        panel.cornerRadius = 24;
        panel.borderWidth = 4;
        for (int i = 0; i < 15; ++i)
            ui.DrawPanel({40.0f + static_cast<float>(i % 5) * 200.0f, 40.0f + static_cast<float>(i / 5) * 130.0f, 180, 110},
                         panel);
        for (int i = 0; i < 25; ++i) {
            // Made anew on each pass, so the radial fill of the first icon in a row doesn't carry
            // over to the other four.
            UiImage image;
            image.rect = {40.0f + static_cast<float>(i % 5) * 200.0f, 1500.0f + static_cast<float>(i / 5) * 80.0f, 70, 70};
            image.texture = &icon;
            image.color = {0.9f, 0.5f, 0.2f, 1};
            if (i % 5 == 0) {
                image.fill = UiFill::Radial360;
                // Grows with the row, from 0.1 in the first to 0.5 in the fifth.
                image.fillAmount = 0.1f * static_cast<float>(i / 5 + 1);
            }
            ui.DrawImage(image);
        }
        for (int i = 0; i < 10; ++i)
            ui.DrawRect({120.0f + static_cast<float>(i % 5) * 200.0f, 1450.0f, 120, 20}, {0.2f, 0.9f, 0.3f, 0.8f});
        TextStyle text;
        for (int i = 0; i < 10; ++i) {
            // The style is reused between passes, so whatever varies has to be set each time,
            // including the outline back to 0.
            text.font = i % 3 == 0 ? book.get() : bold.get();
            text.size = 40.0f + static_cast<float>(i) * 8.0f;
            text.align = TextAlign::Center;
            text.verticalAlign = TextVerticalAlign::Middle;
            text.outlineWidth = i % 2 ? 4.0f : 0.0f;
            ui.DrawText(i % 2 ? "Wave 12 / 30" : "Gold 1250", {0, 450.0f + static_cast<float>(i) * 100.0f, 1080, 100}, text);
        }
        r.EndFrame();
        r.Finish();
        r.Present();
    }
};

void BM_RenderSyntheticFrame(benchmark::State& state) {
    BenchScene scene;
    if (!scene.Build()) {
        state.SkipWithError(("no offscreen GL renderer: " + scene.error).c_str());
        return;
    }
    for (int i = 0; i < 3; ++i) scene.DrawFrame();   // uploads and buffer growth happen here
    // When the variable is set, its value is the path of a picture of one extra frame, drawn and
    // saved before the timed loop so that it costs no measured time.
    if (const char* png = std::getenv("ROLLWAY_RENDER_BENCH_PNG")) {
        scene.DrawFrame();
        scene.renderer->SaveScreenshot(png);
    }
    for (auto _ : state) scene.DrawFrame();
    // Taken as they stand after the last frame and not divided by the iterations; only fps is
    // turned into a rate.
    const RenderStats& stats = scene.renderer->Stats();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["triangles"] = stats.triangles;
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["uiQuads"] = stats.uiQuads;
}
// Uses wall time, because CPU time would leave out any waiting for the GPU; fps is then based on
// wall time too.
BENCHMARK(BM_RenderSyntheticFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
