#pragma once
// Event<Args...>: an ordered multicast list. Firing calls the subscribers in subscription
// order, synchronously, over the list as it stood when the firing began: a subscriber
// added or removed during a firing takes effect from the next firing. Nested firing is
// allowed. The list is copied only when it changes during a firing, into the list an
// earlier firing let go of, so steady-state firing allocates nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace rollway {

class EventConnection;

namespace detail {
class EventStateBase {
public:
    virtual ~EventStateBase() = default;
    virtual void Remove(uint64_t id) = 0;
};
}  // namespace detail

// A subscription that can be cancelled safely even after the event itself is gone.
class EventConnection {
public:
    EventConnection() = default;
    EventConnection(std::weak_ptr<detail::EventStateBase> state, uint64_t id) : state_(std::move(state)), id_(id) {}
    void Disconnect() {
        if (auto s = state_.lock()) s->Remove(id_);
        state_.reset();
        id_ = 0;
    }
    bool Connected() const { return id_ != 0 && !state_.expired(); }

private:
    std::weak_ptr<detail::EventStateBase> state_;
    uint64_t id_ = 0;
};

// Disconnects on destruction: a component member that keeps a subscription for its lifetime.
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(EventConnection c) : c_(std::move(c)) {}
    ScopedConnection(ScopedConnection&&) = default;
    ScopedConnection& operator=(ScopedConnection&& o) noexcept {
        if (this != &o) { c_.Disconnect(); c_ = std::move(o.c_); }
        return *this;
    }
    ScopedConnection& operator=(EventConnection c) { c_.Disconnect(); c_ = std::move(c); return *this; }
    ~ScopedConnection() { c_.Disconnect(); }
    void Disconnect() { c_.Disconnect(); }
    bool Connected() const { return c_.Connected(); }

private:
    EventConnection c_;
};

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    Event() : state_(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    EventConnection Subscribe(Callback cb) {
        uint64_t id = ++state_->nextId;
        state_->Mutable().push_back(Entry{id, std::move(cb)});
        return EventConnection(state_, id);
    }
    void Unsubscribe(EventConnection& c) { c.Disconnect(); }

    void Fire(Args... args) const {
        // Holding the list keeps it alive and marks it as in use, so changes made by
        // subscribers go to a fresh copy.
        std::shared_ptr<const List> snapshot = state_->list;
        for (const Entry& e : *snapshot) e.callback(args...);
    }
    void operator()(Args... args) const { Fire(args...); }

    bool HasSubscribers() const { return !state_->list->empty(); }
    size_t SubscriberCount() const { return state_->list->size(); }
    void Clear() { state_->Mutable().clear(); }
    // Room for this many subscribers, so subscribing up to them, and leaving during a
    // firing, takes no memory.
    void Reserve(size_t count) {
        state_->Mutable().reserve(count);
        if (!state_->spare) state_->spare = std::make_shared<List>();
        if (state_->spare.use_count() == 1) state_->spare->reserve(count);
    }

private:
    struct Entry {
        uint64_t id;
        Callback callback;
    };
    using List = std::vector<Entry>;
    struct State : detail::EventStateBase {
        std::shared_ptr<List> list = std::make_shared<List>();
        // The list a firing held when it was last copied: once no firing holds it, the
        // next copy is made in it, so a subscriber that leaves during every firing (a
        // tower forgetting a unit that died) takes no memory after the first time.
        std::shared_ptr<List> spare;
        uint64_t nextId = 0;
        List& Mutable() {
            if (list.use_count() > 1) {
                if (!spare || spare.use_count() > 1) spare = std::make_shared<List>();
                spare->assign(list->begin(), list->end());
                std::swap(list, spare);
            }
            return *list;
        }
        void Remove(uint64_t id) override {
            for (size_t i = 0; i < list->size(); ++i)
                if ((*list)[i].id == id) {
                    List& l = Mutable();
                    l.erase(l.begin() + static_cast<std::ptrdiff_t>(i));
                    return;
                }
        }
    };
    std::shared_ptr<State> state_;
};

}  // namespace rollway
