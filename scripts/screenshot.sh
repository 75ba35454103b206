#!/usr/bin/env bash
# Builds the program, starts it on a virtual X screen of exactly its window's
# size (with no window manager it opens borderless in the corner) and saves a
# picture of it as docs/screenshot.png.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target lotto grab_screen
mkdir -p docs
if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then # as a desktop session would have it
  XDG_RUNTIME_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi
xvfb-run -a -s "-screen 0 803x542x24" bash -c '
  build/src/lotto & program=$!
  status=0
  build/tests/grab_screen docs/screenshot.png || status=$?
  kill "$program"
  exit "$status"'
echo "Saved docs/screenshot.png"
