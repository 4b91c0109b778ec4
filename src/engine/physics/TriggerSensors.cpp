#include "engine/physics/TriggerSensors.h"

#include <algorithm>

namespace rollway::physics {

TriggerSensors::TriggerSensors() {
    // A level's towers see a few hundred units each; the list grows past this only then.
    constexpr size_t kExpectedPairs = 1024;
    entries_.reserve(kExpectedPairs);
    slots_.reserve(kExpectedPairs);
}

void TriggerSensors::Add(const btCollisionObject* body0, const btCollisionObject* body1, uint32_t* slot) {
    *slot = static_cast<uint32_t>(entries_.size());
    entries_.push_back({body0, body1, false, false});
    slots_.push_back(slot);
}

void TriggerSensors::Remove(uint32_t* slot) {
    const uint32_t index = *slot;
    if (index == kNoSlot) return;
    if (entries_[index].reported) gone_.push_back({entries_[index].body0, entries_[index].body1});
    // The last entry fills the gap; order does not matter, the tracker sorts what it reads.
    entries_[index] = entries_.back();
    slots_[index] = slots_.back();
    *slots_[index] = index;
    entries_.pop_back();
    slots_.pop_back();
    *slot = kNoSlot;
}

void TriggerSensors::TakeChanges(std::vector<BodyPair>& entered, std::vector<BodyPair>& exited) {
    for (Entry& e : entries_) {
        if (e.touching == e.reported) continue;
        e.reported = e.touching;
        (e.touching ? entered : exited).push_back({e.body0, e.body1});
    }
    exited.insert(exited.end(), gone_.begin(), gone_.end());
    gone_.clear();
}

void TriggerSensors::Forget(const btCollisionObject* body) {
    for (Entry& e : entries_)
        if (e.body0 == body || e.body1 == body) e.reported = false;
    gone_.erase(std::remove_if(gone_.begin(), gone_.end(),
                               [body](const BodyPair& p) { return p.body0 == body || p.body1 == body; }),
                gone_.end());
}

}  // namespace rollway::physics
