#!/usr/bin/env bash
# Usage: scripts/windows.sh [NATIVE_LOTTO_SIM]
# lotto-sim on Windows, as far as this machine can prove it: builds
# build-mingw/src/lotto-sim.exe with MinGW-w64 (cmake/mingw-w64.cmake, without
# Qt and gettext, the runtime linked in) and runs it under Wine (wine64,
# headless, in a scratch prefix): its counts equal the native program's
# (NATIVE_LOTTO_SIM, default build/src/lotto-sim) in a few runs, on every
# engine path this processor has, forced with LOTTO_ENGINE; a bad argument,
# --plot, --plot-money and --version answer as they should.
set -euo pipefail
cd "$(dirname "$0")/.."
native=${1:-build/src/lotto-sim}
[[ -x $native ]] || { echo "windows: no native lotto-sim at $native" >&2; exit 1; }
scripts/deps.sh test
start=$SECONDS

cmake -S . -B build-mingw -G Ninja --toolchain cmake/mingw-w64.cmake -DLOTTO_SIM_ONLY=ON \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-mingw
exe=build-mingw/src/lotto-sim.exe
built=$SECONDS

failures=0
fail() { echo "windows: $*" >&2; failures=$((failures + 1)); }

# The program runs alone: it needs no DLL but Windows' own.
dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u | tr '\n' ' ')
for dll in $dlls; do
  case $dll in
  kernel32.dll | msvcrt.dll | advapi32.dll | user32.dll | ws2_32.dll | shell32.dll | ucrtbase.dll | api-ms-win-*) ;;
  *) fail "lotto-sim.exe needs $dll" ;;
  esac
done
echo "lotto-sim.exe ($(stat -c %s "$exe") bytes) needs only: $dlls"

# nlohmann-json's header reaches the MinGW compiler through a folder of its
# own, without the rest of /usr/include.
if ! echo '#include <nlohmann/json.hpp>' |
  x86_64-w64-mingw32-g++-posix -std=c++20 -isystem build-mingw/mingw-w64-include -fsyntax-only -x c++ - 2>/dev/null; then
  fail "nlohmann/json.hpp does not compile for MinGW-w64 from build-mingw/mingw-w64-include"
fi
if echo '#include <QtCore/qglobal.h>' | x86_64-w64-mingw32-g++-posix -isystem build-mingw/mingw-w64-include \
  -fsyntax-only -x c++ - 2>/dev/null; then
  fail "the build machine's other headers reach the MinGW-w64 compiler"
fi

