#!/usr/bin/env bash
# Usage: scripts/fuzz.sh BUILD_DIR SECONDS
# Runs every fuzzer for SECONDS on its corpus in fuzz/corpus. New inputs go to
# a scratch folder, so the corpus in the repository stays as it is; an input
# that fails is kept in BUILD_DIR.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1 seconds=$2
# The window's fuzzers meet fontconfig's own leaks; see tests/lsan.supp.
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp print_suppressions=0"
for corpus in fuzz/corpus/*/; do
  name=$(basename "$corpus")
  scratch=$(mktemp -d)
  echo "-- fuzz_$name for ${seconds}s"
  status=0
  "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$build/" \
    "$scratch" "$corpus" >"$scratch.log" 2>&1 || status=$?
  grep -E '^(Done|stat::number_of_executed_units)' "$scratch.log" || true
  [[ $status -eq 0 ]] || tail -n 40 "$scratch.log" >&2
  rm -rf "$scratch" "$scratch.log"
  [[ $status -eq 0 ]] || { echo "fuzz_$name failed" >&2; exit 1; }
done
