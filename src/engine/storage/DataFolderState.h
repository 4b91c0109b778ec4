#pragma once
// Engine side of the data folder: services that cache files from it compare this
// counter to know when SetDataFolder has been called since they loaded.
#include <cstdint>

namespace rollway::storage {

std::uint64_t DataFolderGeneration();
// Writes (replaces and appends) that failed since the data folder was last set.
std::uint64_t FailedWrites();

}  // namespace rollway::storage

namespace rollway::storage {

// After a file of the data folder is complete on disk: in a browser the folder is a copy
// in memory of the page's persistent storage, and the page is asked to write it back
// (it reports the save once that has finished). Natively the file is already durable.
void DataFolderChanged();

}  // namespace rollway::storage
