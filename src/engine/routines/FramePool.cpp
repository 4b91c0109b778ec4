// Recycling allocator for routine frames: routines restart all the time (every shot,
// every bar animation), and a frame of a given routine always has the same size, so
// freed frames are kept in per-size free lists and handed out again.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/Routine.h"

namespace rollway::detail {
namespace {

constexpr std::size_t kGranule = 64;
constexpr std::size_t kMaxPooled = 4096;
constexpr std::size_t kBuckets = kMaxPooled / kGranule;

struct FreeNode {
    FreeNode* next;
};

struct Pool {
    FreeNode* heads[kBuckets] = {};
    ~Pool() {
        for (FreeNode*& head : heads)
            while (head) {
                FreeNode* n = head->next;
                std::free(head);
                head = n;
            }
    }
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

std::size_t BucketOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }

}  // namespace

// Under the address sanitizer every frame goes straight to the heap so that a use after
// a routine was stopped is reported instead of hidden by recycling.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycle = false;
#else
constexpr bool kRecycle = true;
#endif

// Nothing can go on without the frame; ending here needs no exceptions, and nothing
// would have caught one.
namespace {
[[noreturn]] void OutOfMemory() {
    std::fputs("rollway: out of memory for a routine frame\n", stderr);
    std::abort();
}
}  // namespace

void* AllocateRoutineFrame(std::size_t size) {
    if (size == 0) size = 1;
    if (!kRecycle || size > kMaxPooled) {
        void* p = std::malloc(size);
        if (!p) OutOfMemory();
        return p;
    }
    std::size_t b = BucketOf(size);
    Pool& pool = ThePool();
    if (FreeNode* n = pool.heads[b]) {
        pool.heads[b] = n->next;
        return n;
    }
    void* p = std::malloc((b + 1) * kGranule);
    if (!p) OutOfMemory();
    return p;
}

void FreeRoutineFrame(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (size == 0) size = 1;
    if (!kRecycle || size > kMaxPooled) {
        std::free(p);
        return;
    }
    std::size_t b = BucketOf(size);
    Pool& pool = ThePool();
    auto* n = static_cast<FreeNode*>(p);
    n->next = pool.heads[b];
    pool.heads[b] = n;
}

}  // namespace rollway::detail
