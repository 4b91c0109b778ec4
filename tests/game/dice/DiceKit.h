#pragma once
// A world with physics, the game's layers and data loader, where dice are built from the
// game's own templates or from a few facets made in code.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/EngineComponents.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/World.h"
#include "game/GameComponents.h"
#include "game/dice/CubeFacetsHandler.h"
#include "game/dice/CubeThrowSimulator.h"
#include "game/dice/CubeThrower.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Random.h"

namespace rollway::dicekit {

inline constexpr float kFrame = 1.0f / 60.0f;

// A tower list whose kind i unlocks at unlockLevels[i], named "Kind i".
inline Asset<TowersDatasPreset> Kinds(const std::vector<int>& unlockLevels) {
    auto preset = std::make_shared<TowersDatasPreset>();
    for (size_t i = 0; i < unlockLevels.size(); ++i) {
        TowerData kind;
        kind.Name = "Kind " + std::to_string(i);
        kind.UnlockLevel = unlockLevels[i];
        kind.FacetMaterial._texture = "facet_" + std::to_string(i);
        preset->Towers.push_back(kind);
    }
    return Asset<TowersDatasPreset>(preset);
}

// Where the facet on face f of a die of half size h sits, and how it is turned so that its
// up points out of that face: top, bottom, +z, -z, +x, -x.
inline Vector3 FacePosition(int face, float h) {
    static const Vector3 out[6] = {{0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}};
    return out[face] * h;
}
inline Quaternion FaceRotation(int face) {
    static const Vector3 euler[6] = {{0, 0, 0}, {180, 0, 0}, {90, 0, 0}, {-90, 0, 0}, {0, 0, -90}, {0, 0, 90}};
    return Quaternion::Euler(euler[face]);
}

struct Die {
    SceneObject* root = nullptr;
    CubeFacetsHandler* facets = nullptr;
    std::vector<CubeFacetPoint*> points;
};

class DiceWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::RegisterEngineComponents();
        RegisterGameComponents();
        std::string error;
        ASSERT_TRUE(data::LayerTable::InForce().Load("layers.json", error)) << error;
        InstallPhysicsSystem(world);
        ASSERT_TRUE(loader.LoadBuild("build.json", error)) << error;
        loader.Install();
        Random::Seed(17);
    }
    void TearDown() override { data::LayerTable::InForce() = data::LayerTable{}; }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }

    // A die without a body: one facet per face with the given kinds, in face order.
    Die MakeDie(const std::vector<int>& kinds, const Asset<TowersDatasPreset>& preset) {
        Die die;
        die.root = &CreateObject("Die");
        die.root->SetActive(false);  // the facets wake with their fields set
        die.facets = &die.root->AddComponent<CubeFacetsHandler>();
        for (size_t i = 0; i < kinds.size(); ++i) {
            SceneObject& o = CreateObject("Facet " + std::to_string(i), &die.root->GetTransform());
            o.GetTransform().SetLocalPosition(FacePosition(static_cast<int>(i % 6), 0.35f));
            o.GetTransform().SetLocalRotation(FaceRotation(static_cast<int>(i % 6)));
            CubeFacetPoint& p = o.AddComponent<CubeFacetPoint>();
            p._towerIndex = kinds[i];
            p._towersPreset = preset;
            p._meshRenderer = &o.AddComponent<MeshRenderer>();
            die.facets->_facets.emplace_back(&p);
            die.points.push_back(&p);
        }
        die.root->SetActive(true);
        return die;
    }

    SceneObject& Place(const std::string& file, const Vector3& at = {}) {
        std::string error;
        SceneObject* tmpl = loader.LoadTemplate(file, error);
        EXPECT_NE(tmpl, nullptr) << error;
        if (!tmpl) return CreateObject("missing");
        return Instantiate(*tmpl, at, Quaternion::Identity());
    }
    template <class T>
    T* TemplateRoot(const std::string& file) {
        std::string error;
        SceneObject* tmpl = loader.LoadTemplate(file, error);
        EXPECT_NE(tmpl, nullptr) << error;
        return tmpl ? tmpl->GetComponent<T>() : nullptr;
    }

    // A wide table on the dice's landing layer, its top at y = 0.
    void MakeTable() {
        SceneObject& table = CreateObject("Table");
        table.SetLayer(Layers::NameToLayer("DiceTable"));
        auto& box = table.AddComponent<BoxCollider>();
        box._size = {40, 0.2f, 40};
        box._center = {0, -0.1f, 0};
    }
    CubeThrowSimulator& MakeSimulator() {
        SceneObject& o = CreateObject("Throw Simulator");
        o.SetActive(false);
        CubeThrowSimulator& simulator = o.AddComponent<CubeThrowSimulator>();
        simulator._cubeTemplate = TemplateRoot<CubeCollisionsHandler>("templates/dice/cube.template.json");
        o.SetActive(true);
        return simulator;
    }
    // A thrower of the level's template at origin, initialised for the level.
    CubeThrower& MakeThrower(const Vector3& origin, int level, CubeThrowSimulator& simulator) {
        CubeThrower& thrower = *Place("templates/dice/cube_thrower.template.json", origin).GetComponent<CubeThrower>();
        thrower.Initialize(level, nullptr, &simulator);
        return thrower;
    }

    World world;
    data::SceneLoader loader{world};
};

}  // namespace rollway::dicekit
