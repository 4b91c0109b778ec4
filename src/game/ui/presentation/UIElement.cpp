/*
 * Hands each call to the listed controllers in list order, all with the same delay or step. Empty
 * or lost references are skipped, so one missing controller does not hold back the others.
 */
#include "game/ui/presentation/UIElement.h"

namespace rollway {

void UIElement::Enable(float delay) {
    for (const auto& a : _appearers)
        if (AppearController* c = a.Get()) c->Enable(delay);
}

void UIElement::Disable(float delay) {
    for (const auto& a : _appearers)
        if (AppearController* c = a.Get()) c->Disable(delay);
}

void UIElement::SetManualAppearStep(float step) {
    for (const auto& a : _appearers)
        if (AppearController* c = a.Get()) c->SetManualAppearStep(step);
}

void UIElement::Initialize() {
    for (const auto& a : _appearers)
        if (AppearController* c = a.Get()) c->Initialize();
}

}  // namespace rollway
