// Scenes built from components (camera, meshes, sprites, particles, canvases) drawn by
// the SceneRenderer offscreen and checked by their pixels.
#include <memory>

#include "RenderTestSupport.h"
#include "engine/input/InputState.h"
#include "engine/render/SceneCamera.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/World.h"
#include "platform/Log.h"
#include "platform/Pictures.h"
#include "platform/Rendering.h"
#include "platform/UI.h"

namespace rollway::render::test {
namespace {

// In bytes this is about (26, 26, 77), since 0.1 * 255 = 25.5 and 0.3 * 255 = 76.5. Checks for
// bare background compare against those numbers.
constexpr Color kSky{0.1f, 0.1f, 0.3f, 1.0f};

// Compares channel by channel, so a single channel beyond the tolerance fails the match. With the
// default of 12, an expected 230 accepts 218 to 242.
bool Near(Rgb p, int r, int g, int b, int tolerance = 12) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

// Gives every test its own world and scene renderer on top of the renderer from RenderTest. A test
// fills the world through the Add helpers, calls Draw(), then checks pixels with At() and counters
// with R().Stats().
class SceneRendering : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // A skip or fatal failure in the base SetUp() only returns from that function, so it is
        // tested again here before R() is used to build the scene renderer.
        if (IsSkipped() || HasFatalFailure()) return;
        // The game sees the drawable's size, as the program arranges.
        input_.SetScreenSize(kWidth, kHeight);
        // Current() is a shared pointer that now points into this fixture, so TearDown() has to
        // clear it before the fixture is destroyed.
        input::InputState::Current() = &input_;
        world_ = std::make_unique<World>();
        scene_ = std::make_unique<SceneRenderer>(R());
    }
    // Takes things down in reverse order: the scene renderer built on R() goes before the world,
    // and the base class comes last. After a skipped SetUp() both pointers are null and reset()
    // does nothing.
    void TearDown() override {
        scene_.reset();
        world_.reset();
        input::InputState::Current() = nullptr;
        RenderTest::TearDown();
    }

    // With the default rotation the camera looks along +z, which is why a cube at the origin is
    // sampled on its near face at z = -0.5.
    Camera& AddCamera(Vector3 position, Quaternion rotation = {}) {
        SceneObject& o = CreateObject("Camera");
        o.GetTransform().SetPositionAndRotation(position, rotation);
        Camera& c = o.AddComponent<Camera>();
        c._background = kSky;
        return c;
    }
    MeshRenderer& AddCube(const std::string& name, Vector3 position, Color colour) {
        SceneObject& o = CreateObject(name);
        o.GetTransform().SetLocalPosition(position);
        o.AddComponent<MeshFilter>()._shape = "cube";
        MeshRenderer& r = o.AddComponent<MeshRenderer>();
        r._color = colour;
        // Unlit, so the colour reaches the screen without shading and can be predicted: 0.9
        // becomes about 230 and 0.1 about 26. A test of lighting has to turn this back on.
        r._lit = false;
        return r;
    }
    Canvas& AddCanvas(int sortOrder = 0) {
        SceneObject& o = CreateObject("Canvas");
        Canvas& c = o.AddComponent<Canvas>();
        c._sortOrder = sortOrder;
        return c;
    }
    // An element pinned to the canvas's top-left corner, in reference pixels (1080 x 1920).
    SceneObject& AddElement(Canvas& canvas, Vector2 position, Vector2 size) {
        SceneObject& o = CreateObject("Element", &canvas.GetTransform());
        RectTransform& rt = o.AddComponent<RectTransform>();
        // Coinciding anchors make _sizeDelta the full size, and the zero pivot makes
        // _anchoredPosition the top-left corner, with y growing downwards. Position (40, 40) and
        // size (400, 200) cover 40..440 x 40..240 on the canvas.
        rt._anchorMin = rt._anchorMax = rt._pivot = {0, 0};
        rt._anchoredPosition = position;
        rt._sizeDelta = size;
        return o;
    }
    Image& AddImage(Canvas& canvas, Vector2 position, Vector2 size, Color colour) {
        Image& image = AddElement(canvas, position, size).AddComponent<Image>();
        image._color = colour;
        return image;
    }

