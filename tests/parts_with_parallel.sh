#!/usr/bin/env bash
# Runs made as parts by processes that GNU parallel starts side by side, as
# a job runner would on several machines, and merged: the very report of the
# run made in one process, but for the timing and the threads and paths
# used. First the example of docs/parallel-runs.md as it is written there
# (the tip and Superzahl left to the seed), then a slip with two tips, a
# system and both side lotteries, reported under two rule sets.
# Usage: parts_with_parallel.sh LOTTO_SIM
set -euo pipefail
sim=$(realpath "$1")
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/scripts/parts-lib.sh"
command -v parallel >/dev/null || { echo "GNU parallel is missing (scripts/deps.sh test installs it)"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The example, with lotto-sim as the user has it on the PATH.
mkdir "$work/bin" "$work/example"
ln -s "$sim" "$work/bin/lotto-sim"
doc_block "$here/docs/parallel-runs.md" parallel-one-machine >"$work/example/run.sh"
(cd "$work/example" && PATH=$work/bin:$PATH sh -e run.sh >report.txt) || { echo "the example failed"; exit 1; }
(cd "$work/example" && "$sim" --merge part1.json part2.json part3.json part4.json --json >merged.json)
[[ $(grep -c '^Draws ' "$work/example/report.txt") -eq 1 ]] || { echo "the example printed no report:"; cat "$work/example/report.txt"; exit 1; }
echo "docs/parallel-runs.md's example, $(same_as_one_process "$sim" "$work/example/merged.json")"

run=(--seed 7 --draws 40000001 --tip 1,2,3,4,5,6 --tip 9,19,29,39,40,49 --system 2,9,14,27,33,40,41,44 --super 3
  --rules current,classic --spiel77 --super6)
parallel --will-cite --halt now,fail=1 "$sim" "${run[@]}" --part {}/4 --threads 1 --json '>' "$work/part{}.json" ::: 1 2 3 4
"$sim" --merge "$work"/part{1,2,3,4}.json --json >"$work/merged.json"
"$sim" "${run[@]}" --json >"$work/whole.json"
if ! diff <(counts "$work/whole.json") <(counts "$work/merged.json"); then
  echo "the merged parts differ from the whole run"
  exit 1
fi
echo "4 parts by GNU parallel, merged: $(json_field "$work/merged.json" draws) draws, as the whole run"

# A part given twice and a missing one are refused with one line and code 2.
status=0
"$sim" --merge "$work"/part{1,2,2,3}.json 2>"$work/err" >/dev/null || status=$?
[[ $status -eq 2 && $(wc -l <"$work/err") -eq 1 ]] || { echo "a part given twice: status $status"; cat "$work/err"; exit 1; }
