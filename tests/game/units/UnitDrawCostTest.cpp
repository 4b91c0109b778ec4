// What one unit costs the renderer, for every unit kind as the game's data makes it: a
// wave of a hundred units on a phone leaves room only for a few draw instances and some
// hundreds of triangles each, whatever the kind wears.
#include <gtest/gtest.h>

#include <string>

#include "support/LevelSession.h"
#include "platform/Rendering.h"

namespace rollway {
namespace {

struct DrawCost {
    int instances = 0;
    size_t triangles = 0;
};

void AddCost(const SceneObject& object, DrawCost& cost) {
    if (!object.ActiveInHierarchy()) return;
    const MeshFilter* filter = object.GetComponent<MeshFilter>();
    const MeshRenderer* renderer = object.GetComponent<MeshRenderer>();
    if (filter && renderer && renderer->Enabled()) {
        const auto& mesh = const_cast<MeshFilter*>(filter)->Mesh();
        if (mesh && !mesh->Empty()) {
            ++cost.instances;
            cost.triangles += mesh->triangles.size() / 3;
        }
    }
    if (const CombinedMesh* combined = object.GetComponent<CombinedMesh>(); combined && combined->Enabled())
        for (const CombinedMesh::Part& part : combined->Parts()) {
            ++cost.instances;
            cost.triangles += part.mesh->triangles.size() / 3;
        }
    for (const Transform* child : object.GetTransform().Children()) AddCost(child->Object(), cost);
}

class UnitDrawCostTest : public testing_support::LevelSession {
protected:
    void SetUp() override { OpenLevel(11, 2, Dice::Off); }
};

TEST_F(UnitDrawCostTest, EveryUnitKindDrawsInAFewInstancesAndUnderEightHundredTriangles) {
    ASSERT_FALSE(HasFatalFailure());
    for (const char* kind : {"small_unit", "small_armored_unit", "medium_unit", "medium_armored_unit", "big_unit",
                             "big_armored_unit"}) {
        SCOPED_TRACE(kind);
        SceneObject& unit = PlaceTemplate(std::string("templates/units/") + kind + ".template.json", {4.5f, -0.65f, 8});
        unit.SetActive(true);
        Frame();
        DrawCost cost;
        AddCost(unit, cost);
        RecordProperty(std::string(kind) + "_instances", cost.instances);
        RecordProperty(std::string(kind) + "_triangles", static_cast<int>(cost.triangles));
        EXPECT_GE(cost.instances, 1);
        EXPECT_LE(cost.instances, 4);
        EXPECT_GT(cost.triangles, 200u) << "still a body, a head, limbs and a weapon";
        EXPECT_LE(cost.triangles, 800u);
        Destroy(unit);
    }
}

}  // namespace
}  // namespace rollway