    // Steps the world by one frame of 1/60 s, renders it and captures the result, in that order.
    // Pixel checks describe the latest call, so changes to the scene show up only after another
    // one.
    void Draw() {
        world_->Frame(1.0f / 60.0f);
        scene_->Render(*world_);
        Capture();
    }
    // Projects through the camera of the last rendered frame, so Draw() must have run first.
    Vector3 ScreenOf(Vector3 world) const { return WorldToScreenPoint(scene_->FrameCamera(), Viewport(), world); }

    input::InputState input_;
    std::unique_ptr<World> world_;
    std::unique_ptr<SceneRenderer> scene_;
};

TEST_P(SceneRendering, CameraCubeSpriteAndInterfaceShowWhereTheyAre) {
    AddCamera({0, 0, -5});
    AddCube("Cube", {0, 0, 0}, {0.9f, 0.1f, 0.1f, 1});
    SceneObject& marker = CreateObject("Marker");
    // The sprite spans y 1.5..2.1, clear of the cube's top at 0.5, so neither can hide the other.
    marker.GetTransform().SetLocalPosition({0, 1.8f, 0});
    SpriteRenderer& sprite = marker.AddComponent<SpriteRenderer>();
    sprite._picture = "white";
    sprite._color = {0.1f, 0.9f, 0.1f, 1};
    sprite._size = {0.6f, 0.6f};
    Canvas& canvas = AddCanvas();
    AddImage(canvas, {40, 40}, {400, 200}, {0.1f, 0.2f, 0.95f, 1});
    Text& label = AddElement(canvas, {0, 1500}, {1080, 300}).AddComponent<Text>();
    label._text = "IIIII";
    label._fontSize = 220;
    label._color = {1, 1, 1, 1};

    Draw();
    ASSERT_TRUE(scene_->HadSceneCamera());
    EXPECT_TRUE(Near(At(ScreenOf({0, 0, -0.5f})), 230, 26, 26)) << "the cube's face";
    EXPECT_TRUE(Near(At(ScreenOf({0, 1.8f, 0})), 26, 230, 26)) << "the sprite";
    EXPECT_TRUE(Near(At(2, kHeight / 2), 26, 26, 77)) << "the camera's background at the left edge";
    // Canvas scale: 270 / 1080 = 0.25, so the image covers pixels 10..110 x 10..60.
    EXPECT_TRUE(Near(At(60, 35), 26, 51, 242)) << "the image";
    EXPECT_TRUE(Near(At(120, 35), 26, 26, 77)) << "right of the image";
    // The label's bar-shaped glyphs sit in the middle of its box (y 375..450).
    int bright = 0;
    // Row 412 is the middle of the label's box. A pixel counts when its channels add up to more
    // than 600 of 765; the background adds up to about 129 and cannot count.
    for (int x = 0; x < kWidth; ++x) bright += At(x, 412).Sum() > 600;
    EXPECT_GT(bright, 10) << "the text's strokes cross the middle of its box";
}

TEST_P(SceneRendering, WithoutCameraTheDefaultViewAndBackgroundShow) {
    AddCube("Cube", {4.5f, 0, 8}, {0.9f, 0.9f, 0.1f, 1});
    Draw();
    EXPECT_FALSE(scene_->HadSceneCamera());
    // The expected colour is read from a default-constructed camera, so the test follows the
    // default instead of repeating its numbers.
    Color sky = Camera{}._background;
    EXPECT_TRUE(Near(At(2, 2), ToByte(sky.r), ToByte(sky.g), ToByte(sky.b))) << "the default background";
    EXPECT_TRUE(Near(At(ScreenOf({4.5f, 0.5f, 8})), 230, 230, 26)) << "the cube on the board";
}

TEST_P(SceneRendering, CubesSharingAShapeUploadOnceAndDrawTogether) {
    AddCamera({0, 0, -8});
    // The centres are x = -2.25, -0.75, 0.75 and 2.25, leaving gaps of 0.5 between cubes one unit
    // wide.
    for (int i = 0; i < 4; ++i) AddCube("Cube", {-2.25f + 1.5f * static_cast<float>(i), 0, 0}, {0.9f, 0.1f, 0.1f, 1});
    Draw();
    EXPECT_EQ(R().Stats().meshUploads, 1u);
    EXPECT_EQ(R().Stats().drawCalls, 1u);
    EXPECT_EQ(R().Stats().meshInstances, 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Near(At(ScreenOf({-2.25f + 1.5f * static_cast<float>(i), 0, -0.5f})), 230, 26, 26)) << i;
    Draw();
    // The upload counter runs on across frames, so it staying at 1 means that the second frame
    // reused the mesh.
    EXPECT_EQ(R().Stats().meshUploads, 1u) << "no upload in the next frame";
}

