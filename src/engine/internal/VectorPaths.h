#pragma once

// The vector paths need GCC's or Clang's function-level target attributes and
// their processor checks, on x86-64. Everywhere else only the portable path
// is built.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define LOTTO_VECTOR_PATHS 1
#else
#define LOTTO_VECTOR_PATHS 0
#endif

// The processor features of each vector path, written once, as GCC and Clang
// name them: its kernel is compiled for them (LOTTO_TARGET), the path runs
// only where the processor has them all (LOTTO_PROCESSOR_HAS) and a refusal
// names them (LOTTO_FEATURE_NAMES). Each list goes on with popcnt, which every
// vector path needs and which closes each of the three.
#define LOTTO_AVX2_FEATURES(F) F(avx2)
#define LOTTO_AVX512_FEATURES(F)                                                                                       \
    F(avx512f) F(avx512dq) F(avx512bw) F(avx512vl) F(avx512ifma) F(avx512vbmi) F(avx512vbmi2) F(avx512bitalg) F(gfni)

#define LOTTO_TARGET_ITEM(feature) #feature ","
#define LOTTO_TARGET(features) __attribute__((target(features(LOTTO_TARGET_ITEM) "popcnt")))
#define LOTTO_HAS_ITEM(feature) __builtin_cpu_supports(#feature)&&
#define LOTTO_PROCESSOR_HAS(features) (features(LOTTO_HAS_ITEM) __builtin_cpu_supports("popcnt"))
#define LOTTO_NAME_ITEM(feature) #feature ", "
#define LOTTO_FEATURE_NAMES(features) features(LOTTO_NAME_ITEM) "popcnt"
