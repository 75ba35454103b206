#!/usr/bin/env bash
# Builds the program and takes two pictures of a run in progress:
# docs/screenshot.png at the normal size and docs/screenshot-2x.png at a scale
# factor of 2, as on a high-DPI screen. Each run has a virtual X screen of
# exactly the window's size, where, with no window manager, the window opens
# borderless in the corner; xdotool clicks "Auto Tip" and "Start", and the
# picture is taken after a few seconds of drawing.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
cmake -S . -B build -G Ninja -DLOTTO_BUILD_TESTS=ON >/dev/null # grab_screen is a test tool
cmake --build build --target lotto grab_screen
mkdir -p docs
if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then # as a desktop session would have it
  XDG_RUNTIME_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi

# shoot FILE SCALE
shoot() {
  QT_SCALE_FACTOR=$2 tests/on-xvfb.sh "$((803 * $2))x$((542 * $2))" bash -c '
    file=$1 scale=$2
    LC_ALL=de_DE.UTF-8 build/src/lotto & program=$! # German number separators
    trap "kill $program" EXIT
    timeout 20 xdotool search --sync --onlyvisible --name "mit Lotto!" >/dev/null
    # The middle of a button: the tip box at (8,79), the button inside it.
    click() { xdotool mousemove $(($1 * scale)) $(($2 * scale)) click 1; }
    click $((8 + 117 + 126 / 2)) $((79 + 76 + 25 / 2)) # Auto Tip
    click $((8 + 320 + 134 / 2)) $((79 + 76 + 25 / 2)) # Start
    sleep 2
    build/tests/grab_screen "$file"' _ "$1" "$2"
  echo "Saved $1"
}

shoot docs/screenshot.png 1
shoot docs/screenshot-2x.png 2
