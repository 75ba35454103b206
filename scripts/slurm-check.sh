#!/usr/bin/env bash
# Usage: scripts/slurm-check.sh LOTTO_SIM
# Runs lotto-sim on a Slurm cluster of one node that the script starts from
# nothing, as the calling user (root or not), touching no system service:
# a munge key and munged of its own on a socket of its own, slurmctld and
# slurmd in the foreground on free ports of the loopback address, their
# state, spool and logs in a temporary folder. On it:
#  - a run made as a job array of four parts and merged must equal the run
#    made in one process;
#  - the Slurm example of docs/parallel-runs.md, as written there (an array
#    of parts and the merge as a job that depends on it), must give the
#    report of the run made in one process.
# A part that fails fails the check with its message. Whatever ends the
# script (its end, a failure, Ctrl-C), it cancels its jobs, stops the
# daemons it started by their process ids and removes its folder.
# Exit status 0 when both hold, 1 when not, 77 when Slurm or munge is not
# installed (scripts/deps.sh test installs them), 130 after Ctrl-C.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/scripts/parts-lib.sh"
[[ $# -eq 1 && -x $1 ]] || { echo "usage: $0 LOTTO_SIM" >&2; exit 2; }
sim=$(realpath "$1")
say() { echo "slurm-check: $*"; }
# Microseconds now, and the time since such a moment in tenths of seconds.
now() { echo "${EPOCHREALTIME/[.,]/}"; }
since() {
  local us=$(($(now) - $1))
  printf '%d.%d s' $((us / 1000000)) $((us / 100000 % 10))
}

# The daemons are in /usr/sbin, which a user's PATH may lack.
PATH=$PATH:/usr/sbin:/sbin
for t in mungekey munged slurmctld slurmd sbatch squeue scancel scontrol sinfo; do
  command -v "$t" >/dev/null || { say "$t is missing (scripts/deps.sh test installs slurm-wlm and munge)"; exit 77; }
done
# A Slurm job's own variables would steer the commands: this may itself run in one.
while IFS= read -r name; do unset "$name"; done < <(compgen -e | grep -E '^(SLURM|SBATCH|SQUEUE|SINFO)_' || true)

user=$(id -un)
dir=$(mktemp -d "${TMPDIR:-/tmp}/lotto-slurm.XXXXXX")
# munged wants every folder above its socket open to all (its clients are
# every user); the folder's files are the user's alone.
chmod 711 "$dir"
mkdir -m 700 "$dir/log" "$dir/state" "$dir/spool" "$dir/bin" "$dir/array" "$dir/example"
mkdir -m 755 "$dir/munge"
ln -s "$sim" "$dir/bin/lotto-sim"
export SLURM_CONF=$dir/slurm.conf
# Every process of the cluster and its jobs carries this mark, so that none
# is left behind unseen.
mark=LOTTO_SLURM_CHECK=$dir
started=$(now)
munged_pid='' slurmctld_pid='' slurmd_pid=''

# Stops a daemon by its process id: TERM, then KILL after ten seconds.
stop() {
  local pid=$1 i
  [[ -n $pid ]] || return 0
  kill -TERM "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null; return 0; }
  for ((i = 0; i < 200; i++)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# The process ids that carry the mark (read from their environment).
marked() {
  local p
  for p in /proc/[0-9]*; do
    grep -qxF "$mark" < <(tr '\0' '\n' 2>/dev/null <"$p/environ") && echo "${p#/proc/}"
  done
  return 0
}

# The cluster's jobs that have not ended, one a line.
jobs_left() { [[ -n $slurmctld_pid ]] && squeue -h -o %i 2>/dev/null; }

cleanup() {
  local status=$? left=() p i
  trap '' INT TERM HUP
  set +e
  cd /
  if [[ -n $slurmctld_pid ]] && kill -0 "$slurmctld_pid" 2>/dev/null; then
    mapfile -t left < <(jobs_left)
    if [[ ${#left[@]} -gt 0 ]]; then
      say "cancelling jobs ${left[*]}"
      scancel "${left[@]}" 2>/dev/null
      for ((i = 0; i < 300; i++)); do [[ -z $(jobs_left) ]] && break; sleep 0.1; done
    fi
  fi
  stop "$slurmd_pid"
  stop "$slurmctld_pid"
  stop "$munged_pid"
  for p in $(marked); do
    say "process $p of the cluster still ran: $(tr '\0' ' ' <"/proc/$p/cmdline" 2>/dev/null)"
    kill -KILL "$p" 2>/dev/null
    status=1
  done
  rm -rf "$dir"
  say "daemons stopped, $dir removed, $(since "$started") in all; exit status $status"
  exit "$status"
}
trap cleanup EXIT
trap 'say interrupted; exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# Ends the check with the last lines of the daemons' logs.
fail() {
  say "$*"
  local f
  for f in "$dir"/log/*.log; do
    [[ -s $f ]] && { echo "--- ${f##*/}:"; tail -n 15 "$f"; }
  done
  exit 1
}

# A port of the loopback address that no socket uses, outside the range of
# the ports the kernel hands out by itself.
free_port() {
  local used=" $* " address rest port
  while read -r _ address rest; do
    [[ $address == *:* ]] && used+=" $((16#${address##*:})) "
  done < <(cat /proc/net/tcp /proc/net/tcp6 2>/dev/null)
  while :; do
    port=$((10000 + RANDOM % 22000))
    [[ $used == *" $port "* ]] || { echo "$port"; return; }
  done
}

# Waits until CONDITION (a command) holds, the daemon PID still running.
await() {
  local what=$1 pid=$2 i
  shift 2
  for ((i = 0; i < 600; i++)); do
    "$@" >/dev/null 2>&1 && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.05
  done
  fail "$what did not come up in 30 s"
}

write_config() {
  local cpus
  cpus=$(nproc)
  # Room for the examples' four parts of two processors each, also on a
  # machine with fewer: Slurm then shares the processors.
  ((cpus >= 8)) || cpus=8
  cat >"$SLURM_CONF" <<EOF
ClusterName=lotto
SlurmctldHost=$(hostname -s)(127.0.0.1)
SlurmctldPort=$1
SlurmdPort=$2
SlurmUser=$user
SlurmdUser=$user
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$dir/munge/socket
StateSaveLocation=$dir/state
SlurmdSpoolDir=$dir/spool
SlurmctldPidFile=$dir/slurmctld.pid
SlurmdPidFile=$dir/slurmd.pid
SlurmctldLogFile=$dir/log/slurmctld.log
SlurmdLogFile=$dir/log/slurmd.log
PlugStackConfig=$dir/plugstack.conf
MailProg=/bin/true
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
SchedulerType=sched/builtin
SchedulerParameters=batch_sched_delay=0
MpiDefault=none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
ReturnToService=2
SlurmdParameters=config_overrides
NodeName=lotto NodeAddr=127.0.0.1 CPUs=$cpus State=UNKNOWN
PartitionName=parts Nodes=lotto Default=YES MaxTime=30 State=UP
EOF
  : >"$dir/plugstack.conf"
}

# The daemons, each in a session of its own, so that a Ctrl-C on the
# terminal reaches this script alone and the jobs can still be cancelled.
start_cluster() {
  mungekey --create --keyfile="$dir/munge/key" 2>>"$dir/log/munged.log"
  env "$mark" setsid munged --foreground --socket="$dir/munge/socket" --key-file="$dir/munge/key" \
    --pid-file="$dir/munge/pid" --seed-file="$dir/munge/seed" --log-file="$dir/log/munged.log" \
    </dev/null >>"$dir/log/munged.log" 2>&1 &
  munged_pid=$!
  await munged "$munged_pid" test -S "$dir/munge/socket" || fail "munged ended at its start"
  local attempt ctld_port slurmd_port
  for attempt in 1 2 3; do
    ctld_port=$(free_port)
    slurmd_port=$(free_port "$ctld_port")
    write_config "$ctld_port" "$slurmd_port"
    env "$mark" setsid slurmctld -D -i -f "$SLURM_CONF" </dev/null >>"$dir/log/slurmctld.log" 2>&1 &
    slurmctld_pid=$!
    if await slurmctld "$slurmctld_pid" scontrol ping; then
      env "$mark" setsid slurmd -D -f "$SLURM_CONF" -N lotto </dev/null >>"$dir/log/slurmd.log" 2>&1 &
      slurmd_pid=$!
      await slurmd "$slurmd_pid" node_idle && break
    fi
    # Another program may have taken a port in the meantime.
    grep -qi "address already in use" "$dir"/log/slurm*.log 2>/dev/null || fail "the cluster did not come up"
    stop "$slurmd_pid"
    stop "$slurmctld_pid"
    slurmd_pid='' slurmctld_pid=''
    [[ $attempt -lt 3 ]] || fail "no free ports for the cluster"
  done
  say "cluster up in $(since "$started") as $user: slurmctld on 127.0.0.1:$ctld_port," \
    "slurmd on port $slurmd_port, munged on $dir/munge/socket"
}
node_idle() { [[ $(sinfo -h -n lotto -o %t) == idle ]]; }

# Waits for every job of the cluster to end, two minutes at most (they
# take seconds).
wait_for_jobs() {
  local i
  for ((i = 0; i < 1200; i++)); do
    [[ -z $(jobs_left) ]] && return 0
    sleep 0.1
  done
  fail "the jobs did not end within two minutes: $(jobs_left | tr '\n' ' ')"
}

# Fails with the message of every job that did not end well.
check_jobs() {
  local line bad=0 id state code out name reason
  while IFS= read -r line; do
    [[ $line == JobId=* ]] || continue
    id=$(sed -E 's/^JobId=[0-9]+ (ArrayJobId=([0-9]+) ArrayTaskId=([0-9]+))?.*/\2_\3/' <<<"$line")
    state=$(grep -o 'JobState=[A-Z_]*' <<<"$line" | cut -d= -f2)
    code=$(grep -o ' ExitCode=[0-9:]*' <<<"$line" | cut -d= -f2)
    name=$(grep -o 'JobName=[^ ]*' <<<"$line" | cut -d= -f2)
    [[ $state == COMPLETED && $code == 0:0 ]] && continue
    bad=1
    out=$(grep -o 'StdOut=[^ ]*' <<<"$line" | cut -d= -f2)
    [[ $id == _ ]] && id=$(grep -o '^JobId=[0-9]*' <<<"$line" | cut -d= -f2)
    reason=$(grep -o 'Reason=[^ ]*' <<<"$line" | cut -d= -f2)
    [[ $reason == None ]] && reason='' || reason=", $reason"
    say "job $name ($id) ended $state with exit status ${code%%:*}$reason:"
    [[ -f $out ]] && tail -n 5 "$out" | sed 's/^/    /'
  done < <(scontrol -o show job 2>/dev/null)
  [[ $bad -eq 0 ]] || exit 1
}

start_cluster

# A run made as an array of parts, each told by Slurm which of how many it
# is: a slip of eleven tips and a system of 13 numbers, on which nearly
# every draw counts, so that a draw taken twice or left out at a part's
# edge shows.
cd "$dir/array"
run=(--seed 7 --draws 200000001 --rules current,classic --super 3 --system 2,5,7,11,13,19,23,29,31,37,41,43,47)
for ((i = 0; i < 11; i++)); do
  run+=(--tip "$((4 * i + 1)),$((4 * i + 2)),$((4 * i + 3)),$((4 * i + 4)),$(((4 * i + 4) % 49 + 1)),$(((4 * i + 5) % 49 + 1))")
done
{
  echo '#!/bin/sh'
  echo "exec lotto-sim ${run[*]} --threads 1 --part \"\$SLURM_ARRAY_TASK_ID/\$SLURM_ARRAY_TASK_COUNT\" --json >\"part\$SLURM_ARRAY_TASK_ID.json\""
} >part.sh
begun=$(now)
array=$(env "$mark" PATH="$dir/bin:$PATH" sbatch --parsable --job-name=lotto-part --array=1-8 --time=10 \
  --output=part%a.log part.sh)
say "submitted the array job $array: 8 parts of a run of 200000001 draws, eleven tips and a system"
wait_for_jobs
check_jobs
say "8 parts done in $(since "$begun")"
"$sim" --merge part?.json --json >merged.json
compared=$(same_as_one_process "$sim" merged.json "${run[@]}") || { say "$compared"; exit 1; }
say "$compared"

# docs/parallel-runs.md's example, as written there.
cd "$dir/example"
doc=$here/docs/parallel-runs.md
doc_block "$doc" parts.sbatch >parts.sbatch
doc_block "$doc" merge.sbatch >merge.sbatch
doc_block "$doc" slurm-submit >submit.sh
begun=$(now)
env "$mark" PATH="$dir/bin:$PATH" sh -e submit.sh >submit.out 2>&1 || fail "the example's submission failed: $(cat submit.out)"
say "submitted docs/parallel-runs.md's example: $(paste -sd ' ' submit.out)"
wait_for_jobs
check_jobs
say "the example's parts and merge done in $(since "$begun")"
"$sim" --merge part*.json >report.again
cmp -s report.txt report.again || { say "the example's report.txt is not the merge of its parts:"; diff report.txt report.again; exit 1; }
"$sim" --merge part*.json --json >merged.json
compared=$(same_as_one_process "$sim" merged.json) || { say "the example's $compared"; exit 1; }
say "the example's $compared"
