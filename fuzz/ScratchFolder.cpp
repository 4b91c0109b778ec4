#include "ScratchFolder.h"

#include <unistd.h>

#include <fstream>

#include "platform/Files.h"

namespace rollway::fuzz {

ScratchFolder::ScratchFolder(const std::string& label) {
    // The process id keeps parallel fuzzing jobs apart.
    // In memory where the machine has it: saving a file syncs it to disk, which would
    // otherwise cost more than everything else a save-file input does.
    std::error_code ec;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
    path_ = base / ("rollway-fuzz-" + label + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void ScratchFolder::ResetAsDataFolder() {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    // Setting the folder again also makes the preferences reload from it.
    SetDataFolder(path_.string());
}

void WriteBytes(const std::string& path, std::string_view bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace rollway::fuzz
