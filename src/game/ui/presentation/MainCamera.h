#pragma once
// The camera the widgets look at: the first enabled camera of the loaded scenes. Looked
// up when a widget starts, never per frame.
#include "platform/Rendering.h"

namespace rollway {

Camera* FindMainCamera();

}  // namespace rollway
