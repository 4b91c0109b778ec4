#pragma once
// What the program tells the game about itself (platform/Application.h), set by the
// program's main loop.
#include "platform/Event.h"

namespace rollway::app {

struct ApplicationState {
    bool quit = false;
    int testLevel = 0;
    bool autoplay = false;
    int autoplayLevels = 0;  // levels the bot plays before the program ends; 0 = no limit
    bool headless = true;
    static ApplicationState& Get();
};

}  // namespace rollway::app
