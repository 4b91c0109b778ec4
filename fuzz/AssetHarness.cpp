// The input's first byte picks one of the game's asset records; the rest replaces it, and
// the first level, which reads every record, is loaded.
#include <string_view>

#include "GameDataSession.h"
#include "Harnesses.h"

namespace rollway::fuzz {

int Asset(const uint8_t* data, size_t size) {
    static const char* const kRecords[] = {
        "assets/cubes_count.asset.json",        "assets/draw_points_grades.asset.json",
        "assets/haptic_settings.asset.json",    "assets/hit_points_grades.asset.json",
        "assets/money_reward_grades.asset.json", "assets/tower_damage_grades.asset.json",
        "assets/towers_datas.asset.json",       "assets/units_spawn_settings.asset.json"};
    if (size == 0) return 0;
    const char* record = kRecords[data[0] % std::size(kRecords)];
    GameDataSession& session = GameDataSession::Get();
    session.Replace(record, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    session.PlayScene("scenes/level_01.scene.json", 3);
    return 0;
}

}  // namespace rollway::fuzz
