#!/usr/bin/env bash
# Usage: tests/cpu_quota.sh LOTTO_SIM
# In a control group whose CPU quota is one processor, lotto-sim draws on one
# thread by default, however many processors it sees; --threads still says
# how many. Makes such a group itself (cgroup v2, or v1's cpu hierarchy),
# which needs root; exits with 77 (skipped) where it cannot.
set -uo pipefail
sim=$1
group=
v2=/sys/fs/cgroup
# v1's cpu hierarchy: in /proc/self/mountinfo, the mount point is field 5,
# the type and the options follow the field "-".
v1=$(awk '{ for (i = 7; i <= NF && $i != "-"; i++); if ($(i + 1) == "cgroup" && $(i + 3) ~ /(^|,)cpu(,|$)/) { print $5; exit } }' \
  /proc/self/mountinfo)
cleanup() { [[ -n $group ]] && rmdir "$group" 2>/dev/null; }
trap cleanup EXIT
if [[ $(id -u) -eq 0 && -f $v2/cgroup.controllers ]] && grep -qw cpu "$v2/cgroup.controllers" &&
  { grep -qw cpu "$v2/cgroup.subtree_control" || echo +cpu >"$v2/cgroup.subtree_control"; } 2>/dev/null &&
  mkdir "$v2/lotto-sim-test.$$" 2>/dev/null; then
  group=$v2/lotto-sim-test.$$
  echo "100000 100000" >"$group/cpu.max"
elif [[ $(id -u) -eq 0 && -n $v1 ]] && mkdir "$v1/lotto-sim-test.$$" 2>/dev/null; then
  group=$v1/lotto-sim-test.$$
  echo 100000 >"$group/cpu.cfs_period_us" && echo 100000 >"$group/cpu.cfs_quota_us"
else
  echo "SKIP: cannot make a control group with a CPU quota here (needs root and a writable cgroup file system)"
  exit 77
fi
# The quota's group for a shell of its own and what it starts.
threads() { # ARGS...: the threads lotto-sim says it drew on
  bash -c 'echo $$ >"$1/cgroup.procs" && shift && exec "$@"' _ "$group" "$sim" --seed 1 --draws 1000 --json "$@" |
    grep -o '"threads":[0-9]*' | cut -d: -f2
}
failures=0
[[ $(threads) == 1 ]] || { echo "by default: $(threads) threads under a quota of one processor" >&2; failures=1; }
[[ $(threads --threads 4) == 4 ]] || { echo "--threads 4: $(threads --threads 4) threads" >&2; failures=1; }
[[ $failures -eq 0 ]] || exit 1
echo "under a quota of one processor ($group): one thread by default, of $(nproc) processors"