TEST_P(SceneRendering, InactiveAndDisabledThingsAreNotDrawn) {
    AddCamera({0, 0, -5});
    MeshRenderer& hidden = AddCube("Hidden", {-1, 0, 0}, {0.9f, 0.1f, 0.1f, 1});
    // The two cubes are hidden in different ways, one by disabling its renderer and the other by
    // deactivating its whole object. Both must drop out before drawing, so the instance count is
    // zero and not merely the pixels blank.
    hidden.SetEnabled(false);
    MeshRenderer& inactive = AddCube("Inactive", {1, 0, 0}, {0.9f, 0.1f, 0.1f, 1});
    inactive.Object().SetActive(false);
    Canvas& canvas = AddCanvas();
    AddImage(canvas, {40, 40}, {400, 200}, {0.1f, 0.2f, 0.95f, 1}).SetEnabled(false);
    Draw();
    EXPECT_EQ(R().Stats().meshInstances, 0u);
    EXPECT_EQ(R().Stats().uiQuads, 0u);
    EXPECT_TRUE(Near(At(ScreenOf({-1, 0, -0.5f})), 26, 26, 77));
}

TEST_P(SceneRendering, LaterSiblingsAndHigherSortOrdersDrawOnTop) {
    AddCamera({0, 0, -5});
    Canvas& front = AddCanvas(1);   // made first, drawn last
    Canvas& back = AddCanvas(0);
    // In pixels red covers 0..100 x 0..100, green 50..150 x 0..100 and blue 0..50 x 50..100. So
    // (25, 25) is red alone, (75, 25) is red under green and (25, 75) is red under blue.
    AddImage(back, {0, 0}, {400, 400}, {1, 0, 0, 1});
    AddImage(back, {200, 0}, {400, 400}, {0, 1, 0, 1});   // over the red one's right half
    AddImage(front, {0, 200}, {200, 200}, {0, 0, 1, 1});  // over the red one's lower left
    Draw();
    EXPECT_TRUE(Near(At(25, 25), 255, 0, 0));
    EXPECT_TRUE(Near(At(75, 25), 0, 255, 0)) << "the later sibling covers the earlier one";
    EXPECT_TRUE(Near(At(25, 75), 0, 0, 255)) << "the canvas of higher sort order covers the other";
}

TEST_P(SceneRendering, ImagesFillAndUseRegisteredPictures) {
    AddCamera({0, 0, -5});
    // A 2 x 1 picture: yellow left, magenta right.
    ASSERT_TRUE(RegisterPicture("test_halves", 2, 1, {255, 255, 0, 255, 255, 0, 255, 255}));
    Canvas& canvas = AddCanvas();
    // On screen this is 200 x 50 pixels, with the centres of the two texels at x = 50 and 150. The
    // samples at 20 and 180 lie outside them, where smoothing between the halves has no effect.
    Image& halves = AddImage(canvas, {0, 0}, {800, 200}, {1, 1, 1, 1});
    halves._picture = "test_halves";
    Image& bar = AddImage(canvas, {0, 400}, {800, 200}, {1, 1, 1, 1});
    bar._fillMethod = FillMethod::Horizontal;
    // A quarter of the bar's 200 pixels is 50, so x = 25 is filled and x = 100 shows the
    // background.
    bar._fillAmount = 0.25f;
    Draw();
    EXPECT_TRUE(Near(At(20, 25), 255, 255, 0)) << "the picture's left half";
    EXPECT_TRUE(Near(At(180, 25), 255, 0, 255)) << "the picture's right half";
    EXPECT_TRUE(Near(At(25, 125), 255, 255, 255)) << "inside the filled quarter";
    EXPECT_TRUE(Near(At(100, 125), 26, 26, 77)) << "beyond the filled quarter";
}

