// Meshes drawn offscreen and checked by their pixels.
#include "RenderTestSupport.h"

namespace rollway::render::test {
namespace {

// 0.1 of full scale is 25.5, about 26 in an 8-bit pixel. IsBackground accepts 23 to 29 in all
// three channels, which leaves room for rounding.
const Color kBackground{0.1f, 0.1f, 0.1f, 1.0f};

bool IsBackground(Rgb p) { return std::abs(p.r - 26) <= 3 && std::abs(p.g - 26) <= 3 && std::abs(p.b - 26) <= 3; }

// With lighting off, the pixel shows the material colour multiplied by the vertex and instance
// colours, so the tests can compare it with fixed thresholds.
Material Unlit(Color c) {
    Material m;
    m.color = c;
    m.lit = false;
    return m;
}

using MeshRendering = RenderTest;

// The light travels down and away from the camera. At unit length its direction is about (0,
// -0.89, 0.45), so the top face (normal +y) gets 0.89 of it and the front face (normal -z) 0.45,
// on top of the same ambient. The camera stands above and in front because it has to see both
// faces.
TEST_P(MeshRendering, LitCubeTopFaceIsBrighterThanItsSide) {
    SceneLighting light;
    light.direction = {0.0f, -1.0f, 0.5f};
    light.intensity = 1.0f;
    light.color = {1, 1, 1, 1};
    light.ambient = {0.2f, 0.2f, 0.2f, 1};
    R().SetLighting(light);
    PerspectiveCamera cam = LookingAt({0, 2.5f, -3}, {0, 0, 0});
    Material red;
    red.color = {0.9f, 0.2f, 0.2f, 1};
    // With normals (smooth path) and without (flat normals from the surface itself).
    for (bool withNormals : {true, false}) {
        SCOPED_TRACE(withNormals ? "mesh normals" : "derived normals");
        MeshData cube = MakeCube(1.0f, withNormals);
        // A new handle per pass gives each cube variant its own upload.
        GpuHandle handle;
        R().BeginFrame(cam, kBackground);
        R().DrawMesh(cube, handle, Matrix4::Identity(), red);
        R().EndFrame();
        Capture();
        Rgb top = At(WorldToScreenPoint(cam, Viewport(), {0, 0.5f, 0}));
        Rgb side = At(WorldToScreenPoint(cam, Viewport(), {0, 0, -0.5f}));
        EXPECT_GT(top.r, top.g + 60) << "top face shows the material colour";
        EXPECT_GT(side.r, side.g + 20) << "front face shows the material colour";
        EXPECT_GT(top.Sum(), side.Sum() + 60) << "top " << top.Sum() << " side " << side.Sum();
        // The sight line from (0, 2.5, -3) through (0, 1.2, 0) is still at about y 0.98 above the
        // cube's back edge at z 0.5, so it clears the top at y 0.5 and ends in the background.
        EXPECT_TRUE(IsBackground(At(WorldToScreenPoint(cam, Viewport(), {0, 1.2f, 0})))) << "above the cube";
    }
}

TEST_P(MeshRendering, RepeatedCubesAppearOncePerInstance) {
    PerspectiveCamera cam = LookingAt({0, 0, -6}, {0, 0, 0});
    MeshData cube = MakeCube(0.5f);
    Material blue = Unlit({0.2f, 0.4f, 1.0f, 1});
    constexpr int kCount = 5;
    std::vector<MeshInstance> instances;
    // The centres run from y -2 to 2 in steps of one and the cubes are half a unit high, so a
    // strip of background stays visible between neighbours. Without that gap the run count below
    // would merge cubes.
    for (int i = 0; i < kCount; ++i)
        instances.push_back({Matrix4::TRS({0, -2.0f + i, 0}, Quaternion::Euler(0, 30, 0), Vector3::One()), {1, 1, 1, 1}});

    // Explicitly instanced, and as separate draws that the renderer merges into one.
    for (bool explicitInstancing : {true, false}) {
        SCOPED_TRACE(explicitInstancing ? "DrawMeshInstanced" : "repeated DrawMesh");
        GpuHandle handle;
        R().BeginFrame(cam, kBackground);
        if (explicitInstancing)
            R().DrawMeshInstanced(cube, handle, instances.data(), instances.size(), blue);
        else
            for (const MeshInstance& inst : instances) R().DrawMesh(cube, handle, inst.model, blue);
        R().EndFrame();
        // These two counters hold the values of a single frame, so both passes expect the same
        // numbers. The repeated draws share mesh, handle and material, which lets them end up in
        // one call.
        EXPECT_EQ(R().Stats().drawCalls, 1u);
        EXPECT_EQ(R().Stats().meshInstances, static_cast<uint32_t>(kCount));
        Capture();
        // Separate runs of non-background pixels down the middle column.
        int runs = 0;
        // A run starts where a filled pixel follows a background one: background, filled, filled,
        // background, filled counts as two. Starting with false also counts a run that begins in
        // row 0.
        bool inside = false;
        for (int y = 0; y < kHeight; ++y) {
            bool filled = !IsBackground(At(kWidth / 2, y));
            if (filled && !inside) ++runs;
            inside = filled;
        }
        EXPECT_EQ(runs, kCount);
    }
}

// The material is white, so each cube must show exactly its instance colour: about 255 in one
// channel and 0 in the others. Swapped or ignored instance data would fail one of the four limits.
TEST_P(MeshRendering, InstanceColoursTintTheMaterial) {
    PerspectiveCamera cam = LookingAt({0, 0, -6}, {0, 0, 0});
    MeshData cube = MakeCube(0.8f);
    MeshInstance instances[2] = {{Matrix4::TRS({0, 1, 0}, {}, Vector3::One()), {1, 0, 0, 1}},
                                 {Matrix4::TRS({0, -1, 0}, {}, Vector3::One()), {0, 1, 0, 1}}};
    GpuHandle handle;
    R().BeginFrame(cam, kBackground);
    R().DrawMeshInstanced(cube, handle, instances, 2, Unlit({1, 1, 1, 1}));
    R().EndFrame();
    Capture();
    // The cubes are 0.8 wide, so z -0.4 is the middle of the face turned to the camera.
    Rgb upper = At(WorldToScreenPoint(cam, Viewport(), {0, 1, -0.4f}));
    Rgb lower = At(WorldToScreenPoint(cam, Viewport(), {0, -1, -0.4f}));
    EXPECT_GT(upper.r, 200);
    EXPECT_LT(upper.g, 40);
    EXPECT_GT(lower.g, 200);
    EXPECT_LT(lower.r, 40);
}

// The rotation and scale go into the model matrix; visible is the expected result at the centre
// pixel.
struct FacingCase {
    const char* name;
    Quaternion rotation;
    Vector3 scale;
    bool doubleSided;
    bool visible;
};

// A single quad whose front faces the camera (-z), turned and mirrored.
TEST_P(MeshRendering, OnlyFrontFacesShowAlsoUnderMirroredMatrices) {
    // A negative scale on one axis reverses the winding on screen without turning the quad round.
    // Mirrored in x, the normal stays at -z and the quad must show; with a half turn added the
    // normal points to +z and it must be hidden. Culling by winding alone would get both cases
    // wrong.
    const FacingCase cases[] = {
        {"front towards the camera", {}, {1, 1, 1}, false, true},
        {"turned away", Quaternion::Euler(0, 180, 0), {1, 1, 1}, false, false},
        {"mirrored in x", {}, {-1, 1, 1}, false, true},
        {"mirrored in y", {}, {1, -1, 1}, false, true},
        {"mirrored and turned away", Quaternion::Euler(0, 180, 0), {-1, 1, 1}, false, false},
        {"turned away, double-sided", Quaternion::Euler(0, 180, 0), {1, 1, 1}, true, true},
    };
    PerspectiveCamera cam = LookingAt({0, 0, -3}, {0, 0, 0});
    MeshData quad = MakeQuad(Vector3::Back());
    for (const FacingCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool instanced : {false, true}) {
            SCOPED_TRACE(instanced ? "instanced" : "single draw");
            Material green = Unlit({0.1f, 0.9f, 0.2f, 1});
            green.doubleSided = c.doubleSided;
            Matrix4 model = Matrix4::TRS({}, c.rotation, c.scale);
            GpuHandle handle;
            R().BeginFrame(cam, kBackground);
            if (instanced) {
                // Next to an unmirrored copy, so one call holds both windings.
                MeshInstance both[2] = {{model, {1, 1, 1, 1}}, {Matrix4::TRS({0, 1.5f, 0}, {}, Vector3::One()), {1, 1, 1, 1}}};
                R().DrawMeshInstanced(quad, handle, both, 2, green);
            } else {
                R().DrawMesh(quad, handle, model, green);
            }
            R().EndFrame();
            Capture();
            Rgb centre = At(kWidth / 2, kHeight / 2);
            // Comparing the two flags checks both directions: a quad missing where it should show
            // and one drawn where it should be culled.
            EXPECT_EQ(!IsBackground(centre), c.visible) << centre.r << "," << centre.g << "," << centre.b;
            if (c.visible) {
                EXPECT_GT(centre.g, 200);
            }
        }
    }
}

// meshUploads keeps adding up across frames, unlike the per-frame draw counters, so the test works
// with differences from a starting value.
TEST_P(MeshRendering, UploadsAgainOnlyWhenTheMeshChanges) {
    PerspectiveCamera cam = LookingAt({0, 0, -3}, {0, 0, 0});
    MeshData quad = MakeQuad(Vector3::Back(), 2.0f);
    quad.colors.assign(quad.vertices.size(), Color{1, 0, 0, 1});
    GpuHandle handle;
    // Captures quad and handle by reference, so each call draws the mesh as it is at that moment
    // and reuses the same GPU copy.
    auto drawFrame = [&]() {
        R().BeginFrame(cam, kBackground);
        R().DrawMesh(quad, handle, Matrix4::Identity(), Unlit({1, 1, 1, 1}));
        R().EndFrame();
        Capture();
        return At(kWidth / 2, kHeight / 2);
    };
    uint32_t before = R().Stats().meshUploads;
    // The first frame uploads and the second must reuse the buffers, hence one upload for two
    // frames.
    EXPECT_GT(drawFrame().r, 200);
    EXPECT_GT(drawFrame().r, 200);
    EXPECT_EQ(R().Stats().meshUploads, before + 1);

    quad.colors.assign(quad.vertices.size(), Color{0, 0, 1, 1});
    // Colours edited in place have to be announced by raising the version, as AddFace does after
    // adding a face.
    ++quad.version;
    Rgb after = drawFrame();
    EXPECT_GT(after.b, 200);
    EXPECT_LT(after.r, 40);
    EXPECT_EQ(R().Stats().meshUploads, before + 2);

    // A rebuilt mesh assigned over the old one, carrying the same version number.
    MeshData rebuilt = MakeQuad(Vector3::Back(), 2.0f);
    rebuilt.colors.assign(rebuilt.vertices.size(), Color{0, 1, 0, 1});
    // With equal numbers the version alone cannot reveal the new content, yet the third upload is
    // required. Detecting a change therefore has to take in more than this counter.
    rebuilt.version = quad.version;
    quad = std::move(rebuilt);
    EXPECT_GT(drawFrame().g, 200);
    EXPECT_EQ(R().Stats().meshUploads, before + 3);
}

// The bad index must cost just its own mesh. Drawing the broken mesh first shows that the rejected
// upload does not spoil the draw that follows in the same frame.
TEST_P(MeshRendering, BrokenMeshIsSkippedAndLaterDrawsStillWork) {
    PerspectiveCamera cam = LookingAt({0, 0, -3}, {0, 0, 0});
    MeshData broken = MakeQuad(Vector3::Back(), 2.0f);
    broken.triangles[2] = 99;   // past the four vertices
    MeshData good = MakeQuad(Vector3::Back(), 0.5f);
    GpuHandle brokenHandle, goodHandle;
    R().BeginFrame(cam, kBackground);
    R().DrawMesh(broken, brokenHandle, Matrix4::Identity(), Unlit({1, 0, 0, 1}));
    R().DrawMesh(good, goodHandle, Matrix4::Identity(), Unlit({0, 1, 0, 1}));
    R().EndFrame();
    Capture();
    EXPECT_GT(At(kWidth / 2, kHeight / 2).g, 200);
    // This pixel lies outside the small good quad but inside the area that the quad of size 2
    // would cover.
    EXPECT_TRUE(IsBackground(At(kWidth / 2, kHeight / 2 + 60))) << "the broken quad drew nothing";
}

// Depth is measured from the camera at z -3, so the quad at z -0.5 is the nearer one, at distance
// 2.5 against 3.5.
TEST_P(MeshRendering, TransparentMeshesBlendBackToFront) {
    PerspectiveCamera cam = LookingAt({0, 0, -3}, {0, 0, 0});
    MeshData quad = MakeQuad(Vector3::Back(), 1.0f);
    Material red = Unlit({1, 0, 0, 0.5f});
    Material green = Unlit({0, 1, 0, 0.5f});
    red.transparent = green.transparent = true;
    GpuHandle farHandle, nearHandle;
    R().BeginFrame(cam, kBackground);
    // Submitted near first; drawn far first, and the near one does not hide the far one.
    R().DrawMesh(quad, nearHandle, Matrix4::TRS({0, 0, -0.5f}, {}, Vector3::One()), green);
    R().DrawMesh(quad, farHandle, Matrix4::TRS({0, 0, 0.5f}, {}, Vector3::One()), red);
    R().EndFrame();
    Capture();
    Rgb p = At(kWidth / 2, kHeight / 2);
    // Red over the background gives r 140 and g 13; green over that gives r 70 and g 134. The
    // opposite order would swap the two results, and a near quad hiding the far one would leave r
    // at about 13.
    EXPECT_NEAR(p.g, 134, 10);   // green over (red over background)
    EXPECT_NEAR(p.r, 70, 10);
}

// Runs each test above once per graphics API, with ApiName supplying the suffix of the test name.
INSTANTIATE_TEST_SUITE_P(Apis, MeshRendering, testing::Values(GraphicsApi::Es3, GraphicsApi::Core33), ApiName);

}  // namespace
}  // namespace rollway::render::test
