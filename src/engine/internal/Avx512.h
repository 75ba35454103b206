#pragma once
// What the AVX-512 path's sources share: the intrinsics, and the attributes
// that compile a function for the path's processor features.
#include "VectorPaths.h"

#if LOTTO_VECTOR_PATHS
#include <immintrin.h>

// GCC 12 takes the deliberately undefined source of some intrinsics for an
// uninitialised variable.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif

#define LOTTO_AVX512 LOTTO_TARGET(LOTTO_AVX512_FEATURES)
#define LOTTO_AVX512_INLINE __attribute__((always_inline)) LOTTO_AVX512
#endif
