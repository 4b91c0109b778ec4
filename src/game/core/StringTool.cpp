#include "game/core/StringTool.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace rollway::StringTool {

namespace {

// The shortest plain decimal text (no exponent) that reads back as the same double,
// with "." whatever the locale says. The values here lie below 1000.
std::string ShortestDecimal(double v) {
    char buf[64];
    for (int decimals = 0; decimals <= 17; ++decimals) {
        std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
        if (std::strtod(buf, nullptr) == v) break;
    }
    for (char* c = buf; *c; ++c)
        if (*c == ',') *c = '.';
    return buf;
}

// truncate(value / unit × keep) / keep, in that order and in double precision: 1130 with
// unit 1000 and keep 100 gives 1.12, because 1.13 × 100 falls just below 113.
std::string Shortened(int value, double unit, double keep, const char* suffix) {
    const double shown = std::trunc(static_cast<double>(value) / unit * keep) / keep;
    return ShortestDecimal(shown) + suffix;
}

}  // namespace

std::string GetShortenStringValue(int value) {
    if (value < 1000) return std::to_string(value);
    if (value < 10000) return Shortened(value, 1e3, 100.0, "K");
    if (value < 100000) return Shortened(value, 1e3, 10.0, "K");
    if (value < 1000000) return Shortened(value, 1e3, 1.0, "K");
    if (value < 10000000) return Shortened(value, 1e6, 100.0, "M");
    if (value < 100000000) return Shortened(value, 1e6, 10.0, "M");
    if (value < 1000000000) return Shortened(value, 1e6, 1.0, "M");
    return Shortened(value, 1e9, 100.0, "B");
}

}  // namespace rollway::StringTool
