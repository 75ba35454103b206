#!/usr/bin/env bash
# The Slurm check (scripts/slurm-check.sh) as a user meets it: it passes as
# this user and, run as root, as the user nobody too; with a part that
# fails, it fails with that part's message, the merge that depends on the
# parts cancelled; cut short by Ctrl-C while its
# parts run, it ends at once with 130. After each, nothing of its cluster
# or its jobs runs and its folder is gone.
# Usage: parts_on_slurm.sh LOTTO_SIM
set -euo pipefail
sim=$(realpath "$1")
here=$(cd "$(dirname "$0")/.." && pwd)
check=$here/scripts/slurm-check.sh
work=$(mktemp -d)
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT

# Nothing of the cluster whose folder OUTPUT names may still run (its
# processes carry the folder in their environment), nor may the folder be left.
left_nothing() {
  local folder p
  folder=$(grep -o '/[^ ]*/lotto-slurm\.[A-Za-z0-9]*' "$1" | head -1)
  [[ -n $folder ]] || { echo "$1 names no folder of a cluster"; return 1; }
  [[ ! -e $folder ]] || { echo "$folder was left behind"; return 1; }
  for p in /proc/[0-9]*; do
    if grep -qxF "LOTTO_SLURM_CHECK=$folder" < <(tr '\0' '\n' 2>/dev/null <"$p/environ"); then
      echo "still running: ${p#/proc/} $(tr '\0' ' ' <"$p/cmdline" 2>/dev/null)"
      return 1
    fi
  done
}

# A stand-in for lotto-sim in FOLDER/lotto-sim: the shell text BODY, then lotto-sim itself.
stand_in() {
  mkdir -p "$1"
  printf '#!/bin/sh\n%s\nexec "%s" "$@"\n' "$2" "$sim" >"$1/lotto-sim"
  chmod 755 "$1/lotto-sim"
}

status=0
"$check" "$sim" >"$work/plain.out" 2>&1 || status=$?
cat "$work/plain.out"
[[ $status -ne 77 ]] || exit 77
[[ $status -eq 0 ]] || { echo "FAIL: the check failed with $status"; exit 1; }
left_nothing "$work/plain.out"

if [[ $(id -u) -eq 0 ]] && id nobody >/dev/null 2>&1; then
  # What nobody needs, where nobody may read it.
  mkdir -p "$work/tree/scripts" "$work/tree/docs"
  cp "$check" "$here/scripts/parts-lib.sh" "$work/tree/scripts/"
  cp "$here/docs/parallel-runs.md" "$work/tree/docs/"
  cp "$sim" "$work/tree/lotto-sim"
  chmod -R a+rX "$work/tree"
  status=0
  (cd / && setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups \
    env -i PATH=/usr/bin:/bin HOME=/ TMPDIR=/tmp LANG=C.UTF-8 \
    "$work/tree/scripts/slurm-check.sh" "$work/tree/lotto-sim") >"$work/nobody.out" 2>&1 || status=$?
  sed 's/^/[as nobody] /' "$work/nobody.out"
  [[ $status -eq 0 ]] || { echo "FAIL: the check as nobody failed with $status"; exit 1; }
  grep -q "as nobody:" "$work/nobody.out" || { echo "FAIL: the check did not run as nobody"; exit 1; }
  left_nothing "$work/nobody.out"
fi

# Part 3 of the example's 4 fails, as a part that cannot write its file
# would: the merge that waits for the parts must not run.
stand_in "$work/failing" 'for a; do [ "$a" = 3/4 ] && { echo "lotto-sim: planted failure of part 3/4" >&2; exit 1; }; done'
status=0
"$check" "$work/failing/lotto-sim" >"$work/failing.out" 2>&1 || status=$?
sed 's/^/[a part fails] /' "$work/failing.out"
[[ $status -eq 1 ]] || { echo "FAIL: with a failing part the check ended with $status, not 1"; exit 1; }
if ! grep -qE '^slurm-check: job lotto-part \([0-9]+_3\) ended FAILED with exit status 1' "$work/failing.out" ||
  ! grep -qx '    lotto-sim: planted failure of part 3/4' "$work/failing.out" ||
  ! grep -qE '^slurm-check: job lotto-merge \([0-9]+\) ended CANCELLED' "$work/failing.out"; then
  echo "FAIL: the check did not name the failing part with its message, and the merge cancelled"
  exit 1
fi
left_nothing "$work/failing.out"

# Ctrl-C while the parts run: each part waits, having said it began.
stand_in "$work/slow" "touch \"$work/slow/began.\$\$\"; exec sleep 120"
set -m # the check in a process group of its own, which Ctrl-C on a terminal signals whole
"$check" "$work/slow/lotto-sim" >"$work/ctrl-c.out" 2>&1 &
pid=$!
set +m
for ((i = 0; i < 600; i++)); do
  [[ $(find "$work/slow" -name 'began.*' | wc -l) -ge 8 ]] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -INT -- "-$pid"
for ((i = 0; i < 600; i++)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
status=0
kill -0 "$pid" 2>/dev/null && { kill -KILL -- "-$pid"; echo "FAIL: the check did not end within a minute of Ctrl-C"; }
wait "$pid" || status=$?
sed 's/^/[Ctrl-C] /' "$work/ctrl-c.out"
[[ $status -eq 130 ]] || { echo "FAIL: after Ctrl-C the check ended with $status, not 130"; exit 1; }
grep -q 'cancelling jobs' "$work/ctrl-c.out" || { echo "FAIL: the check cancelled no jobs"; exit 1; }
left_nothing "$work/ctrl-c.out"
echo "the Slurm check passed, failed on a failing part, stopped on Ctrl-C, and left nothing running"
