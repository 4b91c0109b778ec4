#pragma once
// Pointer events for the interface: call once per frame, right after the input state
// has taken in the frame's touches. A touch that begins over an element sends pointer
// down to every handler on that element's object; when it ends, pointer up goes to the
// same object, and a click as well if the finger was lifted over that element again.
// A cancelled touch sends up without a click. Allocates nothing.
namespace rollway::ui {

void DispatchPointerEvents();

}  // namespace rollway::ui
