#!/usr/bin/env bash
# Builds the Debian package build-package/lotto_VERSION_ARCH.deb and checks
# it without installing it: the files it installs, the dependencies found from
# the binary, the desktop entry, the icon sizes, that the packed program
# starts, and lintian, which must find no error and no warning.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh package
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DLOTTO_BUILD_TESTS=OFF -DLOTTO_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build-package --target lotto lotto-sim manual_pages changelog
rm -f build-package/*.deb
(cd build-package && cpack >/dev/null)
deb=$(echo build-package/lotto_*.deb)

failures=0
fail() { echo "package: $*" >&2; failures=$((failures + 1)); }
field() { dpkg-deb --field "$deb" "$1"; }

[[ $(field Package) == lotto ]] || fail "package name is '$(field Package)'"
[[ $(field Section) == education ]] || fail "section is '$(field Section)'"
[[ $(field Maintainer) == *" <"*@*">" ]] || fail "maintainer is '$(field Maintainer)'"
depends=$(field Depends)
depended=$(tr ',|' '\n\n' <<<"$depends" | awk '{print $1}')
for needed in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6 fonts-wine fonts-liberation2; do
  grep -qxF "$needed" <<<"$depended" || fail "Depends lacks $needed: $depends"
done
! grep -q -- '-dev$' <<<"$depended" || fail "Depends names a development package: $depends"

# Every file, and nothing else.
expected=(./usr/bin/lotto ./usr/bin/lotto-sim ./usr/share/applications/lotto.desktop
          ./usr/share/icons/hicolor/scalable/apps/lotto.svg ./usr/share/locale/de/LC_MESSAGES/lotto-sim.mo
          ./usr/share/man/man1/lotto.1.gz ./usr/share/man/man1/lotto-sim.1.gz
          ./usr/share/bash-completion/completions/lotto-sim
          ./usr/share/doc/lotto/copyright ./usr/share/doc/lotto/changelog.gz)
for png in packaging/icons/lotto-*.png; do # the sizes scripts/icons.sh makes
  size=${png##*-} size=${size%.png}
  expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/lotto.png")
done
actual=$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
[[ $actual == "$wanted" ]] || fail "files differ from the expected ones:
$(diff <(echo "$wanted") <(echo "$actual") || true)"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
unpacked=$scratch/root
dpkg-deb --extract "$deb" "$unpacked"

entry=$unpacked/usr/share/applications/lotto.desktop
desktop-file-validate "$entry" || fail "desktop entry is not valid"
key() { sed -n "s/^$1=//p" "$entry"; }
[[ $(key Exec) == lotto ]] || fail "desktop entry starts '$(key Exec)'"
[[ $(key Icon) == lotto ]] || fail "desktop entry names the icon '$(key Icon)'"
[[ ";$(key Categories)" == *";Education;"* ]] || fail "desktop entry is not in the category Education"

# A PNG's width and height are the big-endian words at bytes 16 and 20.
for png in "$unpacked"/usr/share/icons/hicolor/*x*/apps/lotto.png; do
  folder=$(basename "$(dirname "$(dirname "$png")")")
  read -r width height < <(od -An -tu1 -j16 -N8 "$png" |
    awk '{print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8}')
  [[ ${width}x$height == "$folder" ]] || fail "icon in $folder is ${width}x$height"
done

program=$unpacked/usr/bin/lotto
if readelf --dynamic "$program" | grep -qE 'R(UN)?PATH'; then
  fail "the program carries a library search path: $(readelf --dynamic "$program" | grep -E 'R(UN)?PATH')"
fi
# The program runs until it is closed: still running after two seconds, it
# has found its libraries and opened its window.
mkdir -m 700 "$scratch/runtime"
status=0
XDG_RUNTIME_DIR=$scratch/runtime QT_QPA_PLATFORM=offscreen timeout 2 "$program" || status=$?
[[ $status -eq 124 ]] || fail "the packed program ended with status $status instead of running"

# Debian's own checks: no error and no warning (an override only with its
# reason beside it, in the package's usr/share/lintian/overrides/lotto).
lintian_start=$SECONDS
status=0
report=$(lintian --fail-on error,warning --display-level '>=warning' "$deb" 2>&1) || status=$?
report=$(grep -v '^running with root privileges' <<<"$report" || true) # as root here and in CI
[[ $status -eq 0 && -z $report ]] || fail "lintian (exit status $status):
$report"
echo "lintian: ${report:-no error, no warning} ($((SECONDS - lintian_start)) s)"

if [[ $failures -gt 0 ]]; then
  echo "$deb: $failures problem(s)" >&2
  exit 1
fi
echo "$deb: package checked"
