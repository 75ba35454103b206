#!/usr/bin/env bash
# Usage: tests/write_fails.sh LOTTO_SIM
# Nothing is written half with exit code 0. On a file system too small for
# it (a tmpfs of 16 KiB, mounted in a mount namespace of its own): a chart
# that cannot be written whole leaves the chart of an earlier run as it was,
# with no scratch file beside it, and the report still comes; a part or a
# report that cannot be written whole is said in one line with exit code 1.
# And a chart's folder that takes no new file is refused before the run,
# where it would have failed at its end: as a user without root's rights
# (setpriv), whose file there could be written but not replaced.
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
problem() { echo "$what: $*" >&2; failures=$((failures + 1)); }
run=(--seed 1 --tip 1,2,3,4,5,6 --super 1)

# On a full file system: WHAT, the file kept there before, then lotto-sim's
# arguments, "{}" for the file on the small file system; its standard output
# goes to out on it too when OUT is "out".
on_full_disk() {
  local kept=$1 out=$2
  shift 2
  mkdir -p "$scratch/fs"
  rm -f "$scratch"/fs.*
  # Inside the namespace: mount, keep an old file, run, report what is left.
  unshare --mount --map-root-user bash -c '
    set -u
    dir=$1 sim=$2 kept=$3 out=$4
    shift 4
    mount -t tmpfs -o size=16k tmpfs "$dir" || exit 77
    printf "the file of an earlier run\n" >"$dir/$kept"
    # The rest of the 16 KiB filled: no byte of the output fits.
    head -c 16384 /dev/zero >"$dir/filler" 2>/dev/null
    target=$dir.out
    [[ $out == out ]] && target=$dir/out
    # Without a runtime folder Qt makes a remark, which has no place in why a file was not written.
    env -u XDG_RUNTIME_DIR QT_QPA_PLATFORM=offscreen "$sim" "${@//\{\}/$dir/$kept}" >"$target" 2>"$dir.err"
    echo "status $?" >"$dir.status"
    cat "$dir/$kept" >"$dir.left"
    [[ $out == out ]] && cp "$dir/out" "$dir.out"
    rm -f "$dir/filler" "$dir/out"
    ls -A "$dir" >"$dir.files"' _ "$scratch/fs" "$sim" "$kept" "$out" "$@" || { echo "SKIP: cannot mount a tmpfs"; exit 77; }
  status=$(cat "$scratch/fs.status") err=$(cat "$scratch/fs.err")
  [[ $(wc -l <"$scratch/fs.err") -eq 1 ]] || problem "said not one line but: $err"
  [[ $(cat "$scratch/fs.files") == "$kept" ]] || problem "left files behind: $(tr '\n' ' ' <"$scratch/fs.files")"
  echo "$what: $err"
}

for chart in odds.png odds.svg; do
  what="a chart of $chart on a full file system"
  on_full_disk "$chart" elsewhere "${run[@]}" --draws 100000 --plot {}
  [[ $status == "status 1" ]] || problem "ended with $status, not 1"
  [[ $err == *"could not be written"*"No space left on device" ]] || problem "gave no reason: $err"
  [[ $(cat "$scratch/fs.left") == "the file of an earlier run" ]] || problem "the old chart was changed"
  grep -q '^Won ' "$scratch/fs.out" || problem "printed no report"
done

what="a part on a full file system"
on_full_disk kept out "${run[@]}" --draws 1000 --part 2/2 --json
[[ $status == "status 1" && $err == *"the part was not written whole to standard output: No space left on device" ]] ||
  problem "ended with $status: $err"
what="a report on a full file system"
on_full_disk kept out "${run[@]}" --draws 1000
[[ $status == "status 1" && $err == *"cannot write the report to standard output: No space left on device" ]] ||
  problem "ended with $status: $err"

# As a user who is not root: a folder that takes no new file, where the
# chart's old file could be written but not replaced; an old chart that is
# not the user's to write; another user's chart in a sticky folder such as
# /tmp, which only its owner may replace. Each is refused before the run.
# as_nobody WHAT MODE_OF_FOLDER MODE_OF_CHART REASON
as_nobody() {
  what=$1
  local folder=$scratch/${1// /-} status=0 err
  mkdir -p "$folder"
  printf "an old chart\n" >"$folder/odds.svg"
  chmod "$3" "$folder/odds.svg"
  chmod "$2" "$folder"
  err=$(setpriv --reuid=65534 --regid=65534 --clear-groups "$sim" "${run[@]}" --draws 1000 \
    --plot "$folder/odds.svg" 2>&1 >/dev/null) || status=$?
  [[ $status -eq 2 && $err == *"$4"* ]] || problem "ended with $status: $err"
  [[ $(cat "$folder/odds.svg") == "an old chart" && $(ls -A "$folder") == odds.svg ]] || problem "the folder was changed"
  echo "$what: $err"
  chmod 0755 "$folder"
}
if command -v setpriv >/dev/null && [[ $(id -u) -eq 0 ]]; then
  chmod 0755 "$scratch"
  as_nobody "a chart in a read-only folder" 0555 0666 "its folder takes no new file: Permission denied"
  as_nobody "a chart not the user's to write" 0777 0444 "Permission denied"
  as_nobody "another user's chart in a sticky folder" 1777 0666 "another user's file in a folder where only its owner"
else
  echo "SKIP: the charts of a user who is not root need root and setpriv to act as one"
fi

[[ $failures -eq 0 ]] || exit 1
echo "nothing was written half"
