/*
 * Records file steps while counting is on and decides which of them must fail. Arming, counting
 * and clearing each replace the whole counter, so numbering starts again at 1. In the initial
 * state StepFails records nothing and lets the step run.
 */
#include "engine/storage/FileFaults.h"

#include <cerrno>
#include <mutex>
#include <optional>

namespace rollway::storage {
namespace {

struct Fault {
    std::size_t nth = 0;
    FaultMode mode = FaultMode::FailOnce;
    int error = EIO;
};

struct Counter {
    bool counting = false;
    std::optional<Fault> fault;
    std::vector<std::string> steps;
};

Counter& TheCounter() {
    static Counter counter;
    return counter;
}

// Steps are taken on the game's thread and on the save writer's.
std::mutex& CounterMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

bool StepFails(const char* step, const std::string& path) {
    std::lock_guard lock(CounterMutex());
    Counter& c = TheCounter();
    if (!c.counting) return false;
    // Recorded before the fault is checked, so the list's size is this step's 1-based number.
    c.steps.push_back(std::string(step) + " " + path);
    if (!c.fault) return false;
    const std::size_t n = c.steps.size();
    // With nth 3, FailOnce fails step 3 alone, while StopFromThere fails 3, 4 and all after.
    const bool fails = n == c.fault->nth || (c.fault->mode == FaultMode::StopFromThere && n > c.fault->nth);
    if (fails) errno = c.fault->error;
    return fails;
}

namespace testing_hooks {

void InjectFileFault(std::size_t nth, FaultMode mode, int error) {
    std::lock_guard lock(CounterMutex());
    TheCounter() = Counter{true, Fault{nth, mode, error}, {}};
}

void CountFileSteps() {
    std::lock_guard lock(CounterMutex());
    TheCounter() = Counter{true, std::nullopt, {}};
}

void ClearFileFaults() {
    std::lock_guard lock(CounterMutex());
    TheCounter() = Counter{};
}

// Refers to the live list, which later steps extend and the other hooks empty.
const std::vector<std::string>& FileSteps() { return TheCounter().steps; }

}  // namespace testing_hooks
}  // namespace rollway::storage
