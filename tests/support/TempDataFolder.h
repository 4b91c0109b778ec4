#pragma once
// A fresh persistent data folder for one test, removed afterwards.
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/Files.h"
#include "platform/Prefs.h"

namespace rollway::testing_support {

class TempDataFolder {
public:
    TempDataFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Named after the test, with a unique ending that keeps test runs side by side on
        // one machine (two build trees, say) apart.
        std::optional<std::string> made =
            MakeUniqueFolder(std::string("rollway-test-") + info->test_suite_name() + "-" + info->name() + "-");
        if (!made) ADD_FAILURE() << "cannot make a temporary data folder";
        path_ = made.value_or(std::filesystem::temp_directory_path() / "rollway-test-unmade");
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
