/*
 * Each of the four physics callbacks invokes its own list, filled through Reflect, so entering and
 * leaving, and trigger and solid contacts, are wired separately. Nothing is filtered or remembered
 * between contacts.
 */
#pragma once
// Passes physics contacts of its object on to reactions wired in the level data.
#include "game/core/CallbackList.h"
#include "platform/Scene.h"

namespace rollway {

class InteractableCollision : public Component {
    ROLLWAY_COMPONENT(InteractableCollision)
    template <class V> void Reflect(V& v) {
        v("_triggerEnter", _triggerEnter);
        v("_triggerExit", _triggerExit);
        v("_collisionEnter", _collisionEnter);
        v("_collisionExit", _collisionExit);
    }

    // The other collider is dropped because wired operations take no arguments.
    void OnTriggerEnter(Collider&) override { _triggerEnter.Invoke(); }
    void OnTriggerExit(Collider&) override { _triggerExit.Invoke(); }
    void OnCollisionEnter(const Collision&) override { _collisionEnter.Invoke(); }
    void OnCollisionExit(const Collision&) override { _collisionExit.Invoke(); }

    CallbackList _triggerEnter;
    CallbackList _triggerExit;
    CallbackList _collisionEnter;
    CallbackList _collisionExit;
};

}  // namespace rollway
