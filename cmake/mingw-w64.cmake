# Cross-builds lotto-sim for 64-bit Windows with Debian's MinGW-w64
# (g++-mingw-w64-x86-64-posix: the POSIX thread model, which std::thread
# needs). Use it with the option that leaves out Qt and gettext:
#   cmake -S . -B build-mingw -G Ninja --toolchain cmake/mingw-w64.cmake -DLOTTO_SIM_ONLY=ON
#   cmake --build build-mingw          # build-mingw/src/lotto-sim.exe
# scripts/test.sh builds it so and runs it under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(mingw_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triple}-windres)

# Libraries and headers from the MinGW tree only, never the build machine's.
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The program runs alone: the C and C++ runtimes and winpthread linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# GCC on 64-bit Windows cannot align the stack to 32 or 64 bytes, yet spills
# AVX and AVX-512 registers with aligned moves (GCC bug 54412): the assembler
# turns them into unaligned ones, which run as fast on aligned data.
set(CMAKE_CXX_FLAGS_INIT "-Wa,-muse-unaligned-vector-move")
# GCC 12 warns of overlapping copies inside std::string that cannot happen
# (GCC bug 105329).
string(APPEND CMAKE_CXX_FLAGS_INIT " -Wno-restrict")

# Header-only libraries of the build machine that the program may use
# (nlohmann-json, Random123): a folder with a link to each, so that one
# header folder, not all of /usr/include, is on the MinGW compiler's path.
set(mingw_headers ${CMAKE_BINARY_DIR}/mingw-w64-include)
foreach(library nlohmann Random123)
  if(EXISTS /usr/include/${library} AND NOT EXISTS ${mingw_headers}/${library})
    file(MAKE_DIRECTORY ${mingw_headers})
    file(CREATE_LINK /usr/include/${library} ${mingw_headers}/${library} SYMBOLIC)
  endif()
endforeach()
string(APPEND CMAKE_CXX_FLAGS_INIT " -isystem ${mingw_headers}")
