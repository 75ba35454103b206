#!/usr/bin/env bash
# Usage: scripts/deps.sh run|package|web|test
# Makes sure the Debian packages the program (run), its Debian package
# (package), the web page (web) or the tests (test, which include the
# package's and the page's) need are installed: as root it installs what is
# missing, otherwise it prints the command to run and fails.
set -euo pipefail

# xvfb and xauth: xvfb-run, to start the window on a virtual display where
# there is none (README).
run_packages=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev libxcb1-dev gettext nlohmann-json3-dev librandom123-dev
              fonts-wine fonts-liberation2 fonts-dejavu-core scdoc xvfb xauth)
package_packages=("${run_packages[@]}" dpkg-dev desktop-file-utils lintian)
# dbus-x11 as on most desktops: without a session bus, libdbus starts one
# through its dbus-launch. openbox: a window manager for the window's test.
# emscripten, nodejs and chromium: the web page, built, served and tested in a
# real browser (scripts/web.sh); binaryen's wasm-opt checks that the module
# for browsers without WebAssembly SIMD has none.
# slurm-wlm and munge: a Slurm cluster of one node that scripts/slurm-check.sh
# starts as the user, beside any system service of theirs.
web_packages=(emscripten binaryen nodejs chromium)
test_packages=("${package_packages[@]}" libbenchmark-dev clang libclang-rt-14-dev
               strace fontconfig xdotool x11-utils clang-format locales dbus-daemon dbus-x11 openbox qemu-user
               man-db bash-completion g++-mingw-w64-x86-64-posix wine64 parallel slurm-wlm munge "${web_packages[@]}")

case "${1:-}" in
  run) wanted=("${run_packages[@]}") ;;
  package) wanted=("${package_packages[@]}") ;;
  web) wanted=("${web_packages[@]}" nlohmann-json3-dev librandom123-dev cmake ninja-build) ;;
  test) wanted=("${test_packages[@]}") ;;
  *) echo "usage: $0 run|package|web|test" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -eq 0 ]]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
else
  echo "Missing Debian packages. Install them with:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
