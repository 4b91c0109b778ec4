#pragma once
// A list of reactions wired in the level data: each entry names a component and one of
// its no-argument operations, for example
//   "_pointerClick": { "calls": [ { "target": { "ref": "Menu/Next#MenuManager" },
//                                   "method": "LoadNextLevel" } ] }
// Operations are callable from data once registered by name (RegisterCallbackMethod). A
// target without a component type runs the operation on the first component that has it.
// Code can add its own listeners as well; Invoke runs the wired calls in list order,
// then the listeners.
#include <functional>
#include <string>
#include <vector>

#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Scene.h"

namespace rollway {

struct BoundCall {
    Ref<Component> target;
    std::string method;
    template <class V> void Reflect(V& v) {
        v("target", target);
        v("method", method);
    }
};

class CallbackList {
public:
    void Invoke() const;
    EventConnection AddListener(std::function<void()> listener) { return _listeners.Subscribe(std::move(listener)); }
    // Something would run: a wired call or a listener.
    bool HasCallbacks() const { return !_calls.empty() || _listeners.HasSubscribers(); }

    template <class V> void Reflect(V& v) { v("calls", _calls); }

    std::vector<BoundCall> _calls;

private:
    Event<> _listeners;
};

namespace detail {
// Runs the operation when the component is of the registered type; false otherwise.
using BoundMethod = bool (*)(Component&);
void RegisterBoundMethod(const std::string& name, BoundMethod method);
}  // namespace detail

// Runs a registered operation on a component; false when it has no such operation.
bool RunNamedOperation(Component& target, const std::string& method);

// Makes T::M callable from data as `name` on any component that is a T.
template <class T, void (T::*M)()>
void RegisterCallbackMethod(const std::string& name) {
    detail::RegisterBoundMethod(name, [](Component& c) {
        T* t = dynamic_cast<T*>(&c);
        if (t) (t->*M)();
        return t != nullptr;
    });
}

}  // namespace rollway
