// A steady scene must render without allocating: every operator new is counted while
// frames are drawn.
#include <cstdlib>
#include <memory>
#include <new>

#include "RenderTestSupport.h"
#include "engine/input/InputState.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/World.h"
#include "platform/Rendering.h"
#include "platform/UI.h"

// The sanitizer build keeps its own allocator.
#if !defined(__SANITIZE_ADDRESS__)

#include "support/CountingAllocator.h"

namespace rollway::render::test {
namespace {

using SceneRenderAllocation = RenderTest;

// Builds a scene that mixes meshes, a sprite, particles, interface and text, lets it settle, then
// counts allocations over 20 further renders.
TEST_P(SceneRenderAllocation, SteadySceneDrawsWithoutAllocating) {
    input::InputState input;
    input.SetScreenSize(kWidth, kHeight);
    // Current holds a plain pointer to this local object. The inner block destroys the scene and
    // world first, and the pointer is cleared before input itself goes away.
    input::InputState::Current() = &input;
    {
        World world;
        SceneRenderer scene(R());
        scene.SetDebugDraw(true);
        scene.SetDebugSurface({{-3, -3, 3}, {-3, 3, 3}, {3, 3, 3}});
        SceneObject& camera = CreateObject("Camera");
        camera.GetTransform().SetPosition({0, 0, -6});
        camera.AddComponent<Camera>();
        for (int i = 0; i < 20; ++i) {
            SceneObject& o = CreateObject("Block");
            // Integer division lays the blocks out in rows of five: block 7 lands at x 0, y -1.
            o.GetTransform().SetPosition({static_cast<float>(i % 5) - 2.0f, static_cast<float>(i / 5) - 2.0f, 4.0f});
            o.AddComponent<MeshFilter>()._shape = i % 2 ? "cube" : "sphere";
            // Seven of the 20 blocks are transparent, in both shapes, so opaque and transparent
            // drawing are both measured.
            o.AddComponent<MeshRenderer>()._transparent = i % 3 == 0;
        }
        SceneObject& decal = CreateObject("Decal");
        decal.AddComponent<SpriteRenderer>()._picture = "ring";
        ParticleSystem& sparks = CreateObject("Sparks").AddComponent<ParticleSystem>();
        sparks._looping = true;
        sparks._rate = 30;
        SceneObject& canvas = CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        SceneObject& panel = CreateObject("Panel", &canvas.GetTransform());
        panel.AddComponent<RectTransform>();
        Image& image = panel.AddComponent<Image>();
        image._picture = "rounded_panel";
        image._cornerRadius = 20;
        SceneObject& label = CreateObject("Label", &canvas.GetTransform());
        label.AddComponent<RectTransform>()._sizeDelta = {600, 200};
        Text& text = label.AddComponent<Text>();
        text._text = "Wave 3 / 10";
        text._outlineWidth = 4;
        text._outlineColor = {0, 0, 0, 1};
        sparks.Play();

        for (int i = 0; i < 5; ++i) {   // uploads, fonts and buffer growth happen here
            world.Frame(1.0f / 60.0f);
            scene.Render(world);
        }
        g_counting = true;
        g_allocations = 0;
        // Only Render is measured. The world does not advance here, so the scene stays the same
        // and the cost of simulation stays out of the count.
        for (int i = 0; i < 20; ++i) scene.Render(world);
        // Counting has to end before the checks, since the test framework may allocate.
        g_counting = false;
        EXPECT_EQ(g_allocations, 0);
        // These counts show that the scene was really drawn; an empty frame would also allocate
        // nothing. The 20 blocks plus the surface make 21.
        EXPECT_EQ(R().Stats().meshInstances, 21u) << "the blocks and the debug surface";
        EXPECT_GT(R().Stats().uiQuads, 10u);
        // More than one quad means that particles were drawn besides the decal.
        EXPECT_GT(R().Stats().worldQuads, 1u);
    }
    input::InputState::Current() = nullptr;
}

// Drawing must stay free of allocations under both graphics APIs.
INSTANTIATE_TEST_SUITE_P(Apis, SceneRenderAllocation, testing::Values(GraphicsApi::Es3, GraphicsApi::Core33),
                         ApiName);

}  // namespace
}  // namespace rollway::render::test

#endif  // !__SANITIZE_ADDRESS__
