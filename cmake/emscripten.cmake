# Builds the web page's engine and lotto-sim for WebAssembly with Debian's
# emscripten (3.1.6); use it with the option that leaves out Qt and gettext:
#   cmake -S . -B build-web -G Ninja --toolchain cmake/emscripten.cmake -DLOTTO_SIM_ONLY=ON
#   cmake --build build-web      # build-web/web/site/ (the page), build-web/src/lotto-sim.js
# scripts/web.sh builds it so, serves the page and tests it.
set(emscripten_root /usr/share/emscripten)
include(${emscripten_root}/cmake/Modules/Platform/Emscripten.cmake)

# emcc runs its JavaScript parts (acorn, terser) with node, which finds
# Debian's packages of them only with this path.
set(CMAKE_CXX_COMPILER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)

# Exceptions on: without them a throw, such as a refused file's error,
# aborts the program instead of being caught.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")

# Header-only libraries of the build machine that the program may use
# (nlohmann-json, Random123): a folder with a link to each, so that one
# header folder, not all of /usr/include, is on the compiler's path.
set(web_headers ${CMAKE_BINARY_DIR}/emscripten-include)
foreach(library nlohmann Random123)
  if(EXISTS /usr/include/${library} AND NOT EXISTS ${web_headers}/${library})
    file(MAKE_DIRECTORY ${web_headers})
    file(CREATE_LINK /usr/include/${library} ${web_headers}/${library} SYMBOLIC)
  endif()
endforeach()
set(CMAKE_CXX_FLAGS_INIT "-fexceptions -isystem ${web_headers}")

# lotto-sim for node (LOTTO_WASM_CLI): its threads are node's workers on
# shared memory, its files node's own; main runs on a thread of its own, so
# that the one node's event loop is free to start the others.
if(LOTTO_WASM_CLI)
  set(CMAKE_CXX_FLAGS_INIT "${CMAKE_CXX_FLAGS_INIT} -pthread")
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions -pthread -sPROXY_TO_PTHREAD -sEXIT_RUNTIME -sALLOW_MEMORY_GROWTH \
-Wno-pthreads-mem-growth -sNODERAWFS -sENVIRONMENT=node,worker --pre-js ${CMAKE_CURRENT_LIST_DIR}/emscripten-node.js")
endif()
