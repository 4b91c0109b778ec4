/*
 * Activates the app in the SDK at start and on each resume, initializing the SDK first when it is
 * not ready.
 */
#include "game/services/SocialInit.h"

#include "platform/Application.h"
#include "platform/SocialSdk.h"

namespace rollway {

void SocialInit::Awake() {
    DontDestroyOnLoad(Object());
    ActivateOrInitialize();
    _resumed = Application::Resumed().Subscribe([] { ActivateOrInitialize(); });
}

void SocialInit::ActivateOrInitialize() {
    // Activation waits for the callback when initialization is still needed.
    if (SocialSdk::IsInitialized()) SocialSdk::ActivateApp();
    else SocialSdk::Initialize([] { SocialSdk::ActivateApp(); });
}

}  // namespace rollway
