#!/usr/bin/env bash
# Usage: scripts/web.sh [serve [PORT] | build | test [NATIVE_LOTTO_SIM]]
# The web page: builds it with Debian's emscripten into build-web/web/site/
# (cmake/emscripten.cmake), a folder that any static web host serves as it
# is, and
#   serve (the default): serves it on http://127.0.0.1:PORT/ (8049 unless
#     given) with the headers that make it cross-origin isolated, until Ctrl-C;
#   build: only builds it;
#   test: tests it in headless Chromium against the native lotto-sim
#     (NATIVE_LOTTO_SIM, default build/src/lotto-sim), runs its scripts'
#     own tests and the engine's WebAssembly path against the reference
#     under node, and runs lotto-sim built for WebAssembly under node
#     against the native program (build-web-cli/src/lotto-sim.js).
set -euo pipefail
cd "$(dirname "$0")/.."
what=${1:-serve}
scripts/deps.sh web

build() { # FOLDER [CMAKE OPTION...]
  local folder=$1
  shift
  cmake -S . -B "$folder" -G Ninja --toolchain cmake/emscripten.cmake -DLOTTO_SIM_ONLY=ON \
    -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
  cmake --build "$folder"
}
build build-web
site=build-web/web/site

case $what in
  build) echo "web: the page is in $site/" ;;
  serve) exec node web/serve.mjs "$site" "${2:-8049}" ;;
  test)
    native=${2:-build/src/lotto-sim}
    [[ -x $native ]] || { echo "web: no native lotto-sim at $native" >&2; exit 1; }
    start=$SECONDS
    node --test tests/web/units.test.mjs
    node build-web/web/engine-check.js
    # The module for browsers without WebAssembly's vectors has none:
    # binaryen's validator allows no SIMD unless asked to.
    wasm-opt "$site/lotto-web.wasm" -o /dev/null ||
      { echo "web: $site/lotto-web.wasm needs WebAssembly SIMD" >&2; exit 1; }
    echo "web: lotto-web.wasm runs without WebAssembly SIMD"
    LOTTO_WEB_SITE=$site LOTTO_SIM=$native LOTTO_WEB_SHOTS=build-web/web-test \
      timeout 900 node --test tests/web/page.test.mjs
    echo "web: screenshots in build-web/web-test/"
    build build-web-cli -DLOTTO_WASM_CLI=ON
    tests/web/lotto_sim_under_node.sh "$native" build-web-cli/src/lotto-sim.js "$(dirname "$(dirname "$native")")/man"
    echo "-- web stage: $((SECONDS - start)) s"
    ;;
  *) echo "usage: $0 [serve [PORT] | build | test [NATIVE_LOTTO_SIM]]" >&2; exit 2 ;;
esac
