#pragma once
// The fingerprint of a running game: every component of the loaded scenes (kept-across-
// loads first, then the active scene, each in hierarchy order, inactive objects too) adds
// its state, then the global random generator its place. Equal fingerprints at the same
// frame mean the two runs have not (yet) parted.
#include <cstdint>
#include <string>

namespace rollway {

class World;

std::uint64_t HashWorldState(World& world);
// Sixteen hex digits: a JSON number could not carry all 64 bits to every reader.
std::string StateHashText(std::uint64_t hash);

}  // namespace rollway
