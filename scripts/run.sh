#!/usr/bin/env bash
# Builds the lottery simulator, the window program and lotto-sim (both in
# build/src/), and starts the window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh run
cmake -S . -B build -G Ninja -DLOTTO_BUILD_TESTS=OFF -DLOTTO_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build --target lotto lotto-sim
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "No display to show the window on; to start it on a virtual one: xvfb-run -a scripts/run.sh" >&2
  exit 1
fi
exec build/src/lotto
