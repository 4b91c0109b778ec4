#pragma once
// Writing captured frames to PNG files (for --screenshot).
#include <cstdint>
#include <string>
#include <vector>

namespace rollway::render {

// rgba: width * height * 4 bytes, rows top to bottom. False (with a log line) on failure.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace rollway::render
