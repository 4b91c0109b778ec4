#pragma once
// Exact-type checks for the engine's drawable components: cheaper than dynamic_cast on
// the per-frame walk, and nothing derives from these types.
#include <typeinfo>

#include "platform/Scene.h"

namespace rollway::render {

template <class T>
bool IsExactly(const Component& c) {
    return typeid(c) == typeid(T);
}

}  // namespace rollway::render
