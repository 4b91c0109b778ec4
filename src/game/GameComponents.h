#pragma once
namespace rollway {
// Registers every game component type by the name data files use.
void RegisterGameComponents();
}  // namespace rollway
