#!/usr/bin/env bash
# Usage: tests/web/lotto_sim_under_node.sh NATIVE_LOTTO_SIM WASM_LOTTO_SIM_JS [MAN_FOLDER]
# lotto-sim built for WebAssembly (the web page's engine, on node's threads)
# runs lotto-sim's own command-line checks where they apply: its reports
# equal the native program's for a table of runs, threads and rule sets;
# parts made and merged by GNU parallel (tests/parts_with_parallel.sh);
# --help against the manual page and the completion
# (tests/man_help_completion.sh, with the native build's MAN_FOLDER); bad
# arguments and a refused part file get one line and exit status 2; a path
# this build lacks is refused. The chart does not apply: it needs Qt.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
native=$1 js=$2 man=${3:-}
[[ -x $native && -f $js ]] || { echo "usage: $0 NATIVE_LOTTO_SIM WASM_LOTTO_SIM_JS [MAN_FOLDER]" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A program of its own, so that the checks that take a lotto-sim take it.
wasm=$work/lotto-sim
printf '#!/bin/sh\nexec timeout 300 node %q "$@"\n' "$(cd "$(dirname "$js")" && pwd)/$(basename "$js")" >"$wasm"
chmod +x "$wasm"

failures=0
fail() { echo "lotto-sim under node: $*" >&2; failures=$((failures + 1)); }

# The report without what depends on the machine: the time, the threads, the path.
report() { grep -v '^Draws ' | sed -E 's/^(Seed +[0-9]+),.*/\1/'; }
runs=(
  "--seed 4711 --draws 1000000 --tip 1,3,8,17,22,49 --super 5"
  "--seed 4711 --draws 1000000 --rules current --super 5 --tip 1,3,8,17,22,49 --tip 2,9,14,27,33,40 --tip 4,11,21,31,39,45"
  "--seed 7 --draws 3000000 --rules 2013 --threads 2 --tip 1,2,3,4,5,6 --super 0 --prize 1=10000000"
  "--seed 1 --until 5 --rules classic --tip 1,3,8,17,22,49 --super 5 --threads 3"
  "--seed 7 --draws 4160 --super 5 --system 1,3,8,17,22,29,31,40,44,49"
  "--seed 4294967295 --draws 20000001 --threads 4 --rules classic,2013,current --tip 44,45,46,47,48,49 --super 9"
  "--seed 0 --draws 1 --tip 4,11,21,31,39,45 --super 2 --json"
  "--seed 4711 --draws 3000000 --threads 2 --tip 1,3,8,17,22,49 --spiel77 --super6 --losnummer 0123456 --json"
)
for args in "${runs[@]}"; do
  read -ra a <<<"$args"
  expected=$("$native" "${a[@]}" | report | sed -E 's/"(threads|seconds|draws_per_second|engine)":("[^"]*"|[^,]*),//g')
  status=0
  actual=$("$wasm" "${a[@]}" 2>"$work/err" | report | sed -E 's/"(threads|seconds|draws_per_second|engine)":("[^"]*"|[^,]*),//g') || status=$?
  [[ $status -eq 0 ]] || fail "$args ended with $status: $(head -3 "$work/err")"
  [[ ! -s $work/err ]] || fail "$args wrote to standard error: $(head -c 300 "$work/err")"
  [[ $actual == "$expected" ]] || fail "$args reports otherwise than the native program:
$(diff <(echo "$expected") <(echo "$actual") || true)"
  echo "equal to the native program: lotto-sim $args"
done

# Its progress line goes where node's standard error is a terminal, as the
# native program's does, and nowhere else: a run of some seconds, into a
# file and on a terminal of script(1).
long="--seed 1 --draws 400000000 --threads 2 --tip 1,2,3,4,5,6 --super 1"
"$wasm" $long >/dev/null 2>"$work/err" || fail "$long ended with $?"
[[ ! -s $work/err ]] || fail "$long wrote its progress into a file: $(head -c 200 "$work/err" | tr '\r\033' '  ')"
script -qec "$wasm $long >/dev/null" /dev/null >"$work/terminal" </dev/null || fail "$long on a terminal ended with $?"
grep -q ' of 400,000,000 draws (' "$work/terminal" ||
  fail "$long showed no progress on a terminal: $(head -c 200 "$work/terminal" | tr '\r\033' '  ')"
echo "the progress line on a terminal only: lotto-sim $long"

"$here/tests/parts_with_parallel.sh" "$wasm" || fail "the parts made and merged under node"
if [[ -n $man && -d $man ]]; then
  "$here/tests/man_help_completion.sh" "$wasm" "$man" "$here/packaging/lotto-sim.bash-completion" ||
    fail "--help against the manual page and the completion"
else
  echo "SKIP: --help against the manual page: no native build's manual pages given"
fi

# Bad arguments, a file that is no part and a path this build lacks: one
# line on standard error, exit status 2, nothing on standard output.
echo '{"not":"a part"}' >"$work/bogus.json"
bad=("--until 9" "--draws 10 --stake -1" "--draws 10 --plot odds.png" "--merge $work/bogus.json"
     "--merge $work/missing.json")
for args in "${bad[@]}" "LOTTO_ENGINE=avx2 --draws 10"; do
  read -ra a <<<"$args"
  environment=()
  [[ ${a[0]} == LOTTO_ENGINE=* ]] && { environment=("${a[0]}"); a=("${a[@]:1}"); }
  status=0
  out=$(env "${environment[@]}" "$wasm" "${a[@]}" 2>"$work/err") || status=$?
  [[ $status -eq 2 && -z $out && $(wc -l <"$work/err") -eq 1 ]] ||
    fail "$args ended with $status, printed '$out' and said '$(cat "$work/err")'"
  echo "$args: $(cat "$work/err") (exit status $status)"
done
[[ $("$wasm" --version) == "$("$native" --version)" ]] || fail "--version differs"

[[ $failures -eq 0 ]] || exit 1
echo "lotto-sim for WebAssembly, under node, reports as the native program"
