#pragma once
// A folder of its own (in /dev/shm, else the temp folder) for one harness in one process,
// emptied before each input so that nothing one input wrote is seen by the next.
#include <filesystem>
#include <string>
#include <string_view>

namespace rollway::fuzz {

class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& label);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Removes everything inside and makes it the game's data folder again.
    void ResetAsDataFolder();
    std::string File(const std::string& relative) const { return (path_ / relative).string(); }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Writes bytes to a file, making its folder first.
void WriteBytes(const std::string& path, std::string_view bytes);

}  // namespace rollway::fuzz
