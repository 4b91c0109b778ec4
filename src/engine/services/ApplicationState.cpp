/*
 * Holds one process-wide state object that the Application functions read; Quit only sets a flag,
 * so nothing stops until a caller of QuitRequested acts on it.
 */
#include "engine/services/ApplicationState.h"

#include "platform/Application.h"

namespace rollway::app {

ApplicationState& ApplicationState::Get() {
    static ApplicationState state;
    return state;
}

}  // namespace rollway::app

namespace rollway::Application {
using rollway::app::ApplicationState;
void Quit() { ApplicationState::Get().quit = true; }
bool QuitRequested() { return ApplicationState::Get().quit; }
int TestLaunchLevel() { return ApplicationState::Get().testLevel; }
bool Autoplay() { return ApplicationState::Get().autoplay; }
int AutoplayLevels() { return ApplicationState::Get().autoplayLevels; }
bool IsHeadless() { return ApplicationState::Get().headless; }
// Built on the first call, so subscribers need not care about static initialisation order.
Event<>& Resumed() {
    static Event<> resumed;
    return resumed;
}
}  // namespace rollway::Application
