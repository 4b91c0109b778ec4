#pragma once
// Replaces the global allocator with one that counts every operator new while g_counting
// is set, for tests that a frame allocates nothing. It defines the program's operator new,
// so include it in one source file of a test program only, inside
// `#if !defined(__SANITIZE_ADDRESS__)`: the sanitizer build keeps its own allocator, since
// libraries (Mesa's JIT among them) free through it what they got from it.
#include <cstdlib>
#include <new>

inline long g_allocations = 0;
inline bool g_counting = false;

// Kept out of line: inlined into callers, GCC takes malloc/free here for a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
    if (g_counting) ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
