#include "engine/ui/EventSystemDispatch.h"

#include <array>

#include "engine/input/InputState.h"
#include "platform/UI.h"

namespace rollway::ui {

namespace {

// What each finger pressed, from its Began frame to its Ended frame.
struct PointerSlot {
    bool inUse = false;
    int fingerId = 0;
    Ref<SceneObject> pressed;
    Vector2 pressPosition{};
};
constexpr size_t kMaxPointers = 16;
std::array<PointerSlot, kMaxPointers>& Slots() {
    static std::array<PointerSlot, kMaxPointers> slots;
    return slots;
}

PointerSlot* Find(int fingerId) {
    for (PointerSlot& s : Slots())
        if (s.inUse && s.fingerId == fingerId) return &s;
    return nullptr;
}

PointerSlot* Acquire(int fingerId) {
    if (PointerSlot* s = Find(fingerId)) return s;
    for (PointerSlot& s : Slots())
        if (!s.inUse) {
            s.inUse = true;
            s.fingerId = fingerId;
            return &s;
        }
    return nullptr;
}

void Release(PointerSlot& s) {
    s.inUse = false;
    s.pressed = nullptr;
}

// Every live, enabled handler of the kind on the object, in component order. A handler
// may add components or switch the object off: both are seen by the handlers after it.
template <class Handler, class Call>
void Send(SceneObject& o, const Call& call) {
    const auto& list = o.Components();
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i].get();
        if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<Handler*>(c)) call(*h);
    }
}

bool Touching(const input::InputState& s, int fingerId) {
    for (const Touch& t : s.Touches())
        if (t.fingerId == fingerId) return true;
    return false;
}

}  // namespace

void DispatchPointerEvents() {
    const input::InputState* s = input::InputState::Current();
    if (!s) return;
    // Fingers gone without an end we saw (input cleared, a new state) hold nothing.
    for (PointerSlot& slot : Slots())
        if (slot.inUse && !Touching(*s, slot.fingerId)) Release(slot);

    for (const Touch& t : s->Touches()) {
        if (t.phase == TouchPhase::Began) {
            PointerSlot* slot = Acquire(t.fingerId);
            if (!slot) continue;
            Graphic* hit = EventSystem::ElementAt(t.position);
            slot->pressed = hit ? &hit->Object() : nullptr;
            slot->pressPosition = t.position;
            if (!hit) continue;
            const PointerEventData e{t.fingerId, t.position, t.position};
            Send<IPointerDownHandler>(hit->Object(), [&e](IPointerDownHandler& h) { h.OnPointerDown(e); });
        } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            PointerSlot* slot = Find(t.fingerId);
            if (!slot) continue;
            SceneObject* pressed = slot->pressed.Get();
            const PointerEventData e{t.fingerId, t.position, slot->pressPosition};
            Release(*slot);
            if (!pressed) continue;
            // What lies under the finger is decided before the up handlers move anything.
            Graphic* hit = t.phase == TouchPhase::Ended ? EventSystem::ElementAt(t.position) : nullptr;
            const bool click = hit && &hit->Object() == pressed;
            Send<IPointerUpHandler>(*pressed, [&e](IPointerUpHandler& h) { h.OnPointerUp(e); });
            if (click && !pressed->IsDestroyed())
                Send<IPointerClickHandler>(*pressed, [&e](IPointerClickHandler& h) { h.OnPointerClick(e); });
        }
    }
}

}  // namespace rollway::ui
