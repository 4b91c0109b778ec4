// Which interface element a screen point hits. Elements are drawn in hierarchy order
// (a parent before its children, earlier siblings first), so the topmost element is
// found by walking children from the last one and looking at a parent after them.
// Canvases stack by their sort order; among equal orders the later enabled is on top.
#include <climits>

#include "engine/input/InputState.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/RectLayout.h"

namespace rollway {

namespace {

Graphic* CatcherOn(const SceneObject& o) {
    Graphic* g = o.GetComponent<Graphic>();
    return g && g->_raycastTarget && g->IsActiveAndEnabled() ? g : nullptr;
}

Graphic* TopmostIn(const SceneObject& o, const ui::RectFrame& parentFrame, Vector2 point, const Canvas& canvas) {
    if (!o.ActiveInHierarchy()) return nullptr;
    const bool isRoot = &o == &canvas.Object();
    // A canvas further down is searched as a canvas of its own.
    if (!isRoot && o.GetComponent<Canvas>()) return nullptr;
    const RectTransform* rect = o.GetComponent<RectTransform>();
    const ui::RectFrame frame = isRoot ? ui::CanvasFrame(canvas) : (rect ? ui::ChildFrame(*rect, parentFrame) : parentFrame);
    const auto& children = o.GetTransform().Children();
    for (size_t i = children.size(); i-- > 0;)
        if (Graphic* g = TopmostIn(children[i]->Object(), frame, point, canvas)) return g;
    // Only an element with a rectangle can be hit.
    if (!rect) return nullptr;
    Graphic* g = CatcherOn(o);
    if (!g) return nullptr;
    const ScreenRect r = ui::ScreenRectOf(frame);
    return r.width > 0.0f && r.height > 0.0f && r.Contains(point) ? g : nullptr;
}

}  // namespace

namespace EventSystem {

Graphic* ElementAt(Vector2 screenPoint) {
    Graphic* best = nullptr;
    int bestOrder = INT_MIN;
    for (const Ref<Canvas>& ref : ui::EnabledCanvases()) {
        const Canvas* c = ref.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        if (best && c->_sortOrder < bestOrder) continue;
        if (Graphic* g = TopmostIn(c->Object(), ui::ScreenFrame(), screenPoint, *c)) {
            best = g;
            bestOrder = c->_sortOrder;
        }
    }
    return best;
}

bool IsPointerOverGameObject(int fingerId) {
    const input::InputState* s = input::InputState::Current();
    if (!s) return false;
    for (const Touch& t : s->Touches())
        if (t.fingerId == fingerId) return ElementAt(t.position) != nullptr;
    return false;
}

}  // namespace EventSystem
}  // namespace rollway
