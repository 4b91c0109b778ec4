#pragma once
// The pictures of the blotches dead units leave: white splashes with soft, uneven edges
// and a few droplets around, tinted by the sprite's colour. Made in code, the same on
// every run, one shape per variant.
#include <cstdint>
#include <string>
#include <vector>

namespace rollway {

struct BlotchPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // rows from the top, 4 bytes per pixel
    uint8_t Alpha(int x, int y) const { return rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 + 3]; }
};

inline constexpr int kBlotchPictureCount = 3;
inline constexpr int kBlotchPictureSize = 128;

// "unit_blotch_0", "unit_blotch_1", ...: the names the blotch sprites use.
std::string BlotchPictureName(int variant);
// A size × size picture of the variant (taken modulo the count).
BlotchPicture MakeBlotchPicture(int variant, int size);
// Registers every variant under its name once per run, before the first blotch is laid.
void EnsureBlotchPicturesRegistered();

}  // namespace rollway
