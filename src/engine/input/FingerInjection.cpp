// Fingers queued by the game itself (the bot) go into the same raw-event queue as the
// device's and the script's, so they are turned into touches in the same way.
#include "engine/input/InputState.h"

namespace rollway::Input {

using rollway::input::InputState;
using rollway::input::RawEvent;

void QueueFingerEvent(int fingerId, FingerAction action, Vector2 screenPosition) {
    InputState* state = InputState::Current();
    if (!state) return;
    RawEvent::Kind kind = RawEvent::Kind::FingerMove;
    switch (action) {
        case FingerAction::Down: kind = RawEvent::Kind::FingerDown; break;
        case FingerAction::Move: kind = RawEvent::Kind::FingerMove; break;
        case FingerAction::Up: kind = RawEvent::Kind::FingerUp; break;
        case FingerAction::Cancel: kind = RawEvent::Kind::FingerCancel; break;
    }
    state->Push({kind, fingerId, screenPosition, KeyCode::Count});
}

}  // namespace rollway::Input
