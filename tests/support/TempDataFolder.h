#pragma once
// A fresh persistent data folder for one test, removed afterwards.
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/Files.h"
#include "platform/Prefs.h"

namespace rollway::testing_support {

class TempDataFolder {
public:
    TempDataFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps two test runs on one machine (two build trees, say) apart.
        path_ = std::filesystem::temp_directory_path() /
                (std::string("rollway-test-") + info->test_suite_name() + "-" + info->name() + "-" +
                 std::to_string(::getpid()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        SetDataFolder(path_.string());
        Prefs::DeleteAll();
    }
    ~TempDataFolder() {
        SetDataFolder("");
        std::filesystem::remove_all(path_);
    }
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace rollway::testing_support
