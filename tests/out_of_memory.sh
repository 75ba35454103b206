#!/usr/bin/env bash
# Usage: tests/out_of_memory.sh LOTTO_SIM
# Out of memory, lotto-sim ends with one line and exit code 1, never by
# std::terminate or a crash, wherever the memory ends: in a worker thread's
# block, in starting threads, or in reading a large part file for --merge.
# Runs under address-space limits (ulimit -v) from where the program barely
# loads to where it runs.
set -uo pipefail
sim=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0 failed=0 ran=0
# try LIMIT_KB ARGS...: the program under the limit ends well (a merge of a
# hostile part: refuses it) or says it ran out.
try() {
  local limit=$1 status=0
  shift
  (ulimit -v "$limit" && exec "$sim" "$@" >/dev/null 2>"$work/err") || status=$?
  ran=$((ran + 1))
  local err
  err=$(cat "$work/err")
  if [[ ($status -eq 0 && -z $err) || ($1 == --merge && $status -eq 2 && $err == *"not a part of a lotto-sim run"*) ]]; then
    return
  fi
  if [[ $status -eq 1 && $(wc -l <"$work/err") -eq 1 && $err =~ ^lotto-sim:\ (out\ of\ memory|cannot\ start\ [0-9]+\ threads:) ]]; then
    failed=$((failed + 1))
    return
  fi
  echo "under ulimit -v $limit, lotto-sim $*: exit status $status: $err" >&2
  failures=$((failures + 1))
}

# A hostile part: as many records as a part may have, each of twelve tallies.
tally="[$(printf '0,%.0s' {1..31})0]"
record="[0,0,[$(printf "$tally,%.0s" {1..11})$tally]]"
{
  printf '{"records":['
  yes "$record," | head -n 100000 | tr -d '\n'
  printf '%s]}' "$record"
} >"$work/hostile.json"

slip=(--seed 4711 --tip 1,3,8,17,22,49 --super 5)
for limit in 150000 200000 300000 400000 600000 800000 1200000; do
  for threads in 1 "$(nproc)" 256; do
    try "$limit" "${slip[@]}" --draws 30000000 --threads "$threads" --json
  done
  try "$limit" "${slip[@]}" --draws 3000000 --rules classic,2013,current --threads 2 \
    --system 1,3,8,17,22,29,31,40,44,49,2,5,7 --system 4,9,11,12,14,16,18,20,23,25,27,33,41
  try "$limit" --merge "$work/hostile.json"
done
[[ $failures -eq 0 ]] || exit 1
echo "$ran runs under address-space limits: $((ran - failed)) ended well, $failed ran out of memory and said so"
