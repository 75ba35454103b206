#pragma once
// Which sanitizer this build runs under, for tests that scale their work or
// their bounds to it; GCC and Clang say so differently.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define LOTTO_UNDER_TSAN 1
#endif
#if __has_feature(address_sanitizer)
#define LOTTO_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define LOTTO_UNDER_TSAN 1
#endif
#if defined(__SANITIZE_ADDRESS__)
#define LOTTO_UNDER_ASAN 1
#endif
