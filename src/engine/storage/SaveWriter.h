#pragma once
// The writer thread behind SaveBatch (platform/Files.h): the saves of one event go to disk
// together, in the order the game made them, while the frame goes on.
#include <string>

namespace rollway::storage {

struct SaveItem {
    enum class Kind { Replace, Append };
    Kind kind = Kind::Replace;
    std::string path;
    std::string contents;
};

// True while a SaveBatch is alive: writes are collected instead of made.
bool SaveBatchOpen();
void AddToSaveBatch(SaveItem item);

// Writes one item at once, on the calling thread, after the batches handed over and by
// the same rules (a replace held back behind a failed one waits with it). True when it is
// durably on disk; failures are logged.
bool WriteNow(SaveItem item);

// Text appended to path by a batch that could not be put on disk; the next append to path
// writes it first. Taken (and cleared) by the caller, which gives it back if that fails too.
std::string TakeUnsentAppend(const std::string& path);
void GiveBackUnsentAppend(const std::string& path, std::string text);

}  // namespace rollway::storage
