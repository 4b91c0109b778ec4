#pragma once
// The drawing kit with the road check of a level: the floor the road is carved down to,
// the entrance platform, the navigation surface over floor and blocks, the checker agent
// at the entrance side, the destination before the near edge, the road's waypoints and
// the draw-stage buttons.
#include "DrawingKit.h"
#include "game/terrain/DrawStageButtons.h"
#include "game/terrain/PathChecker.h"
#include "game/units/UnitWaypointsHandler.h"
#include "platform/Navigation.h"

namespace rollway::terraintest {

inline constexpr float kFloorY = -0.65f;
inline const Vector3 kEntrance{4.5f, kFloorY, 18.0f};
inline const Vector3 kDestination{4.5f, kFloorY, -1.5f};

class RoadKit : public DrawingKit {
public:
    RoadKit() {
        // The built-in plane is 10 x 10.
        AddGround("Floor", {4.5f, kFloorY, 6.75f}, {0.94f, 1.0f, 1.85f});
        AddGround("Entrance Platform", {4.5f, kFloorY, 17.75f}, {0.6f, 1.0f, 0.35f});

        SceneObject& navigation = CreateObject("Navigation");
        surface = &AddDormant<NavMeshSurface>(navigation);
        surface->_layerMask = 1 | (1 << DestructibleBlock::kLayer);
        surface->_buildOnStart = false;
        navigation.SetActive(true);

        SceneObject& agentObject = CreateObject("Checker Agent");
        agentObject.SetActive(false);
        agentObject.GetTransform().SetPosition(kEntrance);
        agent = &agentObject.AddComponent<NavMeshAgent>();
        agent->_speed = 0.0f;

        destination = &CreateObject("Destination");
        destination->GetTransform().SetPosition(kDestination);
        road = &CreateObject("Road").AddComponent<UnitWaypointsHandler>();

        SceneObject& interface = CreateObject("Draw Stage Buttons");
        startWave = &CreateObject("Start Wave", &interface.GetTransform()).AddComponent<CustomButton>();
        redraw = &CreateObject("Redraw", &interface.GetTransform()).AddComponent<CustomButton>();
        startWave->IsEnabled = false;
        redraw->IsEnabled = false;
        buttons = &AddDormant<DrawStageButtons>(interface);
        buttons->_startWaveButton = startWave;
        buttons->_redrawButton = redraw;
        interface.SetActive(true);

        SceneObject& checkObject = CreateObject("Road Check");
        checker = &AddDormant<PathChecker>(checkObject);
        checker->_surface = surface;
        checker->_checkerAgent = agent;
        checker->_destination = destination;
        checker->_waypointsHandler = road;
        checker->_callGameStatesEvents = true;
        checkObject.SetActive(true);
        clipper->_startWaveButtonChecker = checker;
        Frame();
    }

    // Carves a straight channel from (x, fromZ) to (x, toZ), terrain-local, for free.
    void CarveChannel(float x, float fromZ, float toZ) {
        const float step = fromZ < toZ ? 0.3f : -0.3f;
        for (float z = fromZ; (step > 0.0f) ? z <= toZ : z >= toZ; z += step) Carve({x, 0.0f, z}, false);
        Carve({x, 0.0f, toZ}, false);
    }

    NavMeshSurface* surface = nullptr;
    NavMeshAgent* agent = nullptr;
    SceneObject* destination = nullptr;
    UnitWaypointsHandler* road = nullptr;
    CustomButton* startWave = nullptr;
    CustomButton* redraw = nullptr;
    DrawStageButtons* buttons = nullptr;
    PathChecker* checker = nullptr;

private:
    void AddGround(const char* name, Vector3 center, Vector3 scale) {
        SceneObject& ground = CreateObject(name);
        ground.GetTransform().SetPosition(center);
        ground.GetTransform().SetLocalScale(scale);
        ground.AddComponent<MeshFilter>()._shape = "plane";
    }
};

}  // namespace rollway::terraintest
