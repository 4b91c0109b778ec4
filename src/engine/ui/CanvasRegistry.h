#pragma once
// The canvases pointer events look through: every enabled canvas, in the order it was
// enabled. Entries of destroyed canvases (a world torn down in a test) read as empty.
#include <vector>

#include "platform/UI.h"

namespace rollway::ui {

const std::vector<Ref<Canvas>>& EnabledCanvases();

}  // namespace rollway::ui