// A picture registered by its maker costs nothing until it is drawn: the first draw makes
// it, later draws use what it made, and a maker that makes nothing draws white.
TEST_P(SceneRendering, PicturesFromAMakerAreMadeOnTheirFirstDrawOnly) {
    AddCamera({0, 0, -5});
    // Pictures are registered by name through free functions, not through the fixture, so each
    // API's run uses names of its own and does not meet those of the other.
    const std::string suffix = GetParam() == GraphicsApi::Es3 ? "es" : "core";
    const std::string name = "test_made_" + suffix, broken = "test_made_nothing_" + suffix;
    int made = 0;
    // The maker delivers its picture by registering it under the same name, and counts its calls
    // in the test's local variable.
    ASSERT_TRUE(RegisterPictureMaker(name, [&made, name] {
        ++made;
        RegisterPicture(name, 1, 1, {0, 255, 0, 255});
    }));
    ASSERT_TRUE(RegisterPictureMaker(broken, [] {}));
    EXPECT_TRUE(HasPicture(name));
    // Asking whether the picture exists must not run the maker, hence this check after
    // HasPicture().
    EXPECT_EQ(made, 0);
    Canvas& canvas = AddCanvas();
    AddImage(canvas, {0, 0}, {400, 200}, {1, 1, 1, 1})._picture = name;
    AddImage(canvas, {0, 400}, {400, 200}, {1, 1, 1, 1})._picture = broken;
    ScopedLogCapture log;
    Draw();
    // The second frame would expose a maker that is run again or a failure that is reported again.
    Draw();
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(Near(At(50, 25), 0, 255, 0)) << "the made picture";
    EXPECT_TRUE(Near(At(50, 125), 255, 255, 255)) << "the maker that made nothing";
    int reports = 0;
    for (const std::string& line : log.Lines()) reports += line.find(broken) != std::string::npos;
    EXPECT_EQ(reports, 1);
}

TEST_P(SceneRendering, UnknownPictureDrawsWhiteAndIsReportedOnce) {
    AddCamera({0, 0, -5});
    Canvas& canvas = AddCanvas();
    // A name of its own per run: each name is reported once per program.
    const std::string name = std::string("no_such_picture_") + (GetParam() == GraphicsApi::Es3 ? "es" : "core");
    AddImage(canvas, {0, 0}, {400, 400}, {1, 1, 1, 1})._picture = name;
    ScopedLogCapture log;
    Draw();
    Draw();
    EXPECT_TRUE(Near(At(50, 50), 255, 255, 255));
    int reports = 0;
    for (const std::string& line : log.Lines()) reports += line.find(name) != std::string::npos;
    EXPECT_EQ(reports, 1) << log.Joined();
    // Drawing white in place of the picture must not register anything under the missing name.
    EXPECT_FALSE(HasPicture(name));
}

TEST_P(SceneRendering, DirectionalLightLightsTheScene) {
    AddCamera({0, 3, -4}, Quaternion::LookRotation(Vector3{0, -3, 4}));
    MeshRenderer& cube = AddCube("Cube", {}, {0.8f, 0.8f, 0.8f, 1});
    // Undoes the unlit setting from AddCube(), without which the light could not change the cube's
    // colour.
    cube._lit = true;
    SceneObject& sun = CreateObject("Sun");
    Light& light = sun.AddComponent<Light>();
    light._directional = true;
    light._color = {1, 0.1f, 0.1f, 1};   // red light: the top turns red
    light._intensity = 1.0f;
    // Shining straight down, the light meets the top face head on, and the raised camera looks at
    // that face.
    sun.GetTransform().SetForward(Vector3::Down());
    Draw();
    Rgb top = At(ScreenOf({0, 0.5f, 0}));
    // The cube is grey, so a red channel well above the green one can come only from the light's
    // colour. The margin of 60 leaves the exact shading open.
    EXPECT_GT(top.r, top.g + 60) << top.r << "," << top.g << "," << top.b;
}

TEST_P(SceneRendering, ParticlesAreDrawnWhilePlaying) {
    AddCamera({0, 0, -5});
    SceneObject& o = CreateObject("Sparks");
    ParticleSystem& ps = o.AddComponent<ParticleSystem>();
    ps._burst = 20;
    // Without speed the particles stay at the emitter in the centre of the view, and the lifetime
    // of 10 s far outlasts the one frame drawn, so all 20 are still there to count.
    ps._speed = 0.0f;
    ps._size = 1.0f;
    ps._endSize = 1.0f;
    ps._color = ps._endColor = {1, 1, 1, 1};
    ps._lifetime = 10.0f;
    ps.Play();
    Draw();
    EXPECT_EQ(R().Stats().worldQuads, 20u);
    EXPECT_GT(At(kWidth / 2, kHeight / 2).Sum(), 600) << "the blobs' bright centres";
}

