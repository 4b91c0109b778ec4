#pragma once
// Perspective camera maths shared by the renderer and the game: view and projection
// matrices, world to screen and screen to ray. Screen points are pixels from the
// top-left corner of the viewport (y down).
#include "platform/Math.h"

namespace rollway {

struct PerspectiveCamera {
    Vector3 position;
    Quaternion rotation;          // the camera looks along rotation * +z
    float fieldOfView = 60.0f;    // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
};

// width / height, or 1 for an empty viewport.
float ViewportAspect(Vector2 viewportSize);

// World to camera space: x right, y up, z forward (still left-handed).
Matrix4 CameraViewMatrix(const PerspectiveCamera& camera);
// Camera space to GL clip space. The z axis is flipped here, which turns the left-handed
// camera frame into GL's right-handed one: near maps to depth -1, far to +1.
Matrix4 CameraProjectionMatrix(const PerspectiveCamera& camera, float aspect);
Matrix4 CameraViewProjectionMatrix(const PerspectiveCamera& camera, Vector2 viewportSize);

// x, y in pixels from the top-left; z = distance in front of the camera along its forward
// axis (negative behind it, where x and y are mirrored as with any projection).
Vector3 WorldToScreenPoint(const PerspectiveCamera& camera, Vector2 viewportSize, Vector3 world);
// Inverse of WorldToScreenPoint: screen x, y in pixels and z as the distance along forward.
Vector3 ScreenToWorldPoint(const PerspectiveCamera& camera, Vector2 viewportSize, Vector3 screen);
// Ray from the near plane through a screen point (pixels from the top-left).
Ray ScreenPointToRay(const PerspectiveCamera& camera, Vector2 viewportSize, Vector2 screen);

}  // namespace rollway
