/*
 * Builds a table of 55 numbers from the seed, then draws each value as the difference of two
 * entries and stores it back, so a result depends on the seed and on how many draws came before.
 */
#include "game/core/SubtractiveRandom.h"

namespace rollway {

namespace {
// Wrap-around 32-bit arithmetic without signed-overflow undefined behaviour.
int32_t Sub(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
int32_t Add(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
}  // namespace

SubtractiveRandom::SubtractiveRandom(int32_t seed) {
    // INT32_MIN has no positive counterpart in 32 bits, so it is replaced before negating.
    int32_t s = seed == INT32_MIN ? MBIG : (seed < 0 ? -seed : seed);
    int32_t mj = Sub(161803398, s);
    table_[55] = mj;
    int32_t mk = 1;
    for (int i = 1; i < 55; ++i) {
        // As 21 and 55 share no factor, the slots 21, 42, 8 and so on reach each of 1 to 54 once.
        int ii = (21 * i) % 55;
        table_[ii] = mk;
        mk = Sub(mj, mk);
        if (mk < 0) mk = Add(mk, MBIG);
        mj = table_[ii];
    }
    for (int k = 1; k < 5; ++k)
        for (int i = 1; i < 56; ++i) {
            table_[i] = Sub(table_[i], table_[1 + (i + 30) % 55]);
            if (table_[i] < 0) table_[i] = Add(table_[i], MBIG);
        }
    inext_ = 0;
    inextp_ = 21;
}

int32_t SubtractiveRandom::Sample() {
    if (++inext_ >= 56) inext_ = 1;
    if (++inextp_ >= 56) inextp_ = 1;
    int32_t v = Sub(table_[inext_], table_[inextp_]);
    if (v == MBIG) --v;
    if (v < 0) v = Add(v, MBIG);
    table_[inext_] = v;
    return v;
}

int32_t SubtractiveRandom::Next(int32_t minInclusive, int32_t maxExclusive) {
    // Subtracting as doubles keeps a wide range from overflowing int32_t.
    double range = static_cast<double>(maxExclusive) - static_cast<double>(minInclusive);
    double fraction = static_cast<double>(Sample()) / static_cast<double>(MBIG);
    return static_cast<int32_t>(static_cast<int64_t>(fraction * range) + minInclusive);
}

}  // namespace rollway
