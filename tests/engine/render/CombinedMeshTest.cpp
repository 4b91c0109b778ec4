// A model's plain-coloured parts merged into one mesh: which parts are taken, their
// colours, sharing between copies, and parts under a joint following the joint's turn.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/scene/World.h"
#include "platform/Rendering.h"

namespace rollway {
namespace {

// These tests build small models from coloured parts and check what a CombinedMesh makes of them.
// Root leaves the model inactive so that parts, colours and joints can all be set before
// SetActive(true) wakes it, which is when the parts are merged and their renderers switched off.
// The results are compared with the built-in shapes vertex by vertex, or by mesh identity where
// copies should share. The last test takes the other path, in which a template's model is combined
// for the copies made from it.
class CombinedMeshTest : public ::testing::Test {
protected:
    // Made inactive and woken whole, as a pooled copy is.
    SceneObject& Root(const std::string& name) {
        SceneObject& o = CreateObject(name);
        o.SetActive(false);
        return o;
    }
    MeshRenderer& Part(SceneObject& parent, const std::string& name, const std::string& shape, Color colour,
                       Vector3 position = {}, Vector3 scale = {1, 1, 1}) {
        SceneObject& o = CreateObject(name, &parent.GetTransform());
        o.GetTransform().SetLocalPosition(position);
        o.GetTransform().SetLocalScale(scale);
        o.AddComponent<MeshFilter>()._shape = shape;
        MeshRenderer& r = o.AddComponent<MeshRenderer>();
        r._color = colour;
        return r;
    }

