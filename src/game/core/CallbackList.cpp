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

bool RunNamedOperation(Component& target, const std::string& method) {
    for (const NamedMethod& m : Methods())
        if (m.name == method && m.method(target)) return true;
    return false;
}

namespace {
bool RunOn(Component& target, const std::string& method) { return RunNamedOperation(target, method); }
}  // namespace

void CallbackList::Invoke() const {
    for (const BoundCall& call : _calls) {
        Component* target = call.target.Get();
        // A target destroyed since the wiring has nothing left to do.
        if (!target) continue;
        if (RunOn(*target, call.method)) continue;
        // A reference to the object rather than to one of its components: the first
        // component that has the operation runs it.
        bool ran = false;
        const auto& siblings = target->Object().Components();
        for (size_t i = 0; i < siblings.size() && !ran; ++i) {
            Component* c = siblings[i].get();
            if (c != target && !c->IsDestroyed()) ran = RunOn(*c, call.method);
        }
        if (!ran) Log("No operation \"" + call.method + "\" on " + target->TypeName() + " of " + target->Object().Path());
    }
    _listeners.Fire();
}

}  // namespace rollway
