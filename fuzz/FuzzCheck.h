#pragma once
// A broken promise of a loader is a finding like a crash: say what broke, then abort so
// that libFuzzer keeps the input and the corpus test fails.
#include <cstdio>
#include <cstdlib>

#define ROLLWAY_FUZZ_CHECK(condition, what)                                              \
    do {                                                                                 \
        if (!(condition)) {                                                              \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", what, __FILE__, __LINE__); \
            std::abort();                                                                \
        }                                                                                \
    } while (0)
