#pragma once
// A fresh, empty data folder for one test, removed afterwards. The data folder is
// set to it, so everything the services save lands there.
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/Files.h"

namespace rollway::test {

class TempDataFolder {
public:
    TempDataFolder() {
        std::optional<std::string> made = MakeUniqueFolder("rollway-test-");
        if (!made) ADD_FAILURE() << "cannot make a temporary data folder";
        path_ = made.value_or(std::filesystem::temp_directory_path() / "rollway-test-unmade");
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
