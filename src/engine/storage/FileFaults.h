#pragma once
// Fault injection for the file layer (tests). Every low-level step the file functions
// take (open, read, write, sync, close, rename, link, truncate, remove, folder sync) is
// counted; an armed fault makes the chosen step fail as the device would, so a test can
// walk a save through every point where a full disk, an I/O error or a killed process
// could strike, and then read the files back as the next start would.
#include <cstddef>
#include <string>
#include <vector>

namespace rollway::storage {

enum class FaultMode {
    FailOnce,       // that step fails; later steps run normally (a full disk, an I/O error)
    StopFromThere,  // that step and every later one fail, cleanup included (a killed process)
};

// Called by the file functions before each step: counts it and says whether it must fail
// (errno is then set). A failing write still puts out half of its bytes first, as a disk
// that fills up or a process killed mid-write would.
bool StepFails(const char* step, const std::string& path);

namespace testing_hooks {
// Arms a fault at the nth step (1-based) counted from now; error is the errno it reports.
void InjectFileFault(std::size_t nth, FaultMode mode, int error);
// Counts steps from now without failing any.
void CountFileSteps();
// Disarms any fault and forgets the count.
void ClearFileFaults();
// "step path" for every step counted since the last arm or count.
const std::vector<std::string>& FileSteps();
}  // namespace testing_hooks

}  // namespace rollway::storage
