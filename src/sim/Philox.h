#pragma once
// Random123's Philox (Debian's librandom123-dev, header-only). Its feature
// check knows no WebAssembly and stops the build there; its Philox needs of
// that check nothing but these few macros, set as it sets them for Clang.
#if defined(__EMSCRIPTEN__) && !defined(__gccfeatures_dot_hpp)
#define __gccfeatures_dot_hpp
#include <cassert>
#include <cstdint>
#define R123_STATIC_INLINE static inline
#define R123_FORCE_INLINE(decl) decl __attribute__((always_inline))
#define R123_CUDA_DEVICE
#define R123_ASSERT(x) assert(x)
#define R123_BUILTIN_EXPECT(expr, likely) __builtin_expect(expr, likely)
#endif
#include <Random123/philox.h>
