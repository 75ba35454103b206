#!/usr/bin/env bash
# Usage: tests/chart_write_fails.sh LOTTO_SIM
# A chart that cannot be written whole leaves the chart of an earlier run as
# it was: on a file system too small for it (a tmpfs of 16 KiB, mounted in a
# mount namespace of its own), lotto-sim says why in one line, exits with 1,
# and the old file holds what it held, with no scratch file left beside it.
# Exits with 77 (skipped) where no tmpfs can be mounted.
set -uo pipefail
sim=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
if ! unshare --mount --map-root-user true 2>/dev/null; then
  echo "SKIP: no mount namespace here (unshare), so no small file system to fill"
  exit 77
fi
failures=0
for chart in odds.png odds.svg; do
  mkdir -p "$scratch/fs"
  # Inside the namespace: mount, keep an old chart, run, report what is left.
  unshare --mount --map-root-user bash -c '
    set -u
    dir=$1 sim=$2 chart=$3
    mount -t tmpfs -o size=16k tmpfs "$dir" || exit 77
    printf "the chart of an earlier run\n" >"$dir/$chart"
    QT_QPA_PLATFORM=offscreen "$sim" --seed 1 --draws 100000 --tip 1,2,3,4,5,6 --super 1 --plot "$dir/$chart" \
      >"$dir.out" 2>"$dir.err"
    echo "status $?" >"$dir.status"
    cat "$dir/$chart" >"$dir.left"
    ls -A "$dir" >"$dir.files"' _ "$scratch/fs" "$sim" "$chart" || { echo "SKIP: cannot mount a tmpfs"; exit 77; }
  status=$(cat "$scratch/fs.status")
  err=$(cat "$scratch/fs.err")
  problem() { echo "$chart: $*" >&2; failures=$((failures + 1)); }
  [[ $status == "status 1" ]] || problem "ended with $status, not 1"
  [[ $(wc -l <"$scratch/fs.err") -eq 1 ]] || problem "said not one line but: $err"
  [[ $err == *"could not be written"*"No space left on device"* ]] || problem "gave no reason: $err"
  [[ $(cat "$scratch/fs.left") == "the chart of an earlier run" ]] || problem "the old chart was changed"
  [[ $(cat "$scratch/fs.files") == "$chart" ]] || problem "left files behind: $(tr '\n' ' ' <"$scratch/fs.files")"
  grep -q '^Won ' "$scratch/fs.out" || problem "printed no report"
  echo "$chart on a full file system: $err"
done
[[ $failures -eq 0 ]] || exit 1
echo "the old chart stayed whole each time"