# Wine, headless: a scratch prefix (its first start makes it), no display,
# no Mono or Gecko to offer, no debug output, and a time limit on every run.
WINEPREFIX=$(mktemp -d)
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
unset DISPLAY WAYLAND_DISPLAY
cleanup() {
  timeout 30 /usr/lib/wine/wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
wine() { timeout 120 /usr/lib/wine/wine64 "$exe" "$@"; }
timeout 300 /usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1 || fail "wine could not make its prefix"
booted=$SECONDS

# The report without the line of the time taken, which differs run to run.
report() { tr -d '\r' | grep -v '^Draws '; }
runs=(
  "--seed 4711 --draws 1000000 --tip 1,3,8,17,22,49 --super 5"
  "--seed 4711 --draws 1000000 --rules current --super 5 --tip 1,3,8,17,22,49 --tip 2,9,14,27,33,40 --tip 4,11,21,31,39,45"
  "--seed 7 --draws 3000000 --rules 2013 --threads 2 --tip 1,2,3,4,5,6 --super 0 --prize 1=10000000"
  "--seed 1 --until 5 --rules classic --tip 1,3,8,17,22,49 --super 5"
)
for args in "${runs[@]}"; do
  read -ra a <<<"$args"
  expected=$("$native" "${a[@]}" | report)
  status=0
  actual=$(wine "${a[@]}" 2>"$WINEPREFIX/err" | report) || status=$?
  [[ $status -eq 0 ]] || fail "lotto-sim.exe $args ended with $status: $(cat "$WINEPREFIX/err")"
  [[ $actual == "$expected" ]] || fail "lotto-sim.exe $args counts otherwise than the native program:
$(diff <(echo "$expected") <(echo "$actual") || true)"
  echo "equal to the native program: lotto-sim.exe $args"
done

# Many short runs on four threads, each of whose threads ends: a runtime that
# frees a thread's objects wrongly at its end crashes only now and then.
for seed in 1 2 3 4 5 6 7 8 9 10 11 12; do
  args=(--seed "$seed" --draws 300000 --threads 4 --tip 1,3,8,17,22,49 --super 5)
  status=0
  actual=$(wine "${args[@]}" 2>"$WINEPREFIX/err" | report) || status=$?
  [[ $status -eq 0 && $actual == "$("$native" "${args[@]}" | report)" ]] ||
    fail "lotto-sim.exe ${args[*]} ended with $status or counts otherwise: $(head -3 "$WINEPREFIX/err")"
done
echo "equal to the native program: 12 short runs on 4 threads"

# Every engine path this processor has, forced; one it lacks is refused.
args=(--seed 99 --draws 2000000 --rules current --tip 1,3,8,17,22,49 --tip 5,6,7,8,9,10 --super 3)
expected=$(LOTTO_ENGINE=portable "$native" "${args[@]}" | report | grep -v '^Seed ')
for path in avx512-zen5 avx512 avx2 portable; do
  if LOTTO_ENGINE=$path "$native" --draws 1 >/dev/null 2>&1; then
    out=$(LOTTO_ENGINE=$path wine "${args[@]}" 2>"$WINEPREFIX/err" | tr -d '\r') || fail "LOTTO_ENGINE=$path lotto-sim.exe failed: $(cat "$WINEPREFIX/err")"
    grep -q "engine $path\$" <<<"$out" || fail "LOTTO_ENGINE=$path lotto-sim.exe did not run on $path: $(head -1 <<<"$out")"
    [[ $(report <<<"$out" | grep -v '^Seed ') == "$expected" ]] || fail "LOTTO_ENGINE=$path lotto-sim.exe counts otherwise"
    echo "LOTTO_ENGINE=$path: $(head -1 <<<"$out")"
  else
    status=0
    LOTTO_ENGINE=$path wine --draws 1 >/dev/null 2>"$WINEPREFIX/err" || status=$?
    [[ $status -eq 2 && $(wc -l <"$WINEPREFIX/err") -eq 1 ]] ||
      fail "LOTTO_ENGINE=$path, which this processor lacks, ended with $status: $(cat "$WINEPREFIX/err")"
    echo "LOTTO_ENGINE=$path, lacking here: $(tr -d '\r' <"$WINEPREFIX/err")"
  fi
done

# Bad arguments and the missing charts: one line, exit status 2, no report.
for bad in "--until 9" "--draws 10 --plot odds.png" "--draws 10 --plot-money money.svg" "--draws 10 --stake -1"; do
  read -ra a <<<"$bad"
  status=0
  out=$(wine "${a[@]}" 2>"$WINEPREFIX/err") || status=$?
  err=$(tr -d '\r' <"$WINEPREFIX/err")
  [[ $status -eq 2 && -z $out && $(wc -l <<<"$err") -eq 1 ]] ||
    fail "lotto-sim.exe $bad ended with $status, printed '$out' and said '$err'"
  echo "lotto-sim.exe $bad: $err (exit status $status)"
done
[[ $(wine --version | tr -d '\r') == "$("$native" --version)" ]] || fail "lotto-sim.exe --version differs"

echo "windows: built in $((built - start)) s, Wine's prefix in $((booted - built)) s, runs in $((SECONDS - booted)) s"
[[ $failures -eq 0 ]] || exit 1
echo "lotto-sim.exe, built by MinGW-w64 and run under Wine, counts as the native program"
