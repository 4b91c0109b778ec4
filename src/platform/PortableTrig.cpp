#include "platform/PortableTrig.h"

#include <cstdint>
#include <cstring>

// No <cmath> here: this file defines some of the C library's float functions itself.

namespace rollway {
namespace {

// pi/2 as its leading 33 bits and the double nearest the rest: k * kHalfPiHead is exact
// for k below 2^20, which the reduction keeps to.
constexpr double kHalfPiHead = 1.57079632673412561417e+00;
constexpr double kHalfPiTail = 6.07710050650619224932e-11;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
constexpr double kTwoPi = 6.28318530717958647693e+00;
// Beyond this (about 2^19 quarter turns) the reduction first takes whole turns off with
// exact arithmetic; results there stay the same in every build but lose accuracy.
constexpr double kCoarseLimit = 8.0e5;

bool Finite(float x) {
    std::uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return (bits & 0x7f800000u) != 0x7f800000u;
}

// Exact remainder of x by whole turns of the double kTwoPi (repeated exact subtraction
// of scaled turns); only angles far beyond any game value come here.
double TakeWholeTurns(double x) {
    const bool negative = x < 0.0;
    double a = negative ? -x : x;
    while (a >= kCoarseLimit) {
        double turn = kTwoPi;
        while (turn * 2.0 <= a) turn *= 2.0;
        a -= turn;  // exact: a and turn are within a factor of two of each other
    }
    return negative ? -a : a;
}

// sin and cos of |r| <= pi/4 by their Taylor series; the terms left off are below
// 1e-16, far under the float result's rounding.
double SinSeries(double r) {
    const double r2 = r * r;
    double p = -1.0 / 1307674368000.0;   // -1/15!
    p = p * r2 + 1.0 / 6227020800.0;     // 1/13!
    p = p * r2 - 1.0 / 39916800.0;       // -1/11!
    p = p * r2 + 1.0 / 362880.0;         // 1/9!
    p = p * r2 - 1.0 / 5040.0;           // -1/7!
    p = p * r2 + 1.0 / 120.0;            // 1/5!
    p = p * r2 - 1.0 / 6.0;              // -1/3!
    return r + r * r2 * p;
}

double CosSeries(double r) {
    const double r2 = r * r;
    double p = 1.0 / 20922789888000.0;   // 1/16!
    p = p * r2 - 1.0 / 87178291200.0;    // -1/14!
    p = p * r2 + 1.0 / 479001600.0;      // 1/12!
    p = p * r2 - 1.0 / 3628800.0;        // -1/10!
    p = p * r2 + 1.0 / 40320.0;          // 1/8!
    p = p * r2 - 1.0 / 720.0;            // -1/6!
    p = p * r2 + 1.0 / 24.0;             // 1/4!
    p = p * r2 - 0.5;                    // -1/2!
    return 1.0 + r2 * p;
}

// The quadrant (0..3) of x and the remainder r in [-pi/4, pi/4] with x = q * pi/2 + r.
double Reduce(double x, int& quadrant) {
    if (x >= kCoarseLimit || x <= -kCoarseLimit) x = TakeWholeTurns(x);
    const double scaled = x * kTwoOverPi;
    const auto k = static_cast<std::int64_t>(scaled < 0.0 ? scaled - 0.5 : scaled + 0.5);
    const double kd = static_cast<double>(k);
    quadrant = static_cast<int>(k & 3);
    return (x - kd * kHalfPiHead) - kd * kHalfPiTail;
}

constexpr double kPi = 3.14159265358979311600e+00;
constexpr double kHalfPi = 1.57079632679489655800e+00;

double SquareRoot(double v) { return __builtin_sqrt(v); }  // one IEEE-exact instruction

// atan of any finite t: folded to |t| <= 1, halved twice (atan t = 2 atan(t / (1 +
// sqrt(1 + t^2)))) to |t| < 0.11, then its series; the terms left off are below 1e-19.
double Atan(double t) {
    const bool negative = t < 0.0;
    double a = negative ? -t : t;
    const bool inverted = a > 1.0;
    if (inverted) a = 1.0 / a;
    a = a / (1.0 + SquareRoot(1.0 + a * a));
    a = a / (1.0 + SquareRoot(1.0 + a * a));
    const double a2 = a * a;
    double p = 1.0 / 25.0;
    p = -p * a2 + 1.0 / 23.0;
    p = -p * a2 + 1.0 / 21.0;
    p = -p * a2 + 1.0 / 19.0;
    p = -p * a2 + 1.0 / 17.0;
    p = -p * a2 + 1.0 / 15.0;
    p = -p * a2 + 1.0 / 13.0;
    p = -p * a2 + 1.0 / 11.0;
    p = -p * a2 + 1.0 / 9.0;
    p = -p * a2 + 1.0 / 7.0;
    p = -p * a2 + 1.0 / 5.0;
    p = -p * a2 + 1.0 / 3.0;
    double v = 4.0 * (a - a * a2 * p);
    if (inverted) v = kHalfPi - v;
    return negative ? -v : v;
}

// atan2 with the C library's quadrant and signed-zero conventions for finite input.
double Atan2(double y, double x) {
    const bool yNegative = __builtin_signbit(y);
    const bool xNegative = __builtin_signbit(x);
    if (y == 0.0) return xNegative ? (yNegative ? -kPi : kPi) : y;
    if (x == 0.0) return yNegative ? -kHalfPi : kHalfPi;
    const double base = Atan(y / x);
    if (!xNegative) return base;
    return yNegative ? base - kPi : base + kPi;
}

}  // namespace

float PortableSin(float x) {
    if (!Finite(x)) return x - x;  // NaN for infinities and NaN
    if (x == 0.0f) return x;       // keeps the sign of zero
    int quadrant = 0;
    const double r = Reduce(x, quadrant);
    double v = 0.0;
    switch (quadrant) {
        case 0: v = SinSeries(r); break;
        case 1: v = CosSeries(r); break;
        case 2: v = -SinSeries(r); break;
        default: v = -CosSeries(r); break;
    }
    return static_cast<float>(v);
}

float PortableCos(float x) {
    if (!Finite(x)) return x - x;
    int quadrant = 0;
    const double r = Reduce(x, quadrant);
    double v = 0.0;
    switch (quadrant) {
        case 0: v = CosSeries(r); break;
        case 1: v = -SinSeries(r); break;
        case 2: v = -CosSeries(r); break;
        default: v = SinSeries(r); break;
    }
    return static_cast<float>(v);
}

float PortableAsin(float x) {
    const double v = x;
    if (!(v >= -1.0 && v <= 1.0)) return (x - x) / (x - x);  // NaN
    return static_cast<float>(Atan2(v, SquareRoot((1.0 - v) * (1.0 + v))));
}

float PortableAcos(float x) {
    const double v = x;
    if (!(v >= -1.0 && v <= 1.0)) return (x - x) / (x - x);
    return static_cast<float>(Atan2(SquareRoot((1.0 - v) * (1.0 + v)), v));
}

float PortableAtan2(float y, float x) {
    if (!Finite(y) || !Finite(x)) {
        if (y != y || x != x) return y + x;  // NaN
        // Infinities: the limits the C library gives.
        const double yi = Finite(y) ? 0.0 : (y < 0.0f ? -1.0 : 1.0);
        const double xi = Finite(x) ? 0.0 : (x < 0.0f ? -1.0 : 1.0);
        if (yi != 0.0 && xi != 0.0) return static_cast<float>(Atan2(yi, xi));
        if (yi != 0.0) return static_cast<float>(yi * kHalfPi);
        const bool yNegative = __builtin_signbit(y);
        if (xi > 0.0) return yNegative ? -0.0f : 0.0f;
        return static_cast<float>(yNegative ? -kPi : kPi);
    }
    return static_cast<float>(Atan2(y, x));
}

}  // namespace rollway

// The program's sinf and cosf, Bullet's included: the dynamic linker binds the shared
// Bullet libraries to these, and the browser build's static link takes them instead of
// the C library's.
extern "C" float sinf(float x) { return rollway::PortableSin(x); }
extern "C" float cosf(float x) { return rollway::PortableCos(x); }
extern "C" float asinf(float x) { return rollway::PortableAsin(x); }
extern "C" float acosf(float x) { return rollway::PortableAcos(x); }
extern "C" float atan2f(float y, float x) { return rollway::PortableAtan2(y, x); }
