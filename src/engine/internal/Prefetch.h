#pragma once

// Asks the processor to fetch the cache line at `p` for reading soon: a hint
// that changes nothing but time. GCC and Clang have a builtin for it, MSVC an
// intrinsic on x86; other compilers go without.
#if defined(__GNUC__) || defined(__clang__)
inline void prefetchForReading(const void* p)
{
    __builtin_prefetch(p);
}
#elif defined(_MSC_VER) && (defined(_M_X64) || defined(_M_IX86))
#include <xmmintrin.h>
inline void prefetchForReading(const void* p)
{
    _mm_prefetch(static_cast<const char*>(p), _MM_HINT_T0);
}
#else
inline void prefetchForReading(const void*)
{
}
#endif
