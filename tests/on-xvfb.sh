#!/usr/bin/env bash
# Usage: tests/on-xvfb.sh WIDTHxHEIGHT COMMAND [ARG...]
# Runs COMMAND on a virtual X server of its own and exits with its status.
# The server takes a free display itself (-displayfd) instead of having one
# guessed for it, as xvfb-run -a does: runs that start at the same moment,
# from this tree or another checkout, never land on the same display.
set -euo pipefail
size=$1
shift
scratch=$(mktemp -d)
server=
cleanup() {
  [[ -n $server ]] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$scratch/display" 2>"$scratch/log" &
server=$!
for _ in $(seq 200); do
  [[ -s $scratch/display ]] && break
  kill -0 "$server" 2>/dev/null || { cat "$scratch/log" >&2; exit 1; }
  sleep 0.05
done
display=$(tr -d '\n' <"$scratch/display")
[[ -n $display ]] || { echo "Xvfb did not start within 10 s" >&2; cat "$scratch/log" >&2; exit 1; }
status=0
DISPLAY=":$display" "$@" || status=$?
exit "$status"
