#include "engine/storage/PrefStore.h"

#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/storage/JsonText.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace rollway::storage {
namespace {

using Json = nlohmann::ordered_json;

std::optional<int> AsInt32(const Json& value) {
    if (!value.is_number_integer()) return std::nullopt;
    if (value.is_number_unsigned()) {
        auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(u);
    }
    auto s = value.get<std::int64_t>();
    if (s < std::numeric_limits<int>::min() || s > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(s);
}

}  // namespace

PrefStore::PrefStore(std::string filePath) : filePath_(std::move(filePath)) { Load(); }

void PrefStore::Load() {
    FileRead read = ReadFile(filePath_);
    if (read.status == FileRead::Status::Missing) return;  // first run
    if (read.status == FileRead::Status::Failed) {
        // Not a first run: the file is there and holds the player's level. Replacing it
        // with defaults would lose it, so this run saves nothing.
        keepFileAsItIs_ = true;
        Log("Preferences file " + filePath_ + " cannot be read (" + read.error +
            "); it is kept as it is, the game runs on defaults and saves no preference this run");
        return;
    }
    Json root;
    std::string error;
    const bool parsed = ParseJsonText(read.text, root, error, DuplicateKeys::Allow);
    if (!parsed || !root.is_object()) {
        std::optional<std::string> kept = KeepCorruptCopy(filePath_);
        // Left in place, it must not be overwritten either.
        keepFileAsItIs_ = !kept;
        Log("Preferences file " + filePath_ + " is not a JSON object" + (parsed ? "" : " (" + error + ")") + "; " +
            (kept ? "kept as " + *kept : std::string("left in place and not saved over")) +
            "; starting with no preferences");
        return;
    }
    bool repaired = false;
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (std::optional<int> v = AsInt32(it.value())) {
            values_.emplace_back(it.key(), *v);
        } else {
            repaired = true;
            Log("Preference \"" + it.key() + "\" in " + filePath_ + " is not a 32-bit integer; ignored");
        }
    }
    // A save drops what was ignored: the file as it was is kept aside at the first one.
    if (repaired) repairedFrom_ = std::move(read.text);
}

std::vector<std::pair<std::string, int>>::iterator PrefStore::Find(std::string_view key) {
    auto it = values_.begin();
    while (it != values_.end() && it->first != key) ++it;
    return it;
}

std::vector<std::pair<std::string, int>>::const_iterator PrefStore::Find(std::string_view key) const {
    auto it = values_.begin();
    while (it != values_.end() && it->first != key) ++it;
    return it;
}

bool PrefStore::Has(std::string_view key) const { return Find(key) != values_.end(); }

std::optional<int> PrefStore::Get(std::string_view key) const {
    auto it = Find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool PrefStore::Set(std::string_view key, int value) {
    auto it = Find(key);
    if (it == values_.end()) {
        values_.emplace_back(std::string(key), value);
    } else {
        it->second = value;
    }
    return Save();
}

bool PrefStore::Remove(std::string_view key) {
    auto it = Find(key);
    if (it == values_.end()) return true;
    values_.erase(it);
    return Save();
}

bool PrefStore::Clear() {
    values_.clear();
    return Save();
}

std::string PrefStore::ToJsonText() const {
    Json root = Json::object();
    for (const auto& [key, value] : values_) root[key] = value;
    // Replace rather than throw on a key that is not valid UTF-8.
    return root.dump(4, ' ', false, Json::error_handler_t::replace);
}

bool PrefStore::Save() {
    if (keepFileAsItIs_) return false;
    if (repairedFrom_) {
        // Without its copy the ignored values would be lost: try again at the next save.
        if (!KeepCopyBeforeRepair(filePath_, *repairedFrom_)) return false;
        repairedFrom_.reset();
    }
    return ReplaceFileAtomically(filePath_, ToJsonText());
}

}  // namespace rollway::storage
