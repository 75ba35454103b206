#!/usr/bin/env bash
# Usage: scripts/bench.sh [GOAL...]
# Measures the speed and memory goals and prints each figure next to its
# target; exits 1 when a goal is missed. A goal is one function below plus
# its name in `goals` at the end; naming some runs only those.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j2 --target bench_engine lotto-sim window_goals lotto_driven >/dev/null

# The window's figures come from the program on a real X server, as a desktop has it.
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
on_x() { tests/on-xvfb.sh 1280x1024 env QT_QPA_PLATFORM=xcb "$@"; }

missed=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# report GOAL MEASURED TARGET PASSED DETAIL
report() {
  printf '%-44s %10s   target %-8s %-6s %s\n' "$1" "$2" "$3" "$([[ $4 == 1 ]] && echo ok || echo MISSED)" "$5"
  [[ $4 == 1 ]] || missed=1
}
# at_least VALUE MINIMUM: 1 when VALUE >= MINIMUM, else 0
at_least() { awk -v v="$1" -v m="$2" 'BEGIN { print (v >= m) ? 1 : 0 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
raw_ratio() { awk -v a="$1" -v b="$2" 'BEGIN { print a / b }'; } # for verdicts: 0.947 is not 0.95
millions() { awk -v v="$1" 'BEGIN { printf "%.1f M", v / 1e6 }'; }

# The engine benchmark runs once for every goal that reads it: five
# repetitions of each loop, interleaved, the median counts.
engine_csv=""
need_engine_csv() { # outside $(...), so that the run is kept
  [[ -n $engine_csv ]] || engine_csv=$(build/bench/bench_engine --benchmark_repetitions=5 \
    --benchmark_enable_random_interleaving=true --benchmark_format=csv 2>/dev/null)
}
engine_figure() { # BENCHMARK COUNTER, e.g. pathCalls/avx512 draws/s; empty when the path was skipped
  awk -F, -v name="\"$1/min_time:1.000_median\"" -v counter="\"$2\"" '
    NR == 1 { for (i = 1; i <= NF; i++) if ($i == counter) column = i }
    $1 == name { print $column }' <<<"$engine_csv"
}
# info NAME MEASURED DETAIL: a figure without a goal of its own
info() { printf '%-44s %10s   %-24s %s\n' "$1" "$2" "" "$3"; }

# The plain loop of the game's algorithm, one value at a time, built by each
# compiler with -O2 -march=native; five rounds, taking turns, the median counts.
plain_gcc="" plain_clang=""
need_plain_figures() {
  [[ -z $plain_gcc ]] || return 0
  g++ -O2 -march=native -o build/bench/plain-gcc bench/plain_loop.cpp
  clang++ -O2 -march=native -o build/bench/plain-clang bench/plain_loop.cpp
  local gcc=() clang=() _
  for _ in 1 2 3 4 5; do
    gcc+=("$(build/bench/plain-gcc 50000000 | awk '{ print $1 }')")
    clang+=("$(build/bench/plain-clang 50000000 | awk '{ print $1 }')")
  done
  plain_gcc=$(printf '%s\n' "${gcc[@]}" | sort -g | sed -n 3p)
  plain_clang=$(printf '%s\n' "${clang[@]}" | sort -g | sed -n 3p)
}
plain_best() { awk -v a="$plain_gcc" -v b="$plain_clang" 'BEGIN { print (a > b) ? a : b }'; }

# path_rates PATH: sets calls and stream, the path's draws/s in the worker's
# calls and in long streams (empty when the path was skipped)
path_rates() {
  calls=$(engine_figure "pathCalls/$1" draws/s)
  stream=$(engine_figure "longStreams/$1" draws/s)
}

goal_engine_paths() {
  local path calls stream
  need_engine_csv
  need_plain_figures
  for path in avx512-zen5 avx512 avx2 portable; do
    path_rates "$path"
    if [[ -z $calls ]]; then
      info "engine: $path path" "skipped" "(this processor lacks it)"
    else
      info "engine: $path path, draws/s" "$(millions "$stream")" "(in the worker's calls of 20000: $(millions "$calls"))"
    fi
  done
  info "engine: the old loop, draws/s" "$(millions "$(engine_figure todaysCalls draws/s)")" "(the worker's calls)"
  info "plain loop, draws/s: g++ / clang++" "$(millions "$plain_gcc")" "/ $(millions "$plain_clang") (-O2 -march=native)"
}

# ratio_goal NAME PATH MINIMUM: the path's long streams against the faster plain loop
ratio_goal() {
  local rate
  need_engine_csv
  need_plain_figures
  rate=$(engine_figure "longStreams/$2" draws/s)
  if [[ -z $rate ]]; then
    info "$1" "skipped" "(this processor lacks the path)"
    return
  fi
  report "$1" "$(ratio "$rate" "$(plain_best)")x" ">= $3x" "$(at_least "$(raw_ratio "$rate" "$(plain_best)")" "$3")" \
    "($(millions "$rate") vs $(millions "$(plain_best)") draws/s; g++ $(ratio "$rate" "$plain_gcc")x, clang++ $(ratio "$rate" "$plain_clang")x)"
}
# The AVX-512 path this processor takes: its tuning for Zen 5 there, with a
# goal of its own, and the other elsewhere.
goal_avx512_speed() {
  if [[ $(build/src/lotto-sim --draws 1 --threads 1 --json | grep -o '"engine":"[^"]*"') == '"engine":"avx512-zen5"' ]]; then
    ratio_goal "engine: avx512-zen5 path vs plain loop" avx512-zen5 18
  else
    ratio_goal "engine: avx512 path vs plain loop" avx512 13
  fi
}
goal_avx2_speed() { ratio_goal "engine: avx2 path vs plain loop" avx2 5; }

# The worker's calls of 20000 draws against the long streams, on each path:
# what a block costs to serve in short calls.
goal_calls_vs_streams() {
  local path calls stream
  need_engine_csv
  for path in avx512-zen5 avx512 avx2 portable; do
    path_rates "$path"
    if [[ -z $calls ]]; then
      info "engine: $path calls vs long streams" "skipped" "(this processor lacks the path)"
      continue
    fi
    report "engine: $path calls vs long streams" "$(ratio "$calls" "$stream")" ">= 0.95" \
      "$(at_least "$(raw_ratio "$calls" "$stream")" 0.95)" "($(millions "$calls") vs $(millions "$stream") draws/s)"
  done
}

goal_portable_speed() {
  local portable today
  need_engine_csv
  portable=$(engine_figure pathCalls/portable draws/s)
  today=$(engine_figure todaysCalls draws/s)
  report "engine: portable path vs the old loop" "$(ratio "$portable" "$today")x" ">= 1.0x" \
    "$(at_least "$(raw_ratio "$portable" "$today")" 1.0)" "($(millions "$portable") vs $(millions "$today") draws/s, the worker's calls)"
}

goal_engine_memory() {
  local per_draw worst=0 b
  need_engine_csv
  for b in {pathCalls,longStreams}/{avx512-zen5,avx512,avx2,portable}; do
    per_draw=$(engine_figure "$b" allocs/draw)
    [[ -n $per_draw ]] && worst=$(awk -v a="$worst" -v b="$per_draw" 'BEGIN { print (b > a) ? b : a }')
  done
  report "engine: allocations per draw" "$worst" "0" "$(awk -v v="$worst" 'BEGIN { print (v == 0) ? 1 : 0 }')" \
    "(every path, counted by a global operator new)"
}

now() { date +%s%N; }
best() { awk -v a="$1" -v b="$2" 'BEGIN { print (b > a) ? b : a }'; }
json_field() { grep -o "\"$1\":[0-9.]*" | cut -d: -f2; } # NAME, from the JSON on stdin

# One stream on T threads (T the cores) against T lotto-sim processes of one
# thread each drawing as many draws in all, started together: splitting one
# stream should cost next to nothing. Both are timed alike, from the start
# until the last one is done, because one process that ends early leaves
# the others its core.
goal_threads() {
  local cores draws=500000000 threads=0 processes=0 start i
  cores=$(nproc)
  rate_since() { awk -v d="$((cores * draws))" -v t0="$1" -v t1="$(now)" 'BEGIN { print d / ((t1 - t0) / 1e9) }'; }
  for _ in 1 2 3; do
    start=$(now)
    build/src/lotto-sim --seed 1 --draws $((cores * draws)) --threads "$cores" --json >/dev/null
    threads=$(best "$threads" "$(rate_since "$start")")
    start=$(now)
    for ((i = 1; i <= cores; i++)); do
      build/src/lotto-sim --seed "$i" --draws $draws --threads 1 --json >/dev/null &
    done
    wait
    processes=$(best "$processes" "$(rate_since "$start")")
  done
  report "threads: one stream on $cores threads vs $cores processes" "$(ratio "$threads" "$processes")" ">= 0.95" \
    "$(at_least "$(raw_ratio "$threads" "$processes")" 0.95)" "($(millions "$threads") vs $(millions "$processes") draws/s, start to last end)"
}

# A run of T parts side by side (T the cores), each on one thread, against
# the same run in one process on T threads; then the merge of 64 parts of a
# run of 10^10 draws against the time of that run made side by side. Timed
# from the start until the last part is done, best of three, taking turns.
parts_side_by_side() { # FOLDER DRAWS PARTS SEED: makes the parts' files in FOLDER
  local i
  for ((i = 1; i <= $3; i++)); do
    echo "$i"
  done | xargs -P "$(nproc)" -I{} sh -c "build/src/lotto-sim --seed $4 --draws $2 --threads 1 --part {}/$3 --json >$1/part{}.json"
}
goal_parts_side_by_side() {
  local cores draws parts=0 whole=0 start
  cores=$(nproc)
  draws=$((cores * 500000000))
  rate_since() { awk -v d="$draws" -v t0="$1" -v t1="$(now)" 'BEGIN { print d / ((t1 - t0) / 1e9) }'; }
  mkdir -p "$tmp/side"
  for _ in 1 2 3; do
    start=$(now)
    parts_side_by_side "$tmp/side" "$draws" "$cores" 2
    parts=$(best "$parts" "$(rate_since "$start")")
    start=$(now)
    build/src/lotto-sim --seed 2 --draws "$draws" --threads "$cores" --json >/dev/null
    whole=$(best "$whole" "$(rate_since "$start")")
  done
  report "parts: $cores parts side by side vs one process" "$(ratio "$parts" "$whole")" ">= 0.95" \
    "$(at_least "$(raw_ratio "$parts" "$whole")" 0.95)" "($(millions "$parts") vs $(millions "$whole") draws/s on $cores threads)"
}
goal_merge_of_64_parts() {
  local draws=10000000000 run=1e18 merge=1e18 start
  elapsed_since() { awk -v t0="$1" -v t1="$(now)" 'BEGIN { print (t1 - t0) / 1e9 }'; }
  least() { awk -v a="$1" -v b="$2" 'BEGIN { print (b < a) ? b : a }'; }
  mkdir -p "$tmp/merge"
  for _ in 1 2 3; do
    start=$(now)
    parts_side_by_side "$tmp/merge" "$draws" 64 3
    run=$(least "$run" "$(elapsed_since "$start")")
    start=$(now)
    build/src/lotto-sim --merge "$tmp"/merge/part*.json --json >/dev/null
    merge=$(least "$merge" "$(elapsed_since "$start")")
  done
  report "parts: merge of 64 parts vs the run" "$(awk -v m="$merge" -v r="$run" 'BEGIN { printf "%.2f%%", 100 * m / r }')" \
    "<= 1%" "$(awk -v m="$merge" -v r="$run" 'BEGIN { print (m <= 0.01 * r) ? 1 : 0 }')" \
    "($(awk -v m="$merge" 'BEGIN { printf "%.0f ms", 1000 * m }') vs $(awk -v r="$run" 'BEGIN { printf "%.2f s", r }'), 10^10 draws side by side on $(nproc) threads)"
}

# The most threads a run may ask for, 256, against as many as processors,
# the run's own rate, best of three each, taking turns: threads beyond the
# processors wait their turn to draw, and must cost next to nothing.
goal_many_threads() {
  local cores many=0 fit=0
  cores=$(nproc)
  rate() { build/src/lotto-sim --seed 1 --draws 10000000000 --threads "$1" --json | json_field draws_per_second; }
  for _ in 1 2 3; do
    many=$(best "$many" "$(rate 256)")
    fit=$(best "$fit" "$(rate "$cores")")
  done
  report "threads: --threads 256 vs $cores threads" "$(ratio "$many" "$fit")" ">= 0.9" \
    "$(at_least "$(raw_ratio "$many" "$fit")" 0.9)" "($(millions "$many") vs $(millions "$fit") draws/s)"
}

# --until 1 on 2 threads against 1 thread, in draws per second over the
# same eight runs (each about 160 million draws long on average), each run
# the fastest of three, taking turns: on a shared host two busy cores are
# each a few per cent slower than one alone, and a noisy neighbour must not
# decide the figure.
goal_until_threads() {
  local seed t out draws seconds
  declare -A made=([1]=0 [2]=0) took=([1]=0 [2]=0) fastest=()
  for seed in 1 2 3 4 5 6 7 8; do
    for _ in 1 2 3; do
      for t in 1 2; do
        out=$(build/src/lotto-sim --seed "$seed" --until 1 --tip 1,2,3,4,5,6 --super 7 --threads "$t" --json)
        draws=$(json_field draws <<<"$out" | head -1)
        seconds=$(json_field seconds <<<"$out")
        fastest[$t]=$(awk -v a="${fastest[$t]:-1e9}" -v b="$seconds" 'BEGIN { print (b < a) ? b : a }')
      done
    done
    for t in 1 2; do
      made[$t]=$((made[$t] + draws))
      took[$t]=$(awk -v a="${took[$t]}" -v b="${fastest[$t]}" 'BEGIN { print a + b }')
      fastest[$t]=1e9
    done
  done
  local one two
  one=$(awk -v d="${made[1]}" -v s="${took[1]}" 'BEGIN { print d / s }')
  two=$(awk -v d="${made[2]}" -v s="${took[2]}" 'BEGIN { print d / s }')
  report "until: --until 1 on 2 threads vs 1 thread" "$(ratio "$two" "$one")x" ">= 1.8x" \
    "$(at_least "$(raw_ratio "$two" "$one")" 1.8)" "($(millions "$two") vs $(millions "$one") draws/s, 8 runs of $((made[1] / 8)) draws on average)"
}

# A run with its chart and its progress line on a terminal against the same
# run without either, one thread, best of three each, taking turns.
goal_chart_cost() {
  local draws=1000000000 with=0 without=0 start
  rate_since() { awk -v d="$draws" -v t0="$1" -v t1="$(now)" 'BEGIN { print d / ((t1 - t0) / 1e9) }'; }
  for _ in 1 2 3; do
    start=$(now)
    script -qec "build/src/lotto-sim --seed 1 --draws $draws --threads 1 --plot $tmp/chart.svg" /dev/null >/dev/null
    with=$(best "$with" "$(rate_since "$start")")
    start=$(now)
    build/src/lotto-sim --seed 1 --draws $draws --threads 1 >/dev/null 2>&1
    without=$(best "$without" "$(rate_since "$start")")
  done
  report "chart: with --plot and progress vs without" "$(ratio "$with" "$without")" ">= 0.98" \
    "$(at_least "$(raw_ratio "$with" "$without")" 0.98)" "($(millions "$with") vs $(millions "$without") draws/s, one thread)"
}

# A run with its money chart against the same run without it, one thread,
# best of three each, taking turns: the chart's samples, its exact law of a
# draw's win and the simulated band.
goal_money_chart_cost() {
  local draws=1000000000 with=0 without=0 start
  rate_since() { awk -v d="$draws" -v t0="$1" -v t1="$(now)" 'BEGIN { print d / ((t1 - t0) / 1e9) }'; }
  for _ in 1 2 3; do
    start=$(now)
    build/src/lotto-sim --seed 1 --draws $draws --threads 1 --plot-money "$tmp/money.svg" >/dev/null
    with=$(best "$with" "$(rate_since "$start")")
    start=$(now)
    build/src/lotto-sim --seed 1 --draws $draws --threads 1 >/dev/null
    without=$(best "$without" "$(rate_since "$start")")
  done
  report "money chart: with --plot-money vs without" "$(ratio "$with" "$without")" ">= 0.98" \
    "$(at_least "$(raw_ratio "$with" "$without")" 0.98)" "($(millions "$with") vs $(millions "$without") draws/s, one thread)"
}

# A slip against one tip under the classic rules, one thread, the rate
# lotto-sim reports, best of three each, taking turns: the stream counts a
# system's draws once, as a tip's, and one count serves every rule set.
slip_rate() { # ARGS...: draws per second
  build/src/lotto-sim --seed 3 --draws 200000000 --threads 1 --super 5 --json "$@" | json_field draws_per_second | head -1
}
one_tip=(--tip 1,3,8,17,22,49)
slip_vs_tip() { # NAME TARGET ARGS...
  local name=$1 target=$2 slip=0 tip=0
  shift 2
  for _ in 1 2 3; do
    slip=$(best "$slip" "$(slip_rate "$@")")
    tip=$(best "$tip" "$(slip_rate "${one_tip[@]}")")
  done
  report "$name" "$(ratio "$slip" "$tip")" ">= $target" "$(at_least "$(raw_ratio "$slip" "$tip")" "$target")" \
    "($(millions "$slip") vs $(millions "$tip") draws/s, one thread)"
}
goal_system_rate() { slip_vs_tip "slip: Vollsystem 13 vs one tip" 0.5 --system 1,3,8,17,22,29,31,40,44,49,2,5,7; }
goal_twelve_tips() {
  local tips=() i
  for ((i = 0; i < 12; i++)); do
    tips+=(--tip "$((4 * i + 1)),$((4 * i + 2)),$((4 * i + 3)),$((4 * i + 4)),$(((4 * i + 4) % 49 + 1)),$(((4 * i + 5) % 49 + 1))")
  done
  slip_vs_tip "slip: twelve tips vs one tip" 0.5 "${tips[@]}"
}
goal_rule_sets() {
  local all=0 classic=0 current=0
  for _ in 1 2 3; do
    all=$(best "$all" "$(slip_rate "${one_tip[@]}" --rules classic,2013,current)")
    classic=$(best "$classic" "$(slip_rate "${one_tip[@]}")")
    current=$(best "$current" "$(slip_rate "${one_tip[@]}" --rules current)")
  done
  report "slip: classic,2013,current vs classic alone" "$(ratio "$all" "$classic")" ">= 0.9" \
    "$(at_least "$(raw_ratio "$all" "$classic")" 0.9)" "($(millions "$all") vs $(millions "$classic") draws/s, one thread)"
  info "slip: classic,2013,current vs current alone" "$(ratio "$all" "$current")" \
    "($(millions "$all") vs $(millions "$current") draws/s; the current rules count what all three need)"
}

# A slip with both side lotteries, Spiel 77 and Super 6, against the same
# slip without them, on one thread and on every core, the rate lotto-sim
# reports (its time includes the side lotteries' counting), five runs
# each, taking turns, the median counts: both must keep 0.9 of the rate.
side_rate() { # THREADS DRAWS ARGS...: draws per second
  local threads=$1 draws=$2
  shift 2
  build/src/lotto-sim --seed 3 --draws "$draws" --threads "$threads" --super 5 --json "${one_tip[@]}" "$@" |
    json_field draws_per_second | head -1
}
median() { printf '%s\n' "$@" | sort -g | sed -n "$(( ($# + 1) / 2 ))p"; }
goal_side_lotteries() {
  local threads draws with without i rates_with rates_without
  for threads in 1 "$(nproc)"; do
    draws=$((1000000000 * threads))
    rates_with=() rates_without=()
    for i in 1 2 3 4 5; do
      rates_with+=("$(side_rate "$threads" "$draws" --spiel77 --super6)")
      rates_without+=("$(side_rate "$threads" "$draws")")
    done
    with=$(median "${rates_with[@]}")
    without=$(median "${rates_without[@]}")
    report "side lotteries: both vs none, $threads thread(s)" "$(ratio "$with" "$without")" ">= 0.9" \
      "$(at_least "$(raw_ratio "$with" "$without")" 0.9)" "($(millions "$with") vs $(millions "$without") draws/s)"
  done
}

# The window program's figures, measured once for the goals that read them.
window_figures=""
need_window_figures() { [[ -n $window_figures ]] || window_figures=$(on_x build/bench/window_goals 3); }
window_figure() { # NAME
  tr ' ' '\n' <<<"$window_figures" | sed -n "s/^$1=//p"
}

goal_window_rate() {
  local engine window
  need_window_figures
  engine=$(window_figure engine)
  window=$(window_figure window)
  report "window: draws/s with the window vs engine" "$(ratio "$window" "$engine")" ">= 0.8" \
    "$(at_least "$(raw_ratio "$window" "$engine")" 0.8)" \
    "($(millions "$window") vs $(millions "$engine") draws/s; UI thread busy $(window_figure ui_cpu_pct)% while running)"
}

goal_nothing_spins_stopped() {
  local pct
  need_window_figures
  pct=$(window_figure stopped_cpu_pct)
  report "stopped: the program's processor use" "${pct}%" "< 1%" \
    "$(awk -v v="$pct" 'BEGIN { print (v < 1) ? 1 : 0 }')" "(one second stopped, the window shown)"
}

goal_stop_latency() {
  local p99
  need_window_figures
  p99=$(window_figure stop_p99_us)
  report "stop: click to worker at rest, p99" "${p99} us" "< 1000 us" \
    "$(awk -v v="$p99" 'BEGIN { print (v < 1000) ? 1 : 0 }')" "(max $(window_figure stop_max_us) us of 1000 stops)"
}

goal_close() {
  local state worst=0 ms
  # From the moment the program closes its window until its process is gone.
  for state in idle running stopped refresh pause; do
    for _ in 1 2 3 4 5; do
      ms=$(on_x bash -c 'build/tests/lotto_driven '"$state"' | { read -r _; start=$(date +%s%N); cat >/dev/null; echo $(( ($(date +%s%N) - start) / 1000000 )); }')
      (( ms > worst )) && worst=$ms
    done
  done
  report "close: window closed to process gone, worst" "${worst} ms" "< 200 ms" \
    "$(awk -v v="$worst" 'BEGIN { print (v < 200) ? 1 : 0 }')" "(5 closes in each of 5 states)"
}

goal_window_memory() {
  local kib
  need_window_figures
  kib=$(window_figure peak_rss_kib)
  report "memory: window program's peak resident set" "$((kib / 1024)) MiB" "< 80 MiB" \
    "$(awk -v v="$kib" 'BEGIN { print (v < 80 * 1024) ? 1 : 0 }')" "(while drawing with the window shown)"
}

# The web page in headless Chromium (bench/web_bench.mjs): one walker
# against the native portable path on one thread, counting alike (every rule
# set, as the page does), and a walker on every core against one walker
# times the cores; how soon a Stop is obeyed. The native runs come before
# and after the page's, the medians count; the native portable path on
# every core beside them (one stream on every core, and a process on each
# core side by side, the sum of their rates) shows what the machine itself
# gives on all cores meanwhile.
web_json="" web_native="" web_native_all="" web_native_processes=""
need_web_figures() {
  [[ -z $web_json ]] || return 0
  scripts/web.sh build >/dev/null
  local native=() native_all=() processes=() _
  portable() { # THREADS DRAWS [SEED]
    LOTTO_ENGINE=portable build/src/lotto-sim --threads "$1" --rules classic,2013,current --seed "${3:-4711}" \
      --tip 1,3,8,17,22,49 --super 5 --draws "$2" --json | grep -o '"draws_per_second":[0-9.]*' | head -1 | cut -d: -f2
  }
  side_by_side() {
    local i
    for ((i = 1; i <= $(nproc); i++)); do portable 1 300000000 "$i" >"$tmp/process$i" & done
    wait
    cat "$tmp"/process* | awk '{ sum += $1 } END { print sum }'
  }
  native+=("$(portable 1 300000000)" "$(portable 1 300000000)")
  native_all+=("$(portable "$(nproc)" 3000000000)")
  processes+=("$(side_by_side)")
  web_json=$(node bench/web_bench.mjs build-web/web/site 3)
  native+=("$(portable 1 300000000)")
  native_all+=("$(portable "$(nproc)" 3000000000)" "$(portable "$(nproc)" 3000000000)")
  processes+=("$(side_by_side)" "$(side_by_side)")
  web_native=$(printf '%s\n' "${native[@]}" | sort -g | sed -n 2p)
  web_native_all=$(printf '%s\n' "${native_all[@]}" | sort -g | sed -n 2p)
  web_native_processes=$(printf '%s\n' "${processes[@]}" | sort -g | sed -n 2p)
}
web_median() { # FIELD [KIND]: the median of the JSON's list FIELD (or FIELD.KIND)
  node -e 'const j = JSON.parse(process.argv[1]); const v = (process.argv[3] ? j[process.argv[2]][process.argv[3]] : j[process.argv[2]]).sort((a, b) => a - b); console.log(v[v.length >> 1])' \
    "$web_json" "$1" "${2:-}"
}
web_field() { node -e 'console.log(JSON.parse(process.argv[1])[process.argv[2]])' "$web_json" "$1"; }
percent() { awk -v v="$1" 'BEGIN { printf "%.0f %%", v * 100 }'; }

goal_web_one_worker() {
  need_web_figures
  local one
  one=$(web_median one)
  report "web: one walker vs native portable path" "$(ratio "$one" "$web_native")" ">= 0.80" \
    "$(at_least "$(raw_ratio "$one" "$web_native")" 0.8)" "($(millions "$one") against $(millions "$web_native") draws/s)"
  info "web: one walker without WebAssembly SIMD" "$(ratio "$(web_median portable)" "$web_native")" \
    "($(millions "$(web_median portable)") draws/s, ?engine=portable: the module for browsers without it)"
}

goal_web_all_workers() {
  need_web_figures
  local one all cores
  one=$(web_median one) all=$(web_median all) cores=$(web_field cores)
  report "web: $cores walkers vs one times $cores" "$(ratio "$all" "$(awk -v a="$one" -v c="$cores" 'BEGIN { print a * c }')")" \
    ">= 0.80" "$(at_least "$(raw_ratio "$all" "$(awk -v a="$one" -v c="$cores" 'BEGIN { print a * c }')")" 0.8)" \
    "($(millions "$all") draws/s; longest task of the page's thread $(web_field longestTaskMs) ms)"
  # Where the time goes: the machine's own scaling, a walker's rate while
  # it walks and the share of the run it walks, the joiner's share.
  info "native portable: $cores processes vs one times $cores" \
    "$(ratio "$web_native_processes" "$(awk -v a="$web_native" -v c="$cores" 'BEGIN { print a * c }')")" \
    "($(millions "$web_native_processes") draws/s side by side: what the machine gives meanwhile)"
  info "native portable: $cores threads vs one times $cores" \
    "$(ratio "$web_native_all" "$(awk -v a="$web_native" -v c="$cores" 'BEGIN { print a * c }')")" \
    "($(millions "$web_native_all") draws/s, one stream)"
  info "web: $cores walkers vs native portable, $cores threads" "$(ratio "$all" "$web_native_all")" ""
  info "web: a walker walking, alone / one of $cores" \
    "$(millions "$(web_median walking one)") / $(millions "$(web_median walking all)")" "draws/s while it walks"
  info "web: share of the run a walker walks, alone / one of $cores" \
    "$(percent "$(web_median busy one)") / $(percent "$(web_median busy all)")" ""
  info "web: the joiner's share on the walks, 1 / $cores walkers" \
    "$(percent "$(web_median joinerBusy one)") / $(percent "$(web_median joinerBusy all)")" ""
  # What the page costs a draw, whatever the machine's load: the draws a
  # CPU second of all Chromium's processes with every walker, against a
  # walker's rate while it walks alone (1.00: the joiner, the page and the
  # browser cost nothing, and a walker draws as fast beside the others),
  # and the cores' worth of CPU time the browser had.
  info "web: draws per CPU second, $cores walkers / a walker alone" \
    "$(ratio "$(web_median perCpuSecond all)" "$(web_median walking one)")" \
    "($(millions "$(web_median perCpuSecond all)") draws per CPU second of the browser)"
  info "web: cores' worth of CPU the browser had, 1 / $cores walkers" \
    "$(awk -v a="$(web_median coresHad one)" -v b="$(web_median coresHad all)" 'BEGIN { printf "%.1f / %.1f", a, b }')" \
    "(of $(nproc); the rest went to the machine's other work)"
}

goal_web_stop() {
  need_web_figures
  local worst
  worst=$(node -e 'console.log(Math.max(...JSON.parse(process.argv[1]).stopMs).toFixed(1))' "$web_json")
  report "web: Stop obeyed after (worst of 5)" "$worst ms" "<= 100 ms" "$(awk -v v="$worst" 'BEGIN { print (v <= 100) ? 1 : 0 }')" \
    "(from the press to the stream standing still, every walker drawing)"
}

goals=(
  goal_engine_paths
  goal_avx512_speed
  goal_avx2_speed
  goal_portable_speed
  goal_calls_vs_streams
  goal_engine_memory
  goal_threads
  goal_parts_side_by_side
  goal_merge_of_64_parts
  goal_many_threads
  goal_until_threads
  goal_chart_cost
  goal_money_chart_cost
  goal_system_rate
  goal_twelve_tips
  goal_rule_sets
  goal_side_lotteries
  goal_window_rate
  goal_nothing_spins_stopped
  goal_stop_latency
  goal_close
  goal_window_memory
  goal_web_one_worker
  goal_web_all_workers
  goal_web_stop
)

[[ $# -gt 0 ]] && goals=("$@")
printf '%-44s %10s\n' "goal" "measured"
for goal in "${goals[@]}"; do
  "$goal"
done
exit $missed
