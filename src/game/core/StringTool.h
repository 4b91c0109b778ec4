#pragma once
// Short money-style number texts: 1234 → "1.23K", 56789 → "56.7K", 2100000000 → "2.1B".
#include <string>

namespace rollway::StringTool {

// Digits are cut, never rounded up; negative values come back as the plain integer.
std::string GetShortenStringValue(int value);

}  // namespace rollway::StringTool
