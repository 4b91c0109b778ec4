#pragma once
// Sits on a tower die's body and notices its first contact with anything: the die's
// thrower then starts steering it onto its tower spot. A throw-away copy of the die has no
// thrower; there the contact only raises the flag the throw simulation waits for.
#include "platform/Physics.h"
#include "platform/Scene.h"

namespace rollway {

class CubeCollisionsHandler : public Component {
    ROLLWAY_COMPONENT(CubeCollisionsHandler)

    void OnCollisionEnter(const Collision& collision) override;

    bool IsCollided() const { return _collided; }
    // Ready for a new throw.
    void Restore() { _collided = false; }

private:
    bool _collided = false;
};

}  // namespace rollway
