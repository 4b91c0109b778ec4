#pragma once
// Component types that data files may name. Each subsystem registers its types once at
// start-up (an explicit list, so nothing depends on static initialisers surviving the
// link).
#include <memory>
#include <string>

#include "platform/Scene.h"

namespace rollway {

using ComponentFactory = std::unique_ptr<Component> (*)();

void RegisterComponentType(const std::string& name, ComponentFactory factory);
bool IsComponentTypeRegistered(const std::string& name);
std::unique_ptr<Component> CreateComponentByName(const std::string& name);

template <class T>
void RegisterComponent(const std::string& name) {
    RegisterComponentType(name, []() -> std::unique_ptr<Component> { return detail::MakeComponent<T>(); });
}

}  // namespace rollway
