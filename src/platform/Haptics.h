#pragma once
// Haptic presets played as a rumble where the device has a haptic motor, otherwise
// only recorded. A global switch silences everything.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rollway {

struct HapticPreset {
    std::string name;
    int durationMs = 0;
    float strength = 0.0f;  // 0..1
    bool operator==(const HapticPreset& other) const = default;
};

namespace Haptics {

// The library's own preset kinds: Selection, Success, Warning, Failure, LightImpact,
// MediumImpact, HeavyImpact, RigidImpact, SoftImpact, None. Case, spaces and
// underscores are ignored ("light impact" works). Nothing for an unknown kind.
std::optional<HapticPreset> StandardPreset(std::string_view kind);

// Plays nothing while switched off, or for a preset of zero length or strength.
void PlayPreset(const HapticPreset& preset);
void SetEnabled(bool enabled);
bool IsEnabled();
// True once a rumble-capable device has been opened.
bool HasDevice();

// Every preset played in this run (with its duration and strength as sent).
const std::vector<HapticPreset>& PlayedPresets();
// Clears the record and turns the switch back on (tests).
void Reset();
// Closes the device and SDL's haptic subsystem (at exit).
void Shutdown();

}  // namespace Haptics
}  // namespace rollway
