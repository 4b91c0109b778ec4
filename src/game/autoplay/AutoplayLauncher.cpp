/*
 * Creates the bot once and logs how many levels it will play.
 */
#include "game/autoplay/AutoplayLauncher.h"

#include "game/autoplay/AutoplayBot.h"
#include "platform/Application.h"
#include "platform/Log.h"

namespace rollway {

void AutoplayLauncher::Awake() {
    // The bot outlives scene loads, so it is found here if this component wakes again; a second
    // one would queue events for the same finger.
    if (!Application::Autoplay() || FindObjectOfType<AutoplayBot>()) return;
    SceneObject& object = CreateObject("Autoplay Bot");
    DontDestroyOnLoad(object);
    object.AddComponent<AutoplayBot>();
    Log("autoplay: the bot plays" + (Application::AutoplayLevels() > 0
                                         ? " " + std::to_string(Application::AutoplayLevels()) + " level(s)"
                                         : std::string(" until the program is closed")));
}

}  // namespace rollway