// A model drawn as one combined mesh, with a limb turned at its joint, covers the same
// pixels in the same colours as its parts drawn one by one.
TEST_P(SceneRendering, CombinedModelLooksLikeItsParts) {
    // The camera looks at (0, 0.6, 0), the centre of the body: its position plus the direction
    // given.
    AddCamera({0.6f, 1.2f, -2.2f}, Quaternion::LookRotation(Vector3{-0.6f, -0.6f, 2.2f}));
    // Each call of build() overwrites this, so it refers to the arm of the model built last.
    SceneObject* arm = nullptr;
    auto build = [&](const std::string& name) -> SceneObject& {
        SceneObject& model = CreateObject(name);
        // The model is put together while inactive, and the caller activates it once its parts,
        // and any component added to the root, are in place.
        model.SetActive(false);
        model.GetTransform().SetLocalRotation(Quaternion::AngleAxis(20, Vector3::Up()));
        auto part = [&](SceneObject& parent, const char* shape, Vector3 at, Vector3 size, Color colour) {
            SceneObject& o = CreateObject(shape, &parent.GetTransform());
            o.GetTransform().SetLocalPosition(at);
            o.GetTransform().SetLocalScale(size);
            o.AddComponent<MeshFilter>()._shape = shape;
            o.AddComponent<MeshRenderer>()._color = colour;
        };
        part(model, "capsule_low", {0, 0.6f, 0}, {0.36f, 0.24f, 0.26f}, {0.4f, 0.55f, 0.25f, 1});
        part(model, "sphere_low", {0, 0.96f, 0}, {0.27f, 0.27f, 0.27f}, {0.6f, 0.77f, 0.4f, 1});
        arm = &CreateObject("Arm", &model.GetTransform());
        arm->GetTransform().SetLocalPosition({0.23f, 0.78f, 0});
        part(*arm, "capsule_low", {0, -0.15f, 0}, {0.1f, 0.15f, 0.1f}, {0.9f, 0.3f, 0.2f, 1});
        part(*arm, "cube", {0, -0.3f, 0.15f}, {0.05f, 0.05f, 0.4f}, {0.8f, 0.8f, 0.85f, 1});
        return model;
    };
    SceneObject& parts = build("Parts");
    parts.SetActive(true);
    // The arm turns after activation, at the same point as in the combined model below, so both
    // frames show the same pose.
    arm->GetTransform().SetLocalRotation(Quaternion::AngleAxis(40, Vector3::Right()));
    Draw();
    EXPECT_EQ(R().Stats().meshInstances, 4u);
    // A copy, because the next Draw() replaces the captured pixels.
    const std::vector<uint8_t> separate = pixels_;
    parts.SetActive(false);

    SceneObject& combined = build("Combined");
    CombinedMesh& c = combined.AddComponent<CombinedMesh>();
    // Names the arm as a joint, so that its parts can still turn against the body although
    // everything is one mesh. It is set before activation.
    c._joints = {Ref<SceneObject>(arm)};
    combined.SetActive(true);
    arm->GetTransform().SetLocalRotation(Quaternion::AngleAxis(40, Vector3::Right()));
    Draw();
    EXPECT_EQ(R().Stats().meshInstances, 1u);
    EXPECT_EQ(R().Stats().drawCalls, 1u);
    int covered = 0, differing = 0;
    // Pixels are four bytes each; the inner loop compares red, green and blue and leaves out
    // alpha.
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        int d = 0;
        for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(pixels_[i + k] - separate[i + k]));
        // A pixel belongs to the model when red and blue together differ from the background by
        // more than 20. This looks at the first picture alone, while differences are counted over
        // the whole view.
        covered += std::abs(separate[i] - 26) + std::abs(separate[i + 2] - 77) > 20;
        differing += d > 12;
    }
    EXPECT_GT(covered, 2000) << "the model fills a good part of the view";
    // Fewer than one in a hundred may differ, which allows for edge pixels: with 5000 covered, at
    // most 49.
    EXPECT_LT(differing, covered / 100) << "of " << covered << " model pixels";
}

INSTANTIATE_TEST_SUITE_P(Apis, SceneRendering, testing::Values(GraphicsApi::Es3, GraphicsApi::Core33), ApiName);

}  // namespace
}  // namespace rollway::render::test
