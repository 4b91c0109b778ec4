#pragma once
// Ref<T>: a non-owning handle to a scene object or component that reads as empty once
// its target has been destroyed. Every designer-set reference and every static Instance
// is held this way, so a destroyed tower or unit can never be reached through a stale
// pointer.
#include <cstdint>
#include <utility>

namespace rollway {

// Shared between a target and the handles to it; outlives the target while handles exist.
// Single-threaded: the count is a plain integer.
class LifeToken {
public:
    static LifeToken* Create(void* target) { return new LifeToken(target); }
    void Retain() { ++refs_; }
    void Release() {
        if (--refs_ == 0) delete this;
    }
    void* Target() const { return target_; }
    // Called by the target when it is destroyed.
    void Kill() { target_ = nullptr; }
    // Kills a target's token if it has one (a target nothing ever pointed at has none).
    static void KillIfAny(LifeToken* token) {
        if (token) token->Kill();
    }

private:
    explicit LifeToken(void* target) : target_(target) {}
    void* target_;
    uint32_t refs_ = 1;
};

// A target's token, made on first use; a destroyed target's reads as dead at once.
template <class T>
LifeToken* MakeLifeToken(const T* target, bool destroyed, LifeToken*& slot) {
    slot = LifeToken::Create(const_cast<T*>(target));
    if (destroyed) slot->Kill();
    return slot;
}

// Untyped handle; Ref<T> adds the type. Reflection and template copying work on this.
class RefBase {
public:
    RefBase() = default;
    RefBase(const RefBase& o) : token_(o.token_) { if (token_) token_->Retain(); }
    RefBase(RefBase&& o) noexcept : token_(std::exchange(o.token_, nullptr)) {}
    RefBase& operator=(const RefBase& o) {
        if (this != &o) { Reset(o.token_); }
        return *this;
    }
    RefBase& operator=(RefBase&& o) noexcept {
        if (this != &o) { if (token_) token_->Release(); token_ = std::exchange(o.token_, nullptr); }
        return *this;
    }
    ~RefBase() { if (token_) token_->Release(); }

    void* RawTarget() const { return token_ ? token_->Target() : nullptr; }
    LifeToken* Token() const { return token_; }
    void Reset(LifeToken* token = nullptr) {
        if (token) token->Retain();
        if (token_) token_->Release();
        token_ = token;
    }
    // Set and alive.
    explicit operator bool() const { return RawTarget() != nullptr; }

protected:
    LifeToken* token_ = nullptr;
};

template <class T>
class Ref : public RefBase {
public:
    using Target = T;
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { if (target) Reset(target->GetLifeToken()); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) { if (T* t = o.Get()) Reset(t->GetLifeToken()); }
    Ref& operator=(T* target) { Reset(target ? target->GetLifeToken() : nullptr); return *this; }
    Ref& operator=(std::nullptr_t) { Reset(); return *this; }

    // The target if set and alive, else nullptr.
    T* Get() const { return static_cast<T*>(static_cast<typename T::LifeTokenOwner*>(RawTarget())); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator!=(const Ref& o) const { return Get() != o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator!=(const T* p) const { return Get() != p; }
};

}  // namespace rollway
