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
    // Reads the file at once. A file that is not a JSON object is moved aside to
    // <file>.corrupt and the store starts empty; values that are not 32-bit
    // integers are skipped.
    explicit PrefStore(std::string filePath);

    const std::string& FilePath() const { return filePath_; }
    bool Has(std::string_view key) const;
    std::optional<int> Get(std::string_view key) const;

    // Each change is saved at once; false when the file could not be written (the
    // change still holds in memory for this run).
    bool Set(std::string_view key, int value);
    bool Remove(std::string_view key);
    bool Clear();

    // The file text for the current contents.
    std::string ToJsonText() const;

private:
    void Load();
    bool Save() const;
    std::vector<std::pair<std::string, int>>::iterator Find(std::string_view key);
    std::vector<std::pair<std::string, int>>::const_iterator Find(std::string_view key) const;

    std::string filePath_;
    std::vector<std::pair<std::string, int>> values_;
};

}  // namespace rollway::storage
