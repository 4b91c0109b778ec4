#pragma once
// The pictures of the tower kinds and of the interface around them, made in code: for each
// kind a die facet, a selector icon and an unlock card, all showing the kind's symbol in
// its own colour; and the padlock, the selector entry backgrounds, the reroll button, the
// unlock progress steps and the die body. Kinds are in the order of the tower list
// (towers_datas): Catapult, Mortar, Ballista, Cannon, Flamethrower, Tesla.
namespace rollway::TowerKindPictures {

inline constexpr int kKindCount = 6;

// Die facets: a light rounded face with the symbol, opaque (the corners take the body's colour).
inline constexpr const char* kFacetNames[kKindCount] = {
    "tower_facet_catapult", "tower_facet_mortar",       "tower_facet_ballista",
    "tower_facet_cannon",   "tower_facet_flamethrower", "tower_facet_tesla"};
// Selector icons: the symbol alone on a transparent background.
inline constexpr const char* kIconNames[kKindCount] = {
    "tower_icon_catapult", "tower_icon_mortar",       "tower_icon_ballista",
    "tower_icon_cannon",   "tower_icon_flamethrower", "tower_icon_tesla"};
// Unlock cards: a framed card with the symbol large and a coloured band for the kind's name.
inline constexpr const char* kCardNames[kKindCount] = {
    "tower_card_catapult", "tower_card_mortar",       "tower_card_ballista",
    "tower_card_cannon",   "tower_card_flamethrower", "tower_card_tesla"};

inline constexpr const char* kLock = "tower_lock";  // white padlock, dark outline
inline constexpr const char* kSelectorEntryDefault = "selector_entry_default";
inline constexpr const char* kSelectorEntrySelected = "selector_entry_selected";
inline constexpr const char* kRerollButton = "reroll_button";
inline constexpr const char* kUnlockStep = "unlock_step";                // empty marker
inline constexpr const char* kUnlockStepPassed = "unlock_step_passed";   // filled and ticked
inline constexpr const char* kDieBody = "die_body";  // the die between its facets

// Sizes in pixels.
inline constexpr int kFacetSize = 128;
inline constexpr int kIconSize = 96;
inline constexpr int kCardWidth = 192;
inline constexpr int kCardHeight = 256;
inline constexpr int kLockSize = 96;
inline constexpr int kSelectorEntrySize = 128;
inline constexpr int kRerollButtonSize = 128;
inline constexpr int kUnlockStepSize = 48;
inline constexpr int kDieBodySize = 64;

// The names of a kind's pictures by tower index; an index outside the list gives "" (no
// picture: the caller's plain colour).
inline constexpr const char* FacetName(int towerIndex) {
    return towerIndex >= 0 && towerIndex < kKindCount ? kFacetNames[towerIndex] : "";
}
inline constexpr const char* IconName(int towerIndex) {
    return towerIndex >= 0 && towerIndex < kKindCount ? kIconNames[towerIndex] : "";
}
inline constexpr const char* CardName(int towerIndex) {
    return towerIndex >= 0 && towerIndex < kKindCount ? kCardNames[towerIndex] : "";
}

// Registers every picture above once per run; later calls do nothing.
void EnsureRegistered();

}  // namespace rollway::TowerKindPictures
