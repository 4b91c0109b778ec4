#pragma once
// The wave of a level, by level range: how many units each entrance sends, how fast they
// follow each other and how the mix of small, medium and big units is drawn.
#include <vector>

namespace rollway {

struct UnitsSpawnSettings {
    int LevelMin = 0;
    int LevelMax = 5;                              // inclusive
    std::vector<int> SpawnersUnitsCount{40, 40, 40};  // one entry per spawn point, in order
    float SpawnCooldown = 0.2f;                    // seconds before each unit
    bool UseMediumUnits = true;
    bool UseBigUnits = true;
    int MediumUnitRate = 10;                       // spawn steps until a medium unit may come
    int BigUnitRate = 15;
    float SmallArmoredUnitChance = 0.5f;

    bool Covers(int level) const { return LevelMin <= level && level <= LevelMax; }

    template <class V> void Reflect(V& v) {
        v("LevelMin", LevelMin);
        v("LevelMax", LevelMax);
        v("SpawnersUnitsCount", SpawnersUnitsCount);
        v("SpawnCooldown", SpawnCooldown);
        v("UseMediumUnits", UseMediumUnits);
        v("UseBigUnits", UseBigUnits);
        v("MediumUnitRate", MediumUnitRate);
        v("BigUnitRate", BigUnitRate);
        v("SmallArmoredUnitChance", SmallArmoredUnitChance);
    }
};

// The designer's table; the last row is the fallback.
struct UnitsSpawnSettingsPreset {
    std::vector<UnitsSpawnSettings> SpawnSettings;

    // The first row, but the last, whose range holds level; else the last row whatever
    // its range. Null for an empty table.
    const UnitsSpawnSettings* SettingsFor(int level) const {
        for (size_t i = 0; i < SpawnSettings.size(); ++i)
            if (i + 1 == SpawnSettings.size() || SpawnSettings[i].Covers(level)) return &SpawnSettings[i];
        return nullptr;
    }

    template <class V> void Reflect(V& v) { v("SpawnSettings", SpawnSettings); }
};

}  // namespace rollway
