#pragma once
// Integer preferences, saved as a JSON object in <data folder>/prefs.json. Every
// change is written through at once (atomically), so a killed app loses nothing.
// The store follows the data folder in force and reloads when it is set again.
#include <string_view>

namespace rollway::Prefs {

bool HasKey(std::string_view key);
int GetInt(std::string_view key, int defaultValue = 0);
void SetInt(std::string_view key, int value);
void DeleteKey(std::string_view key);
void DeleteAll();

}  // namespace rollway::Prefs
