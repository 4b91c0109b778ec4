/*
 * Finds screen points where a tap or stroke would reach its intended target rather than something
 * lying over it. World positions are projected by ScreenPointOf, then tested against the interface
 * and, for towers and units, against a physics ray through the same pixel. Buttons and the first
 * tap instead need their own object to be the topmost interface element. Nothing is kept between
 * calls, and an output point is meaningful only when the function returns true.
 */
#include "game/autoplay/ScreenTargets.h"

#include "game/towers/Tower.h"
#include "game/ui/presentation/CustomButton.h"
#include "game/ui/presentation/FirstTapHandler.h"
#include "game/units/Unit.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"
#include "platform/UI.h"

namespace rollway::autoplay {

namespace {

bool OnScreen(Vector2 p) {
    // Width and height themselves are outside: on a 1080-wide screen x must stay below 1080.
    return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(Input::ScreenWidth()) &&
           p.y < static_cast<float>(Input::ScreenHeight());
}

// Whether the topmost pointer-catching element at p is the object or one of its children.
bool ReceivedBy(const SceneObject& object, Vector2 p) {
    const Graphic* top = EventSystem::ElementAt(p);
    return top && top->GetTransform().IsChildOf(object.GetTransform());
}

}  // namespace

bool ScreenPointOf(Vector3 world, Vector2& screen) {
    const Camera* camera = Camera::Main();
    if (!camera) return false;
    const Vector3 s = camera->WorldToScreenPoint(world);
    // A point behind the camera can still project to plausible x and y, so depth has to be checked
    // first.
    if (s.z <= 0) return false;
    screen = {s.x, s.y};
    return OnScreen(screen);
}

bool FreeOfInterface(Vector2 screen) { return OnScreen(screen) && EventSystem::ElementAt(screen) == nullptr; }

bool StrokeCanStartAt(Vector2 screen, int towerClickMask) {
    if (!FreeOfInterface(screen)) return false;
    const Camera* camera = Camera::Main();
    // Without a camera or a tower mask there is no tower to hit, so a free interface is enough.
    if (!camera || towerClickMask == 0) return true;
    RaycastHit hit;
    return !Physics::Raycast(camera->ScreenPointToRay(screen), hit, 100.0f, towerClickMask);
}

bool ButtonTapPoint(const CustomButton& button, Vector2& screen) {
    if (!button.IsActiveAndEnabled() || !button.IsEnabled) return false;
    const RectTransform* rect = button.GetComponent<RectTransform>();
    if (!rect) return false;
    const ScreenRect r = rect->ScreenRectangle();
    if (r.width <= 1 || r.height <= 1) return false;  // still growing in
    screen = r.Center();
    return OnScreen(screen) && ReceivedBy(button.Object(), screen);
}

bool TowerTapPoint(const Tower& tower, int towerClickMask, Vector2& screen) {
    const Camera* camera = Camera::Main();
    if (!camera || !tower.IsActiveAndEnabled()) return false;
    // Aim at the tower's tap targets (the colliders the tap ray looks for), else at its body.
    Vector3 aims[4];
    int count = 0;
    // At most three colliders are taken, which leaves the fourth slot of aims for the body point.
    // A collider on layer 8 passes when the mask contains 1 << 8 = 256.
    for (const Collider* c : tower.GetComponentsInChildren<Collider>())
        if (count < 3 && towerClickMask != 0 && (towerClickMask & (1 << c->Object().Layer())))
            aims[count++] = c->GetTransform().TransformPoint(c->_center);
    aims[count++] = tower.GetTransform().Position() + Vector3{0, 0.5f, 0};
    for (int i = 0; i < count; ++i) {
        Vector2 p;
        if (!ScreenPointOf(aims[i], p) || !FreeOfInterface(p)) continue;
        RaycastHit hit;
        const Ray ray = camera->ScreenPointToRay(p);
        if (towerClickMask != 0) {
            if (!Physics::Raycast(ray, hit, 100.0f, towerClickMask) || !hit.collider) continue;
            // Another tower standing in front would take the tap, so the first hit must belong to
            // this one; otherwise the next aim is tried.
            if (hit.collider->GetComponentInParent<Tower>() != &tower) continue;
        }
        screen = p;
        return true;
    }
    return false;
}

bool UnitTapPoint(const Unit& unit, int unitsMask, Vector2& screen) {
    const Camera* camera = Camera::Main();
    // Unlike for towers, an empty mask means failure here, because the hit cannot be confirmed.
    if (!camera || !unit.IsActiveAndEnabled() || unitsMask == 0) return false;
    Vector2 p;
    if (!ScreenPointOf(unit.GetTransform().Position() + Vector3{0, 0.5f, 0}, p) || !FreeOfInterface(p)) return false;
    RaycastHit hit;
    if (!Physics::Raycast(camera->ScreenPointToRay(p), hit, 100.0f, unitsMask) || !hit.collider) return false;
    // The Unit must sit on the hit collider's own object; parents are not searched.
    if (hit.collider->GetComponent<Unit>() != &unit) return false;
    screen = p;
    return true;
}

bool FirstTapPoint(Vector2& screen) {
    const FirstTapHandler* handler = FindObjectOfType<FirstTapHandler>();
    const float w = static_cast<float>(Input::ScreenWidth()), h = static_cast<float>(Input::ScreenHeight());
    static constexpr Vector2 kTries[] = {{0.5f, 0.5f}, {0.5f, 0.4f}, {0.5f, 0.6f}, {0.3f, 0.5f}, {0.7f, 0.5f}, {0.5f, 0.3f}};
    for (const Vector2 f : kTries) {
        const Vector2 p{f.x * w, f.y * h};
        // Without a handler the screen's centre is returned at once. With one, the tries run in
        // order until its object is topmost, and false means it was covered at all of them.
        if (!handler || ReceivedBy(handler->Object(), p)) {
            screen = p;
            return true;
        }
    }
    return false;
}

}  // namespace rollway::autoplay
