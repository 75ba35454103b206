#!/usr/bin/env bash
# Usage: scripts/fuzz.sh BUILD_DIR SECONDS
# Runs every fuzzer for SECONDS on its corpus in fuzz/corpus. New inputs go to
# a scratch folder, so the corpus in the repository stays as it is.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1 seconds=$2
for corpus in fuzz/corpus/*/; do
  name=$(basename "$corpus")
  scratch=$(mktemp -d)
  echo "-- fuzz_$name for ${seconds}s"
  "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 "$scratch" "$corpus" 2>&1 |
    grep -E '^(Done|stat::number_of_executed_units|==|SUMMARY)' || true
  status=${PIPESTATUS[0]}
  rm -rf "$scratch"
  [[ $status -eq 0 ]] || { echo "fuzz_$name failed" >&2; exit 1; }
done
