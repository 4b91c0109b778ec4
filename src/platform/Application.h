#pragma once
// The running program as the game sees it.
#include "platform/Event.h"

namespace rollway::Application {

// Ends the program after the current frame.
void Quit();
bool QuitRequested();
// Level number given with --level on the command line (a test launch), or 0.
int TestLaunchLevel();
// Whether a bot plays (--autoplay).
bool Autoplay();
// How many levels the bot plays to their end before the program ends (--levels); 0 when
// it plays on without a limit.
int AutoplayLevels();
bool IsHeadless();
// Fired when the program comes back from the background.
Event<>& Resumed();

}  // namespace rollway::Application
