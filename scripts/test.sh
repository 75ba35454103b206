#!/usr/bin/env bash
# Checks the formatting and, in a git checkout, the subjects of the commits
# not yet on main (scripts/commit-subjects.sh), builds everything and runs
# every test: the normal build with GCC and again with clang, both free of
# warnings (they are errors here), the whole suite under AddressSanitizer with
# UndefinedBehaviorSanitizer, the worker's tests under ThreadSanitizer, a short
# run of each fuzzer, lotto-sim built for Windows and run under Wine, the web
# page built with emscripten and tested in headless Chromium (scripts/web.sh),
# and the Debian package built and checked (lintian too). Ends with the figures
# the tests report (presses and closes survived, close times), what the tests
# skipped and the time it all took.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$SECONDS
scripts/deps.sh test
jobs=$(nproc)
here=$PWD

echo "== formatting"
scripts/format.sh

echo "== commit subjects"
scripts/commit-subjects.sh

echo "== build and test"
# scripts/run.sh builds in the same folder without tests; switch them back on.
cmake -S . -B build -G Ninja -DLOTTO_BUILD_TESTS=ON -DLOTTO_BUILD_BENCHMARKS=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build build -j "$jobs"
LOTTO_CLOSE_ROUNDS=40 ctest --test-dir build --output-on-failure --no-tests=error -j "$jobs"

echo "== build and test with clang"
cmake -S . -B build-clang -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DLOTTO_BUILD_TESTS=ON -DLOTTO_BUILD_BENCHMARKS=ON \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build build-clang -j "$jobs"
LOTTO_CLOSE_ROUNDS=10 ctest --test-dir build-clang --output-on-failure --no-tests=error -j "$jobs"

echo "== every test under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLOTTO_BUILD_BENCHMARKS=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -O1 -g" >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS="detect_leaks=1 abort_on_error=1" LSAN_OPTIONS="suppressions=$here/tests/lsan.supp print_suppressions=0" \
UBSAN_OPTIONS="print_stacktrace=1 halt_on_error=1" LOTTO_CLOSE_ROUNDS=10 \
  ctest --test-dir build-asan --output-on-failure --no-tests=error -j "$jobs"

echo "== the tests in which the worker runs, under ThreadSanitizer"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLOTTO_BUILD_BENCHMARKS=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread -O1 -g" >/dev/null
cmake --build build-tsan -j "$jobs"
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$here/tests/tsan.supp" \
  ctest --test-dir build-tsan --output-on-failure --no-tests=error -j "$jobs" -L threads

echo "== fuzzers"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DLOTTO_FUZZ=ON -DLOTTO_BUILD_TESTS=OFF >/dev/null
cmake --build build-fuzz -j "$jobs" --target fuzzers
scripts/fuzz.sh build-fuzz "${FUZZ_SECONDS:-30}"

echo "== lotto-sim for Windows: built by MinGW-w64, run under Wine"
stage=$SECONDS
scripts/windows.sh build/src/lotto-sim
echo "-- Windows stage: $((SECONDS - stage)) s"

echo "== the web page: built by emscripten, tested in headless Chromium; lotto-sim for WebAssembly under node"
scripts/web.sh test build/src/lotto-sim

echo "== Debian package"
stage=$SECONDS
scripts/package.sh
echo "-- package stage: $((SECONDS - stage)) s"

echo "== figures"
for build in build build-clang build-asan build-tsan; do
  echo "-- $build"
  grep -h 'figure:' "$build/Testing/Temporary/LastTest.log" | sed -e 's/^QINFO *: //' -e 's/ figure:/:/' || true
done
# What a test could not check here, such as an engine path this processor lacks.
echo "== skipped"
grep -h '^SKIP *:' build/Testing/Temporary/LastTest.log | sort -u || echo "nothing"
elapsed=$((SECONDS - start))
echo "== all passed in $((elapsed / 60)) min $((elapsed % 60)) s"
