/*
 * Keeps one list of canvases, joined on enable and left on disable.
 */
#include "engine/ui/CanvasRegistry.h"

#include <algorithm>

namespace rollway {

namespace {
std::vector<Ref<Canvas>>& Registry() {
    static std::vector<Ref<Canvas>> canvases;
    return canvases;
}
void Forget(const Canvas* canvas) {
    auto& list = Registry();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [canvas](const Ref<Canvas>& r) { return !r || r.Get() == canvas; }),
               list.end());
}
}  // namespace

const std::vector<Ref<Canvas>>& ui::EnabledCanvases() { return Registry(); }

void Canvas::OnEnable() {
    // Forgetting first keeps a canvas listed once and moves it last, on top among equal sort
    // orders.
    Forget(this);
    Registry().push_back(this);
}

void Canvas::OnDisable() { Forget(this); }

}  // namespace rollway
