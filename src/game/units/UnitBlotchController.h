#pragma once
// The blood blotch a dead unit leaves on the ground, which fades out before it is reused.
#include "platform/Scene.h"

namespace rollway {

class UnitBlotchController : public Component {
    ROLLWAY_COMPONENT(UnitBlotchController)
};

}  // namespace rollway
