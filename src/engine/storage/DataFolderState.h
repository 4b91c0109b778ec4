#pragma once
// Engine side of the data folder: services that cache files from it compare this
// counter to know when SetDataFolder has been called since they loaded.
#include <cstdint>

namespace rollway::storage {

std::uint64_t DataFolderGeneration();
// Writes (replaces and appends) that failed since the data folder was last set.
std::uint64_t FailedWrites();

}  // namespace rollway::storage
