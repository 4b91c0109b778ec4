#pragma once
// A running world with the level's terrain pieces built as a level does: the stage machine,
// the drawing budget with its bar, the 9 x 16 terrain under a mirrored block parent and the
// restorer with its own mirrored parent.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/scene/World.h"
#include "game/core/GameStatesManager.h"
#include "game/terrain/CircleClipShape.h"
#include "game/terrain/ClipCostBar.h"
#include "game/terrain/ClipCostHandler.h"
#include "game/terrain/DestructibleTerrain.h"
#include "game/terrain/TerrainRestorer.h"
#include "platform/UI.h"

namespace rollway::terraintest {

inline constexpr float kFrame = 0.02f;

// Builds a component on an inactive object so its fields are set before it wakes.
template <class T>
T& AddDormant(SceneObject& object) {
    object.SetActive(false);
    return object.AddComponent<T>();
}

inline bool SameBlock(const DestructibleBlockData& a, const DestructibleBlockData& b) {
    return a.Triangles == b.Triangles && a.Verticies == b.Verticies && a.TexCoords == b.TexCoords &&
           a.Polygons == b.Polygons && a.CurrentSurfaceVolume == b.CurrentSurfaceVolume &&
           a.PreviousSurfaceVolume == b.PreviousSurfaceVolume;
}

class TerrainKit {
public:
    TerrainKit() {
        hub = &CreateObject("Managers").AddComponent<GameStatesManager>();

        SceneObject& barObject = CreateObject("Budget Bar");
        fill = &CreateObject("Fill", &barObject.GetTransform()).AddComponent<Image>();
        fill->_fillMethod = FillMethod::Horizontal;
        label = &CreateObject("Label", &barObject.GetTransform()).AddComponent<Text>();
        bar = &barObject.AddComponent<ClipCostBar>();
        bar->_fillValue = fill;
        bar->_textValue = label;

        budget = &CreateObject("Budget").AddComponent<ClipCostHandler>();

        SceneObject& terrainObject = CreateObject("Terrain");
        terrainObject.SetActive(false);
        blocksParent = &CreateObject("Blocks", &terrainObject.GetTransform());
        blocksParent->GetTransform().SetLocalScale({1, -1, 1});
        restoreParent = &CreateObject("Restore Blocks", &terrainObject.GetTransform());
        restoreParent->GetTransform().SetLocalScale({1, -1, 1});
        terrain = &terrainObject.AddComponent<DestructibleTerrain>();
        terrain->_clipCostHandler = budget;
        terrain->_terrainParent = blocksParent;
        terrain->_material._color = Color(0.5f, 0.8f, 0.3f, 1.0f);
        terrainObject.SetActive(true);

        SceneObject& restorerObject = CreateObject("Restorer");
        restorer = &AddDormant<TerrainRestorer>(restorerObject);
        restorer->_terrain = terrain;
        restorer->_restoreBlocksParent = restoreParent;
        restorer->_costHandler = budget;
        restorer->_restorationCurve = AnimationCurve::Linear01();
        restorerObject.SetActive(true);

        budget->InitValue(100);
        Frame();  // every start runs: blocks take their measures, the restorer its snapshot
    }

    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) world.Frame(kFrame);
    }
    // Runs frames until done() holds; false when it did not within maxFrames.
    bool FrameUntil(const std::function<bool()>& done, int maxFrames = 200) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    // A finger-sized circle carved at a terrain-local point.
    void Carve(Vector3 center, bool paying = true, float radius = 0.6f) {
        CircleClipShape circle(radius, 20);
        circle.SetCenter(center);
        terrain->ExecuteClip(circle, paying);
    }

    std::vector<DestructibleBlockData> Snapshot() const {
        std::vector<DestructibleBlockData> data;
        for (const auto& block : terrain->Blocks()) data.push_back(block->GetBlockData());
        return data;
    }
    // Index of the first block whose state differs from data, or -1.
    int FirstDifference(const std::vector<DestructibleBlockData>& data) const {
        const auto& blocks = terrain->Blocks();
        if (blocks.size() != data.size()) return 0;
        for (size_t i = 0; i < blocks.size(); ++i)
            if (!SameBlock(blocks[i]->GetBlockData(), data[i])) return static_cast<int>(i);
        return -1;
    }
    float GroundLeft() const {
        float sum = 0.0f;
        for (const auto& block : terrain->Blocks()) sum += block->CurrentSurfaceVolume();
        return sum;
    }

    World world;
    GameStatesManager* hub = nullptr;
    ClipCostBar* bar = nullptr;
    Image* fill = nullptr;
    Text* label = nullptr;
    ClipCostHandler* budget = nullptr;
    DestructibleTerrain* terrain = nullptr;
    SceneObject* blocksParent = nullptr;
    SceneObject* restoreParent = nullptr;
    TerrainRestorer* restorer = nullptr;
};

// Counts the firings of one stage event.
class EventCounter {
public:
    EventCounter(Event<>& event) : _connection(event.Subscribe([this] { ++count; })) {}
    int count = 0;

private:
    ScopedConnection _connection;
};

}  // namespace rollway::terraintest
