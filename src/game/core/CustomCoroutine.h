#pragma once
// A restartable timed routine of one owner component: Start (re)starts it with new
// arguments (stopping the running copy first, so copies never stack), Stop stops it,
// IsProcessing tells whether a started copy has neither ended nor been stopped, and
// Finished fires at its natural end only. If the owner's object is deactivated while
// the routine runs, the routine dies without Finished and IsProcessing stays true until
// the next Start or Stop.
#include <functional>
#include <utility>

#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Scene.h"

namespace rollway {

class CustomCoroutineBase {
public:
    explicit CustomCoroutineBase(Component* owner) : _owner(owner), _ownerRef(owner) {}
    virtual ~CustomCoroutineBase() = default;
    CustomCoroutineBase(const CustomCoroutineBase&) = delete;
    CustomCoroutineBase& operator=(const CustomCoroutineBase&) = delete;

    bool IsProcessing() const { return _running.IsSet(); }

    void Stop() {
        if (!_running.IsSet()) return;
        if (Component* owner = _ownerRef.Get()) owner->StopRoutine(_running);
        _running = {};
    }

    virtual EventConnection SubscribeFinished(std::function<void()> callback) = 0;
    virtual void UnsubscribeFinished(EventConnection& connection) = 0;

protected:
    Component* _owner;
    Ref<Component> _ownerRef;
    RoutineHandle _running;
};

template <class... Args>
class CustomCoroutine : public CustomCoroutineBase {
public:
    using RoutineFactory = std::function<Routine(Args...)>;

    CustomCoroutine(Component* owner, RoutineFactory routine)
        : CustomCoroutineBase(owner), _routine(std::move(routine)) {}
    ~CustomCoroutine() override { Stop(); }

    Event<> Finished;

    void Start(Args... args) {
        Stop();
        if (Component* owner = _ownerRef.Get()) owner->StartRoutine(Process(args...), &_running);
    }

    EventConnection SubscribeFinished(std::function<void()> callback) override {
        return Finished.Subscribe(std::move(callback));
    }
    void UnsubscribeFinished(EventConnection& connection) override { connection.Disconnect(); }

private:
    Routine Process(Args... args) {
        if (_routine) co_await _routine(args...);
        _running = {};
        Finished.Fire();
    }

    RoutineFactory _routine;
};

}  // namespace rollway
