#pragma once
// A weapon dropped by a dead unit that lies on the ground for a while and then fades away.
#include "platform/Scene.h"

namespace rollway {

class DisappearingWeapon : public Component {
    ROLLWAY_COMPONENT(DisappearingWeapon)
};

}  // namespace rollway
