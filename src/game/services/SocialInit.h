#pragma once
// Starts the social SDK once per run and tells it of every start and resume.
#include "platform/Event.h"
#include "platform/Scene.h"

namespace rollway {

class SocialInit : public Component {
    ROLLWAY_COMPONENT(SocialInit)
    void Awake() override;

private:
    static void ActivateOrInitialize();
    ScopedConnection _resumed;
};

}  // namespace rollway
