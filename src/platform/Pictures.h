#pragma once
// Pictures that images, sprites and mesh textures name. The game makes its pictures in
// code and registers them here; a few plain white shapes (tinted by the draw colour) are
// built in:
//   "white"          solid
//   "soft_circle"    a round blob whose alpha fades towards the rim
//   "disc"           a disc with a crisp edge
//   "ring"           a ring
//   "rounded_panel"  a rounded rectangle, drawn 9-sliced so its corners keep their size
// Registering works headless. A name nobody registered is logged once and draws white.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace rollway {

// rgba: width * height * 4 bytes, rows top to bottom. Registering a name again replaces
// its picture. False (with a log line) when the size and the bytes do not agree.
bool RegisterPicture(const std::string& name, int width, int height, std::vector<uint8_t> rgba);
// A picture made by code only when it is first looked up (to be drawn, say): registering
// costs nothing, and a run that never draws it (headless) never makes it. `make` must
// register the picture under the same name with RegisterPicture.
bool RegisterPictureMaker(const std::string& name, std::function<void()> make);
// True for a registered picture, made yet or not.
bool HasPicture(const std::string& name);

}  // namespace rollway
