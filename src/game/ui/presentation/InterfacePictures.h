#pragma once
// The symbols of the interface buttons and of the hints, made in code: white
// (or bright) on a transparent background with a dark outline and a soft shadow, so they
// read on the light button discs as well as over the board.
namespace rollway::InterfacePictures {

// The haptics switch: a phone sending out vibration arcs, and the same phone greyed and
// struck through in red.
inline constexpr const char* kHapticsOn = "icon_haptics_on";
inline constexpr const char* kHapticsOff = "icon_haptics_off";
// The pause button's two bars.
inline constexpr const char* kPause = "icon_pause";
// The speed button: one, two or three chevrons for normal, double and triple speed.
inline constexpr const char* kSpeed1 = "icon_speed_1";
inline constexpr const char* kSpeed2 = "icon_speed_2";
inline constexpr const char* kSpeed3 = "icon_speed_3";
inline constexpr const char* kSpeeds[] = {kSpeed1, kSpeed2, kSpeed3};

// The three upgrades offered before the first tap: a red heart (hit points), a pencil
// (the drawing budget) and a sword (tower damage), in colour.
inline constexpr const char* kUpgradeHealth = "icon_upgrade_health";
inline constexpr const char* kUpgradeRoad = "icon_upgrade_road";
inline constexpr const char* kUpgradeDamage = "icon_upgrade_damage";
// The hints' tapping hand (white glove, index finger up), the ring its touch leaves, and
// the arrow that points down at a tower.
inline constexpr const char* kHand = "hint_hand";
inline constexpr const char* kTapRing = "hint_tap_ring";
inline constexpr const char* kPointer = "hint_pointer";

inline constexpr const char* kNames[] = {kHapticsOn, kHapticsOff,    kPause,       kSpeed1,        kSpeed2, kSpeed3,
                                         kHand,      kUpgradeHealth, kUpgradeRoad, kUpgradeDamage, kTapRing, kPointer};

// Every picture is square, this many pixels a side.
inline constexpr int kSize = 128;

// Registers every picture above once per run; later calls do nothing.
void EnsureRegistered();

}  // namespace rollway::InterfacePictures
