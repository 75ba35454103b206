#pragma once

// The vector paths need GCC's or Clang's function-level target attributes and
// their processor checks, on x86-64. Everywhere else only the portable path
// is built.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define LOTTO_VECTOR_PATHS 1
#else
#define LOTTO_VECTOR_PATHS 0
#endif
