#pragma once
// The social SDK: initialised once per run and told of every app activation. The
// application id comes from $ROLLWAY_SOCIAL_APP_ID or from "socialAppId" in
// <data folder>/services.json; it is never written to the log.
#include <functional>

namespace rollway::SocialSdk {

bool IsInitialized();
// Completes at once: onComplete runs before Initialize returns.
void Initialize(std::function<void()> onComplete);
// Ignored (with a log line) before initialisation.
void ActivateApp();
int ActivationCount();
bool HasApplicationId();
// Back to the uninitialised state (tests).
void Reset();

}  // namespace rollway::SocialSdk
