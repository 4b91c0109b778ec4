// The libFuzzer entry point of one harness (ROLLWAY_FUZZ_HARNESS names it).
#include "Harnesses.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return rollway::fuzz::ROLLWAY_FUZZ_HARNESS(data, size);
}
