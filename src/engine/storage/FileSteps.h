#pragma once
// The file layer's durable steps, shared by the calls that write at once and by the save
// writer's thread. Each goes through the fault hook (FileFaults.h) at every step.
#include <string>
#include <string_view>

namespace rollway::storage {

// <path>.tmp written, synced and renamed over path; the folder is not synced. On failure
// the old file is as it was, the temporary file is removed, and error says why.
bool ReplaceWithoutFolderSync(const std::string& path, std::string_view contents, std::string* error);
// Makes the renames in path's folder durable; true where the file system cannot sync a folder.
bool SyncFolderOf(const std::string& path, std::string* error);
// All of the contents appended and synced, or none of them (the unsynced tail is cut off).
bool AppendDurably(const std::string& path, std::string_view contents, std::string* error);
// A failed write of the data folder: the first is logged, later ones only counted.
void ReportWriteFailure(const std::string& message);

}  // namespace rollway::storage
