#pragma once
namespace rollway::app {
// Registers the engine's own component types (colliders, renderers, ...) by name.
void RegisterEngineComponents();
}  // namespace rollway::app
