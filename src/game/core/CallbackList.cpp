#include "game/core/CallbackList.h"

#include "platform/Log.h"

namespace rollway {

namespace {
struct NamedMethod {
    std::string name;
    detail::BoundMethod method;
};
std::vector<NamedMethod>& Methods() {
    static std::vector<NamedMethod> methods;
    return methods;
}
}  // namespace

void detail::RegisterBoundMethod(const std::string& name, BoundMethod method) {
    for (NamedMethod& m : Methods())
        if (m.name == name && m.method == method) return;
    Methods().push_back({name, method});
}

void CallbackList::Invoke() const {
    for (const BoundCall& call : _calls) {
        Component* target = call.target.Get();
        // A target destroyed since the wiring has nothing left to do.
        if (!target) continue;
        bool ran = false;
        for (const NamedMethod& m : Methods())
            if (m.name == call.method && (ran = m.method(*target))) break;
        if (!ran) Log("No operation \"" + call.method + "\" on " + target->TypeName() + " of " + target->Object().Path());
    }
    _listeners.Fire();
}

}  // namespace rollway