    // A member, so the world exists before a test creates its first object and lasts until the
    // test is over.
    World world;
};

constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

TEST_F(CombinedMeshTest, PlainPartsBecomeOneMeshInTheirColoursAndOthersStayAsTheyAre) {
    SceneObject& model = Root("Model");
    MeshRenderer& red = Part(model, "Red", "cube", kRed);
    MeshRenderer& green = Part(model, "Green", "sphere_low", kGreen, {0, 1, 0});
    MeshRenderer& glass = Part(model, "Glass", "cube", kBlue);
    glass._transparent = true;
    MeshRenderer& painted = Part(model, "Painted", "cube", kBlue);
    painted._texture = "ring";
    MeshRenderer& off = Part(model, "Off", "cube", kBlue);
    off.SetEnabled(false);
    MeshRenderer& hidden = Part(model, "Hidden", "cube", kBlue);
    hidden.Object().SetActive(false);
    MeshRenderer& glow = Part(model, "Glow", "cube", kBlue);
    glow._lit = false;
    SceneObject& inner = CreateObject("Inner", &model.GetTransform());
    MeshRenderer& innerPart = Part(inner, "Inner Part", "cube", kBlue);
    // The inner model has a CombinedMesh of its own, so the outer one must leave everything below
    // it alone; its blue cube may not appear in the outer counts.
    inner.AddComponent<CombinedMesh>();
    CombinedMesh& combined = model.AddComponent<CombinedMesh>();
    // Waking the root wakes the inner model too, so both have combined by the time the checks run.
    model.SetActive(true);

    ASSERT_EQ(combined.Parts().size(), 2u) << "lit and unlit parts apart";
    EXPECT_TRUE(combined.Parts()[0].lit);
    EXPECT_FALSE(combined.Parts()[1].lit);
    // Red, Green and Glow: the count covers the lit and the unlit mesh together.
    EXPECT_EQ(combined.CombinedRenderers(), 3);
    EXPECT_FALSE(red.Enabled());
    EXPECT_FALSE(green.Enabled());
    EXPECT_FALSE(glow.Enabled());
    EXPECT_TRUE(glass.Enabled()) << "blended parts are drawn on their own";
    EXPECT_TRUE(painted.Enabled()) << "textured parts are drawn on their own";
    EXPECT_TRUE(hidden.Enabled()) << "a part not shown is left out";
    // This renderer was off from the start. That its part was not merged shows in the count of 3
    // above and in the vertex total below.
    EXPECT_FALSE(off.Enabled());
    EXPECT_FALSE(innerPart.Enabled()) << "the inner model combined its own part";

    const MeshData& mesh = *combined.Parts()[0].mesh;
    const MeshData& cube = *MakeBuiltinMesh("cube");
    const MeshData& sphere = *MakeBuiltinMesh("sphere_low");
    ASSERT_EQ(mesh.vertices.size(), cube.vertices.size() + sphere.vertices.size());
    ASSERT_EQ(mesh.colors.size(), mesh.vertices.size());
    // Parts are appended in hierarchy order, so the first vertex belongs to the red cube and the
    // last to the green sphere.
    EXPECT_EQ(mesh.colors.front(), kRed);
    EXPECT_EQ(mesh.colors.back(), kGreen);
    EXPECT_EQ(mesh.triangles.size(), cube.triangles.size() + sphere.triangles.size());
    EXPECT_NEAR(mesh.vertices.back().y, sphere.vertices.back().y + 1.0f, 1e-5f) << "placed where its part was";
    // With no joints listed, the mesh carries no joint numbers for its vertices.
    EXPECT_TRUE(mesh.joints.empty());
}

TEST_F(CombinedMeshTest, CopiesWithTheSamePartsShareOneMesh) {
    auto make = [&](Vector3 where, Color second) -> CombinedMesh& {
        SceneObject& model = Root("Model");
        model.GetTransform().SetPosition(where);
        model.GetTransform().SetLocalScale({1.7f, 1.7f, 1.7f});
        Part(model, "Body", "capsule_low", kRed, {0, 0.5f, 0}, {0.3f, 0.2f, 0.3f});
        Part(model, "Head", "sphere_low", second, {0, 0.9f, 0}, {0.25f, 0.25f, 0.25f});
        CombinedMesh& c = model.AddComponent<CombinedMesh>();
        model.SetActive(true);
        return c;
    };
    CombinedMesh& a = make({0, 0, 0}, kGreen);
    // These coordinates have no exact float form, so part placements worked out through world
    // space may differ in their last bits from those of the copy at the origin. The two must still
    // be taken as the same model.
    CombinedMesh& b = make({3.7f, 0, -8.1f}, kGreen);
    CombinedMesh& c = make({1, 0, 0}, kBlue);
    ASSERT_EQ(a.Parts().size(), 1u);
    EXPECT_EQ(a.Parts()[0].mesh, b.Parts()[0].mesh) << "the same parts wherever the copy stands";
    EXPECT_NE(a.Parts()[0].mesh, c.Parts()[0].mesh) << "another colour is another mesh";

    // All copies gone, as at a level's end: the next copy still finds the mesh built.
    const MeshData* built = a.Parts()[0].mesh.get();
    for (CombinedMesh* gone : {&a, &b, &c}) Destroy(gone->Object());
    // The end of the frame carries out the destruction, so none of the three copies is left when
    // the next one is made.
    world.EndOfFrame();
    CombinedMesh& again = make({0, 0, 0}, kGreen);
    EXPECT_EQ(again.Parts()[0].mesh.get(), built);
}

// The combined vertex of a part under a joint, turned as the renderer turns it, lands where
// the part's own vertex is after the same turn of the joint.
TEST_F(CombinedMeshTest, PartsUnderAJointFollowItsTurn) {
    SceneObject& model = Root("Model");
    // The model is moved, turned and scaled, so the check passes only if vertices, pivot and turns
    // all share the model's own space.
    model.GetTransform().SetPositionAndRotation({2, 0, 5}, Quaternion::AngleAxis(35, Vector3::Up()));
    model.GetTransform().SetLocalScale({1.7f, 1.7f, 1.7f});
    Part(model, "Body", "cube", kRed, {0, 0.6f, 0}, {0.4f, 0.5f, 0.3f});
    SceneObject& arm = CreateObject("Arm", &model.GetTransform());
    arm.GetTransform().SetLocalPosition({0.25f, 0.8f, 0});
    MeshRenderer& upper = Part(arm, "Upper", "capsule_low", kGreen, {0, -0.15f, 0}, {0.1f, 0.15f, 0.1f});
    SceneObject& hand = CreateObject("Hand", &arm.GetTransform());
    hand.GetTransform().SetLocalPosition({0, -0.3f, 0});
    // The hand's turn is not a joint's, so it is fixed into the blade's vertices when the mesh is
    // built.
    hand.GetTransform().SetLocalRotation(Quaternion::AngleAxis(-60, Vector3::Right()));
    MeshRenderer& blade = Part(hand, "Blade", "cube", kBlue, {0, 0, 0.2f}, {0.05f, 0.02f, 0.42f});
    CombinedMesh& combined = model.AddComponent<CombinedMesh>();
    // Joints have to be listed before the model wakes and combines. Only the arm is one; the hand
    // below it is not, so the blade moves with the arm.
    combined._joints = {Ref<SceneObject>(&arm)};
    model.SetActive(true);
    ASSERT_EQ(combined.Parts().size(), 1u);
    const MeshData& mesh = *combined.Parts()[0].mesh;
    ASSERT_EQ(mesh.joints.size(), mesh.vertices.size());
    ASSERT_EQ(mesh.jointPivots.size(), 1u);

    const MeshData& cube = *MakeBuiltinMesh("cube");
    const MeshData& capsule = *MakeBuiltinMesh("capsule_low");
    struct Span {
        const MeshRenderer* part;
        const MeshData* shape;
        size_t first;
        // 0 marks a vertex that follows no joint, and 1 the first joint listed, whose pivot and
        // turn are at index 0 of their arrays.
        uint8_t joint;
    };
    // The spans follow the order in which the parts were merged: body, upper arm, blade. Each
    // starts where the vertices of the one before end.
    const Span spans[] = {{nullptr, &cube, 0, 0},
                          {&upper, &capsule, cube.vertices.size(), 1},
                          {&blade, &cube, cube.vertices.size() + capsule.vertices.size(), 1}};
    for (float degrees : {0.0f, 25.0f, -30.0f, 90.0f}) {
        SCOPED_TRACE(degrees);
        // The arm had no turn when the mesh was built, so 0 degrees checks the rest pose and the
        // other angles are turns away from it.
        arm.GetTransform().SetLocalRotation(Quaternion::AngleAxis(degrees, Vector3::Right()));
        Quaternion turns[kMaxMeshJoints];
        // The turns are read afresh after each change to the arm; those of the last pass would
        // pose the mesh wrongly.
        combined.JointRotations(turns);
        const Matrix4& toWorld = model.GetTransform().LocalToWorld();
        for (const Span& span : spans) {
            // The body has no part to compare with; its vertices are checked after this loop.
            if (!span.part) continue;
            const Matrix4& partToWorld = span.part->GetTransform().LocalToWorld();
            for (size_t i = 0; i < span.shape->vertices.size(); ++i) {
                ASSERT_EQ(mesh.joints[span.first + i], span.joint);
                Vector3 pivot = mesh.jointPivots[0];
                // The vertex is turned about the pivot rather than the model's origin. The arm's
                // own origin is at (0.25, 0.8, 0) in the model, and a turn about any point off its
                // axis would shift the whole arm.
                Vector3 posed = pivot + turns[0] * (mesh.vertices[span.first + i] - pivot);
                Vector3 got = toWorld.MultiplyPoint(posed);
                Vector3 want = partToWorld.MultiplyPoint(span.shape->vertices[i]);
                ASSERT_NEAR((got - want).Magnitude(), 0.0f, 1e-4f) << span.part->Object().Name() << " vertex " << i;
            }
        }
        for (size_t i = 0; i < cube.vertices.size(); ++i) EXPECT_EQ(mesh.joints[i], 0) << "the body stays";
    }
}

// A template's model is combined once for its copies: a live copy takes the meshes and
// leaves out the parts that fed nothing else; parts something points at, or that hold more,
// stay with their renderers off; the template, and copies into the templates, keep them all.
struct Pointer : Component {
    ROLLWAY_COMPONENT(Pointer)
    template <class V> void Reflect(V& v) { v("target", target); }
    // Reflect visits this under the name "target". In a copy, the reference is expected to lead to
    // the copy's own object, not back to the template's.
    Ref<SceneObject> target;
};

TEST_F(CombinedMeshTest, CopiesOfATemplateLeaveOutThePartsThatOnlyFedTheMesh) {
    SceneObject& model = world.CreateObject("Model", nullptr, &world.TemplateScene());
    Part(model, "Plain", "cube", kRed);
    SceneObject& arm = CreateObject("Arm", &model.GetTransform());
    Part(arm, "Hand", "sphere_low", kGreen, {0, -0.3f, 0});
    MeshRenderer& pointedAt = Part(model, "Pointed At", "cube", kBlue, {0, 1, 0});
    MeshRenderer& busy = Part(model, "Busy", "cube", kBlue, {1, 0, 0});
    // The target stays null here. It is the extra component on the object, not a reference to it,
    // that must keep Busy in the copy.
    busy.Object().AddComponent<Pointer>();
    MeshRenderer& glass = Part(model, "Glass", "cube", kBlue, {0, 0, 1});
    glass._transparent = true;
    MeshRenderer& off = Part(model, "Off", "cube", kBlue, {0, 0, 2});
    off.SetEnabled(false);
    model.AddComponent<Pointer>().target = &pointedAt.Object();
    CombinedMesh& combined = model.AddComponent<CombinedMesh>();
    combined._joints = {Ref<SceneObject>(&arm)};

    // The copy arrives with its meshes already in place, so the checks follow without a separate
    // call to wake it.
    SceneObject& copy = Instantiate(model);
    const CombinedMesh& copied = *copy.GetComponent<CombinedMesh>();
    Transform& t = copy.GetTransform();
    EXPECT_EQ(t.Find("Plain"), nullptr);
    EXPECT_EQ(t.Find("Arm/Hand"), nullptr);
    ASSERT_NE(t.Find("Arm"), nullptr) << "a joint stays";
    // The joint has to be the copy's own arm. If it still named the template's, turning the copy's
    // arm would not move its mesh.
    EXPECT_EQ(copied._joints[0].Get(), &t.Find("Arm")->Object());
    ASSERT_NE(t.Find("Pointed At"), nullptr);
    EXPECT_EQ(copy.GetComponent<Pointer>()->target.Get(), &t.Find("Pointed At")->Object());
    for (const char* kept : {"Pointed At", "Busy"}) {
        ASSERT_NE(t.Find(kept), nullptr) << kept;
        EXPECT_FALSE(t.Find(kept)->Object().GetComponent<MeshRenderer>()->Enabled()) << kept << " is in the mesh";
    }
    EXPECT_TRUE(t.Find("Glass")->Object().GetComponent<MeshRenderer>()->Enabled());
    EXPECT_FALSE(t.Find("Off")->Object().GetComponent<MeshRenderer>()->Enabled());
    // Plain, Hand, Pointed At and Busy. The count includes the two parts whose objects the copy no
    // longer has.
    EXPECT_EQ(copied.CombinedRenderers(), 4);

    // The same meshes a copy that combines at its own wake makes.
    SceneObject& fresh = Root("Fresh");
    // Only the four parts that feed the mesh are repeated, in the same order. Glass and Off add no
    // vertices, so leaving them out must not change the result.
    Part(fresh, "Plain", "cube", kRed);
    SceneObject& freshArm = CreateObject("Arm", &fresh.GetTransform());
    Part(freshArm, "Hand", "sphere_low", kGreen, {0, -0.3f, 0});
    Part(fresh, "Pointed At", "cube", kBlue, {0, 1, 0});
    Part(fresh, "Busy", "cube", kBlue, {1, 0, 0});
    CombinedMesh& combinedHere = fresh.AddComponent<CombinedMesh>();
    combinedHere._joints = {Ref<SceneObject>(&freshArm)};
    fresh.SetActive(true);
    ASSERT_EQ(copied.Parts().size(), 1u);
    ASSERT_EQ(combinedHere.Parts().size(), 1u);
    // The shared pointers are compared, so both routes must arrive at one and the same mesh, not
    // just at equal ones.
    EXPECT_EQ(copied.Parts()[0].mesh, combinedHere.Parts()[0].mesh);
    copy.SetActive(false);
    copy.SetActive(true);  // waking takes nothing more
    EXPECT_EQ(copied.Parts().size(), 1u);

    // The template and a copy among the templates are whole and untouched.
    EXPECT_NE(model.GetTransform().Find("Plain"), nullptr);
    // Combining for the copies must not switch off the template's own renderers.
    EXPECT_TRUE(pointedAt.Enabled());
    SceneObject& inTemplates = world.Clone(model, nullptr, &world.TemplateScene(), false);
    // Hand is one of the parts a live copy drops, so finding it here shows that a copy kept among
    // the templates is left whole.
    EXPECT_NE(inTemplates.GetTransform().Find("Arm/Hand"), nullptr);
}

}  // namespace
}  // namespace rollway
