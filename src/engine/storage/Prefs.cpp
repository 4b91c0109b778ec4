/*
 * Serves integer preferences from one process-wide store, loaded from the data folder by whichever
 * call comes first.
 */
#include "platform/Prefs.h"

#include <memory>

#include "engine/storage/DataFolderState.h"
#include "engine/storage/PrefStore.h"
#include "platform/Files.h"

namespace rollway::Prefs {
namespace {

constexpr const char* kPrefsFileName = "prefs.json";

struct GlobalStore {
    std::unique_ptr<storage::PrefStore> store;
    std::uint64_t generation = 0;
};

// Loaded on first use, and again whenever the data folder has been set since.
storage::PrefStore& Store() {
    static GlobalStore global;
    std::uint64_t now = storage::DataFolderGeneration();
    // Setting the data folder again changes the generation, so the next call replaces the store; a
    // reference from an earlier call then dangles.
    if (!global.store || global.generation != now) {
        global.store = std::make_unique<storage::PrefStore>(PathInData(kPrefsFileName));
        global.generation = now;
    }
    return *global.store;
}

}  // namespace

bool HasKey(std::string_view key) { return Store().Has(key); }

// The default also stands in for a value the load skipped, such as 1.5.
int GetInt(std::string_view key, int defaultValue) { return Store().Get(key).value_or(defaultValue); }

void SetInt(std::string_view key, int value) { Store().Set(key, value); }

void DeleteKey(std::string_view key) { Store().Remove(key); }

void DeleteAll() { Store().Clear(); }

}  // namespace rollway::Prefs
