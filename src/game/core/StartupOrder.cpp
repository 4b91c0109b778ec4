/*
 * Gathers the behaviours once on waking and walks that same list in all four phases, so a
 * behaviour created after the search gets none of these calls.
 */
#include "game/core/StartupOrder.h"

namespace rollway {

void DontDestroy::Awake() { DontDestroyOnLoad(Object()); }

void StartAndAwakeQueue::Awake() {
    _initializers.clear();
    for (CustomBehaviour* b : FindObjectsOfType<CustomBehaviour>(/*includeInactive=*/true))
        _initializers.emplace_back(b);
    for (auto& b : _initializers)
        if (b) b->EarlyAwake();
    for (auto& b : _initializers)
        if (b) b->LateAwake();
}

void StartAndAwakeQueue::Start() {
    for (auto& b : _initializers)
        if (b) b->EarlyStart();
    for (auto& b : _initializers)
        if (b) b->LateStart();
}

}  // namespace rollway
