#pragma once
// Trigger pairs of a sphere and a capsule (a tower's range and a unit, mostly) are most of
// a wave's pairs, and their whole state is one bit: overlapping or not. It is kept here, in
// one compact list, instead of in a contact manifold of its own per pair (most of a kilobyte
// each, and all of them walked every step). Each entry also remembers what was last
// reported, so a step's enters and exits are read off the entries that changed.
#include <cstdint>
#include <vector>

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

namespace rollway::physics {

class TriggerSensors {
public:
    struct Entry {
        const btCollisionObject* body0;
        const btCollisionObject* body1;
        bool touching;  // as of the pair's last test
        bool reported;  // as the last enter or exit told
    };
    struct BodyPair {
        const btCollisionObject* body0;
        const btCollisionObject* body1;
    };
    static constexpr uint32_t kNoSlot = UINT32_MAX;

    TriggerSensors();

    // The entry's index is written to *slot and kept up to date there as entries move.
    void Add(const btCollisionObject* body0, const btCollisionObject* body1, uint32_t* slot);
    // A pair reported as touching that goes away (its bodies' boxes parted, or one left the
    // world) exits at the next TakeChanges.
    void Remove(uint32_t* slot);
    void SetTouching(uint32_t slot, bool touching) { entries_[slot].touching = touching; }

    // Appends the pairs that began and stopped touching since the last call, in no order.
    void TakeChanges(std::vector<BodyPair>& entered, std::vector<BodyPair>& exited);
    // The body's pairs are dropped without an exit (it was disabled or destroyed).
    void Forget(const btCollisionObject* body);

    // A manifold to decide one pair in, as a manifold of its own would.
    btPersistentManifold& Scratch() { return scratch_; }

private:
    std::vector<Entry> entries_;
    std::vector<uint32_t*> slots_;  // beside entries_: where each entry's index is kept
    std::vector<BodyPair> gone_;    // reported as touching when removed
    btPersistentManifold scratch_;
};

}  // namespace rollway::physics
