#pragma once

// Sums of money and products of counts that no run can overflow: a run of
// 2^64 draws on twelve fields at a high stake needs more than 64 bits.
// GCC and Clang have such integers; MSVC does not.
#if defined(__SIZEOF_INT128__)
__extension__ typedef __int128 Wide;
#else
#error "lotto-sim's sums of money need 128-bit integers, which GCC and Clang have and this compiler lacks"
#endif
