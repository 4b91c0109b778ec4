/*
 * Switches the hand on and gives it a random place, and switches it off when stopped.
 */
#include "game/tutorials/TutorialShowing.h"

namespace rollway {

void TutorialShowing::StartShowing() {
    if (SceneObject* hand = HandObject()) hand->SetActive(true);
    ChangePosition();
}

void TutorialShowing::StopShowing() {
    if (SceneObject* hand = HandObject()) hand->SetActive(false);
}

}  // namespace rollway
