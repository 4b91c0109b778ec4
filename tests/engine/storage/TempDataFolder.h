#pragma once
// A fresh, empty data folder for one test, removed afterwards. The data folder is
// set to it, so everything the services save lands there.
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/Files.h"

namespace rollway::test {

class TempDataFolder {
public:
    TempDataFolder() {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("rollway-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        SetDataFolder(path_.string());
    }
    ~TempDataFolder() {
        testing_hooks::CancelWriteFailure();
        SetDataFolder("");
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    std::string Path() const { return path_.string(); }
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    std::string Read(const std::string& name) const { return ReadWholeFile(File(name)).value_or("<missing>"); }

private:
    std::filesystem::path path_;
};

}  // namespace rollway::test
