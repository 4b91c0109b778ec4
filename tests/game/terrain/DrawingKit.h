/*
 * Extends the terrain kit so that a test can draw with a finger by naming points on the board. The
 * camera turns a world point into a screen position, an event with it is queued in the input
 * state, and the next frame hands it to the game. The constructor makes this input state the
 * current one and the destructor clears it, so only one kit may exist at a time.
 */
#pragma once
// The terrain kit with what a finger needs: physics and navigation installed, a camera
// looking straight down on the board, the drawing plane, scripted touches and the path
// drawing component.
#include <memory>

#include "TerrainKit.h"
#include "engine/input/InputState.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/dice/TowerClickCatcher.h"
#include "game/dice/TowerSelector.h"
#include "game/terrain/RuntimeCircleClipper.h"
#include "game/tutorials/TutorialsManager.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"

namespace rollway::terraintest {

inline constexpr int kDrawingPlaneLayer = 8;
inline constexpr int kObstacleLayer = 9;

class DrawingKit : public TerrainKit {
public:
    DrawingKit() {
        InstallPhysicsSystem(world);
        InstallNavigationSystem(world);
        input::InputState::Current() = &input;
        // Keeps a pointer to this kit for the input step of later frames, so the kit must stay
        // where it was built.
        world.Systems().input = [this] { input.BeginFrame(); };

        SceneObject& cameraObject = CreateObject("Camera");
        cameraObject.GetTransform().SetPosition({4.5f, 24.0f, 8.0f});
        cameraObject.GetTransform().SetEulerAngles({90.0f, 0.0f, 0.0f});
        camera = &cameraObject.AddComponent<Camera>();

        SceneObject& plane = CreateObject("Drawing Plane");
        plane.SetLayer(kDrawingPlaneLayer);
        plane.GetTransform().SetPosition({4.5f, 0.0f, 8.0f});
        auto& box = AddDormant<BoxCollider>(plane);
        box._isTrigger = true;
        // Centred 0.1 below the object and 0.2 high, the box has its top face at y = 0. It reaches
        // far past the 9 by 16 board, so a finger beside the board still meets it.
        box._size = {60.0f, 0.2f, 80.0f};
        box._center = {0.0f, -0.1f, 0.0f};
        plane.SetActive(true);

        SceneObject& drawing = CreateObject("Path Drawing");
        clipper = &AddDormant<RuntimeCircleClipper>(drawing);
        clipper->_terrain = terrain;
        clipper->_costHandler = budget;
        clipper->_restorer = restorer;
        // These fields are bit masks, so layer 8 becomes 1 << 8 = 256; the bare number 8 would
        // mean layer 3.
        clipper->_surfacePlaneLayer = 1 << kDrawingPlaneLayer;
        clipper->_obstacleLayer = 1 << kObstacleLayer;
        clipper->_touchMoveDistance = 0.2f;
        drawing.SetActive(true);
        Frame();
    }
    ~DrawingKit() {
        // These statics outlive the kit: the pointer has to go before the input member is
        // destroyed, and the flags must not reach the next test.
        input::InputState::Current() = nullptr;
        TutorialsManager::DrawingBlocked = false;
        TowerClickCatcher::Pressed = false;
        TowerSelector::IsEnabled = false;
    }

    Vector2 ScreenOf(Vector3 point) const {
        const Vector3 s = camera->WorldToScreenPoint(point);
        return {s.x, s.y};
    }
    void Push(input::RawEvent::Kind kind, Vector3 point) {
        finger = ScreenOf(point);
        input.Push({kind, 0, finger, KeyCode::Count});
    }
    void Down(Vector3 point) {
        Push(input::RawEvent::Kind::FingerDown, point);
        Frame();
    }
    void MoveTo(Vector3 point) {
        Push(input::RawEvent::Kind::FingerMove, point);
        Frame();
    }
    void Up() {
        input.Push({input::RawEvent::Kind::FingerUp, 0, finger, KeyCode::Count});
        Frame();
    }
    // Puts the finger down at from, drags it to to in steps of at most step, and lifts it.
    void Stroke(Vector3 from, Vector3 to, float step = 0.3f, bool lift = true) {
        Down(from);
        const float length = (to - from).Magnitude();
        // One more than the whole steps that fit, so no move is longer than step: a length of 1 at
        // 0.3 gives 4 moves of 0.25, the last one at to. Equal points give no move, just a tap.
        const int steps = length > 0.0f ? static_cast<int>(length / step) + 1 : 0;
        for (int i = 1; i <= steps; ++i) MoveTo(Vector3::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
        if (lift) Up();
    }

    // A box collider on the obstacle layer standing on the terrain.
    SceneObject& AddObstacle(Vector3 center, Vector3 size) {
        SceneObject& rock = CreateObject("Rock");
        rock.SetLayer(kObstacleLayer);
        rock.GetTransform().SetPosition(center);
        auto& box = AddDormant<BoxCollider>(rock);
        box._size = size;
        rock.SetActive(true);
        return rock;
    }

    input::InputState input;
    Vector2 finger{};  // screen position of finger 0
    Camera* camera = nullptr;
    RuntimeCircleClipper* clipper = nullptr;
};

}  // namespace rollway::terraintest
