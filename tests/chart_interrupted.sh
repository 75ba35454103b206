#!/usr/bin/env bash
# Usage: tests/chart_interrupted.sh LOTTO_SIM
# Ctrl-C while the chart is written leaves no scratch file behind: the
# chart's write to the disk is made to take three seconds (strace delays
# its fsync), the first Ctrl-C ends the run, and a second, pressed while
# the scratch file exists, ends the program only once the chart is whole and
# in its place. The report came before it.
# Exits with 77 (skipped) where strace cannot trace.
set -uo pipefail
sim=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
if ! strace -qq -o /dev/null true 2>/dev/null; then
  echo "SKIP: strace cannot trace here"
  exit 77
fi
printf "an old chart\n" >odds.svg
# Started in the background, a program finds SIGINT ignored (and keeps it so).
env --default-signal=INT strace -f -qq -o /dev/null -e trace=fsync -e inject=fsync:delay_enter=3000000 \
  sh -c 'echo $$ >pid; exec "$0" --seed 1 --draws 100000000000000 --tip 1,2,3,4,5,6 --super 1 --plot odds.svg \
         --json >out 2>err' "$sim" &
tracer=$!
# Until lotto-sim catches SIGINT (bit 2 of SigCgt), then a while of drawing.
catching() { [[ -s pid ]] && (($(awk '/^SigCgt:/ { print "0x" $2 }' "/proc/$(cat pid)/status" 2>/dev/null || echo 0) & 2)); }
for _ in $(seq 400); do catching && break; sleep 0.05; done
sleep 0.5
pid=$(cat pid)
kill -INT "$pid"
scratch=
for _ in $(seq 400); do
  scratch=$(ls -A | grep '\.part$') && break
  sleep 0.025
done
failures=0
problem() { echo "$*" >&2; failures=$((failures + 1)); }
[[ -n $scratch ]] || problem "no scratch file appeared while the chart was written"
sleep 0.6 # past the moment in which a second SIGINT is taken for the same Ctrl-C
kill -INT "$pid"
wait "$tracer"
grep -q '"interrupted":true' out || problem "no report: $(cat out err)"
[[ $(tail -c 7 odds.svg) == "</svg>" ]] || problem "the chart is not whole: $(head -c 40 odds.svg)"
[[ $(ls -A | grep -c '\.part$') -eq 0 ]] || problem "a scratch file was left: $(ls -A)"
[[ $failures -eq 0 ]] || exit 1
echo "Ctrl-C during the chart's write: the chart whole, no scratch file left"
