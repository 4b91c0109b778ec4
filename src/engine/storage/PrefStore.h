#pragma once
// Integer preferences held in memory and mirrored to one JSON file. Keys keep the
// order in which they first appeared, so saving twice gives the same bytes.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rollway::storage {

class PrefStore {
public:
    // Reads the file at once. A file that is not a JSON object is moved aside to a
    // numbered <file>.corrupt copy and the store starts empty; values that are not 32-bit
    // integers are skipped, and the file as read is copied aside before a save drops them. A file
    // that is there but cannot be read (or could not be copied or moved aside) is never
    // saved over: the store runs on defaults and keeps its changes in memory.
    explicit PrefStore(std::string filePath);

    const std::string& FilePath() const { return filePath_; }
    bool Has(std::string_view key) const;
    std::optional<int> Get(std::string_view key) const;

    // Each change is saved at once; false when the file could not be written, or is
    // being kept as it is (the change still holds in memory for this run).
    bool Set(std::string_view key, int value);
    bool Remove(std::string_view key);
    bool Clear();

    // The file text for the current contents.
    std::string ToJsonText() const;

private:
    void Load();
    bool Save();
    std::vector<std::pair<std::string, int>>::iterator Find(std::string_view key);
    std::vector<std::pair<std::string, int>>::const_iterator Find(std::string_view key) const;

    std::string filePath_;
    bool keepFileAsItIs_ = false;              // there but unreadable: never saved over
    std::optional<std::string> repairedFrom_;  // the text read, copied aside at the first save
    std::vector<std::pair<std::string, int>> values_;
};

}  // namespace rollway::storage
