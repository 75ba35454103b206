#!/usr/bin/env bash
# A run made as four parts by four processes that GNU parallel starts, as a
# job runner would on four machines, and merged: the very report of the run
# made in one process, but for the timing and the threads and paths used;
# a slip with a system, reported under two rule sets.
# Usage: parts_with_parallel.sh LOTTO_SIM
set -euo pipefail
sim=$1
command -v parallel >/dev/null || { echo "GNU parallel is missing (scripts/deps.sh test installs it)"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run=(--seed 7 --draws 40000001 --tip 1,2,3,4,5,6 --tip 9,19,29,39,40,49 --system 2,9,14,27,33,40,41,44 --super 3
  --rules current,classic)

parallel --will-cite --halt now,fail=1 "$sim" "${run[@]}" --part {}/4 --threads 1 --json '>' "$work/part{}.json" ::: 1 2 3 4
"$sim" --merge "$work"/part{1,2,3,4}.json --json >"$work/merged.json"
"$sim" "${run[@]}" --json >"$work/whole.json"

# The fields that tell how a run was made, not what it drew.
counts() { sed -E 's/"(threads|seconds|draws_per_second|engine)":("[^"]*"|[^,]*),//g' "$1"; }
if [[ $(counts "$work/merged.json") != "$(counts "$work/whole.json")" ]]; then
  echo "the merged parts differ from the whole run:"
  diff <(counts "$work/whole.json" | tr ',' '\n') <(counts "$work/merged.json" | tr ',' '\n') || true
  exit 1
fi
echo "4 parts by GNU parallel, merged: $(grep -o '"draws":[0-9]*' "$work/merged.json" | head -1), as the whole run"

# A part given twice and a missing one are refused with one line and code 2.
status=0
"$sim" --merge "$work"/part{1,2,2,3}.json 2>"$work/err" >/dev/null || status=$?
[[ $status -eq 2 && $(wc -l <"$work/err") -eq 1 ]] || { echo "a part given twice: status $status"; cat "$work/err"; exit 1; }
