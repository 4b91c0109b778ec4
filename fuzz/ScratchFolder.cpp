#include "ScratchFolder.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "platform/Files.h"

namespace rollway::fuzz {

ScratchFolder::ScratchFolder(const std::string& label) {
    // A unique name keeps parallel fuzzing jobs apart. In memory where the machine has
    // it: saving a file syncs it to disk, which would otherwise cost more than everything
    // else a save-file input does.
    std::error_code ec;
    const std::string base = std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : "";
    std::optional<std::string> made = MakeUniqueFolder("rollway-fuzz-" + label + "-", base);
    if (!made) {
        std::fprintf(stderr, "cannot make a scratch folder for %s\n", label.c_str());
        std::abort();
    }
    path_ = *made;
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
