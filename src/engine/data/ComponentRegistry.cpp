/*
 * Maps type names to factories, so a component can be made from its name alone.
 */
#include <map>

#include "platform/ComponentTypes.h"

namespace rollway {

namespace {
std::map<std::string, ComponentFactory>& Registry() {
    // Built on first use, so a registration made during static initialization finds the map ready.
    static std::map<std::string, ComponentFactory> registry;
    return registry;
}
}  // namespace

void RegisterComponentType(const std::string& name, ComponentFactory factory) { Registry()[name] = factory; }

bool IsComponentTypeRegistered(const std::string& name) { return Registry().count(name) != 0; }

std::unique_ptr<Component> CreateComponentByName(const std::string& name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second();
}

}  // namespace rollway
