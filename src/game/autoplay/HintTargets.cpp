/*
 * Turns the tutorial hints now on screen into something the bot can act on: a point to tap for the
 * first throw, or the tower a pointer marks. Nothing is kept between calls; the scene is read anew
 * each time, so an answer holds only for the moment it was asked for.
 */
#include "game/autoplay/HintTargets.h"

#include "game/autoplay/ScreenTargets.h"
#include "game/towers/Tower.h"
#include "game/tutorials/HandTapAnimation.h"
#include "game/tutorials/TowerClickTutorial.h"
#include "game/tutorials/TutorialShowingWithDisappear.h"
#include "game/tutorials/TutorialsManager.h"
#include "game/ui/presentation/FirstTapHandler.h"
#include "platform/UI.h"

namespace rollway::autoplay {

namespace {
const HandTapAnimation* FirstTapHand(const TutorialsManager& tutorials) {
    const TutorialShowingWithDisappear* showing = tutorials._firstTapTutorial.Get();
    return showing ? showing->_animation.Get() : nullptr;
}
}  // namespace

bool FirstTapHandPoint(const TutorialsManager& tutorials, Vector2& screen) {
    const HandTapAnimation* hand = FirstTapHand(tutorials);
    if (!hand || !hand->Object().ActiveInHierarchy()) return false;
    const RectTransform* rect = hand->GetComponent<RectTransform>();
    const FirstTapHandler* catcher = FindObjectOfType<FirstTapHandler>();
    if (!rect || !catcher) return false;
    // The hand's own rectangle is a small square round its fingertip.
    const Vector2 p = rect->ScreenRectangle().Center();
    // If another element lies over the catcher, the tap would land there instead, so the point is
    // refused and screen is left unchanged.
    const Graphic* under = EventSystem::ElementAt(p);
    if (!under || &under->Object() != &catcher->Object()) return false;
    screen = p;
    return true;
}

bool FirstTapHandStillToCome(const TutorialsManager& tutorials) {
    const TutorialShowingWithDisappear* showing = tutorials._firstTapTutorial.Get();
    const HandTapAnimation* hand = FirstTapHand(tutorials);
    // Turns false as soon as the hand shows or the tutorial stops, so waiting on it ends either
    // way.
    return showing && hand && !showing->Stopped() && !hand->Object().ActiveInHierarchy();
}

Tower* TowerAtHintPointer(const TowerClickTutorial* hint) {
    if (!hint) return nullptr;
    Vector2 pointerAt{};
    bool pointing = false;
    for (const Ref<SkillHintPointer>& ref : hint->HintPointers()) {
        const SkillHintPointer* pointer = ref.Get();
        // The first activated pointer that has a rectangle decides; later ones are not looked at.
        const RectTransform* rect = pointer && pointer->Activated() ? pointer->GetComponent<RectTransform>() : nullptr;
        if (!rect) continue;
        pointerAt = rect->ScreenRectangle().Center();
        pointing = true;
        break;
    }
    if (!pointing) return nullptr;
    Tower* nearest = nullptr;
    float best = 0.0f;
    for (Tower* tower : FindObjectsOfType<Tower>()) {
        Vector2 at;
        if (!ScreenPointOf(tower->GetTransform().Position(), at)) continue;
        const float d = Vector2::Distance(at, pointerAt);
        // No distance limit applies, so a lone tower is returned however far it is. At distances
        // 40, 25 and 25 the second tower wins, since a tie keeps the earlier one.
        if (!nearest || d < best) {
            nearest = tower;
            best = d;
        }
    }
    return nearest;
}

}  // namespace rollway::autoplay
