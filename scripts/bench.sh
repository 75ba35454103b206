#!/usr/bin/env bash
# Measures the speed and memory goals and prints each figure next to its
# target; exits 1 when a goal is missed. A goal is one function below plus
# its name in `goals` at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j2 --target bench_engine lotto-sim >/dev/null

missed=0
# report GOAL MEASURED TARGET PASSED DETAIL
report() {
  printf '%-44s %10s   target %-8s %-6s %s\n' "$1" "$2" "$3" "$([[ $4 == 1 ]] && echo ok || echo MISSED)" "$5"
  [[ $4 == 1 ]] || missed=1
}
# at_least VALUE MINIMUM: 1 when VALUE >= MINIMUM, else 0
at_least() { awk -v v="$1" -v m="$2" 'BEGIN { print (v >= m) ? 1 : 0 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
millions() { awk -v v="$1" 'BEGIN { printf "%.1f M", v / 1e6 }'; }

# The engine benchmark runs once for every goal that reads it: five
# repetitions of each loop, interleaved, the median counts.
engine_csv=""
engine_figure() { # BENCHMARK COUNTER
  [[ -n $engine_csv ]] || engine_csv=$(build/bench/bench_engine --benchmark_repetitions=5 \
    --benchmark_enable_random_interleaving=true --benchmark_format=csv 2>/dev/null)
  awk -F, -v name="\"drawLoop/$1/min_time:1.000_median\"" -v counter="\"$2\"" '
    NR == 1 { for (i = 1; i <= NF; i++) if ($i == counter) column = i }
    $1 == name { print $column }' <<<"$engine_csv"
}

goal_engine_speed() {
  local fast slow
  fast=$(engine_figure Engine draws/s)
  slow=$(engine_figure StepByStep draws/s)
  report "engine: draws/s vs step-by-step, 1 thread" "$(ratio "$fast" "$slow")x" ">= 2.5x" \
    "$(at_least "$(ratio "$fast" "$slow")" 2.5)" "($(millions "$fast") vs $(millions "$slow") draws/s)"
}

goal_engine_memory() {
  local per_draw
  per_draw=$(engine_figure Engine allocs/draw)
  report "engine: allocations per draw" "$per_draw" "0" "$(awk -v v="$per_draw" 'BEGIN { print (v == 0) ? 1 : 0 }')" \
    "(counted by a global operator new)"
}

goal_threads() {
  local draws=150000000 one=0 two=0 rate
  # Best of three rounds each, so that a passing load on the machine counts less.
  for _ in 1 2 3; do
    rate=$(build/src/lotto-sim --seed 1 --draws $draws --threads 1 --json | sed -E 's/.*"draws_per_second":([0-9.]+).*/\1/')
    one=$(awk -v a="$one" -v b="$rate" 'BEGIN { print (b > a) ? b : a }')
    rate=$(build/src/lotto-sim --seed 1 --draws $((2 * draws)) --threads 2 --json | sed -E 's/.*"draws_per_second":([0-9.]+).*/\1/')
    two=$(awk -v a="$two" -v b="$rate" 'BEGIN { print (b > a) ? b : a }')
  done
  report "threads: lotto-sim draws/s, 2 vs 1 thread" "$(ratio "$two" "$one")x" ">= 1.8x" \
    "$(at_least "$(ratio "$two" "$one")" 1.8)" "($(millions "$two") vs $(millions "$one") draws/s, $(nproc) cores)"
}

goals=(
  goal_engine_speed
  goal_engine_memory
  goal_threads
)

printf '%-44s %10s\n' "goal" "measured"
for goal in "${goals[@]}"; do
  "$goal"
done
exit $missed
