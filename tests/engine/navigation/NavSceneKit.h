#pragma once
// A running world with the navigation update installed and the test board as scene objects:
// the carved board as one object's mesh on the terrain layer, blocks made of the built-in
// cube, a surface that collects the terrain layer, and agents.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../../../bench/NavTestGeometry.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/scene/World.h"
#include "platform/Navigation.h"
#include "platform/Rendering.h"

namespace rollway::navtest {

inline constexpr int kTerrainLayer = 8;
inline constexpr int kOtherLayer = 9;
inline constexpr float kFrame = 0.02f;

inline std::shared_ptr<MeshData> MeshOf(const Soup& soup) {
    auto mesh = std::make_shared<MeshData>();
    mesh->vertices = soup.vertices;
    mesh->triangles = soup.indices;
    return mesh;
}

class NavSceneTest : public ::testing::Test {
protected:
    void SetUp() override { InstallNavigationSystem(world); }

    SceneObject& AddBoard(const std::vector<Rect>& road, int layer = kTerrainLayer) {
        SceneObject& board = CreateObject("Board");
        board.SetLayer(layer);
        board.AddComponent<MeshFilter>().SetMesh(MeshOf(CarvedBoard(road)));
        return board;
    }
    // A cube filling the rectangle from the floor to the block tops.
    SceneObject& AddBlock(Rect r, int layer = kTerrainLayer, Transform* parent = nullptr) {
        SceneObject& block = CreateObject("Block", parent);
        block.SetLayer(layer);
        block.AddComponent<MeshFilter>()._shape = "cube";
        block.GetTransform().SetPosition({0.5f * (r.x0 + r.x1), 0.5f * (kFloorY + kTopY), 0.5f * (r.z0 + r.z1)});
        block.GetTransform().SetLocalScale({r.x1 - r.x0, kTopY - kFloorY, r.z1 - r.z0});
        return block;
    }
    NavMeshSurface& AddSurface(bool buildOnStart = false) {
        auto& surface = CreateObject("Navigation").AddComponent<NavMeshSurface>();
        surface._layerMask = 1 << kTerrainLayer;
        surface._buildOnStart = buildOnStart;
        return surface;
    }
    NavMeshAgent& AddAgent(Vector3 at, float speed = 2.0f, float baseOffset = 0.0f) {
        // Fields first, then OnEnable, as when a template is copied.
        SceneObject& unit = CreateObject("Unit");
        unit.SetActive(false);
        unit.GetTransform().SetPosition(at + Vector3{0.0f, baseOffset, 0.0f});
        auto& agent = unit.AddComponent<NavMeshAgent>();
        agent._speed = speed;
        agent._baseOffset = baseOffset;
        unit.SetActive(true);
        return agent;
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) world.Frame(kFrame);
    }
    // Runs frames until the object stands within 0.05 of the point; the time it took, or
    // more than limit.
    float RunUntilAt(const NavMeshAgent& agent, Vector3 point, float limit) {
        float t = 0;
        for (; t <= limit && Vector3::Distance(agent.GetTransform().Position(), point) > 0.05f; t += kFrame)
            world.Frame(kFrame);
        return t;
    }

    World world;
};

}  // namespace rollway::navtest
