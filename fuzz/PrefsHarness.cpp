// The input is the preferences file. The store must start from whatever it could keep,
// and a change saved from it must read back as the same preferences.
#include <string>

#include "FuzzCheck.h"
#include "Harnesses.h"
#include "ScratchFolder.h"
#include "engine/storage/PrefStore.h"
#include "platform/Log.h"

namespace rollway::fuzz {

int Prefs(const uint8_t* data, size_t size) {
    static ScratchFolder folder("prefs");
    folder.ResetAsDataFolder();
    const std::string file = folder.File("prefs.json");
    WriteBytes(file, std::string_view(reinterpret_cast<const char*>(data), size));
    ScopedLogCapture quiet;
    storage::PrefStore store(file);
    store.Set("FuzzProbe", 7);
    storage::PrefStore reread(file);
    ROLLWAY_FUZZ_CHECK(reread.Get("FuzzProbe") == 7, "a saved preference reads back");
    ROLLWAY_FUZZ_CHECK(reread.ToJsonText() == store.ToJsonText(), "the saved preferences read back the same");
    return 0;
}

}  // namespace rollway::fuzz
