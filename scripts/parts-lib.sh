# shellcheck shell=bash
# What the checks of runs made in parts share (sourced, not run):
# the examples of docs/parallel-runs.md as they are written there, and a
# merged run compared with the same run made in one process.

# The fenced block that follows the line "<!-- tested: NAME -->" in FILE.
doc_block() {
  local text
  text=$(awk -v mark="<!-- tested: $2 -->" '
    $0 == mark { found = 1; next }
    found && !inside && /^```/ { inside = 1; next }
    inside && /^```/ { exit }
    inside { print }' "$1")
  [[ -n $text ]] || { echo "$1 has no block marked \"<!-- tested: $2 -->\"" >&2; return 1; }
  printf '%s\n' "$text"
}

# A run's JSON without the fields that tell how it was made (threads, time,
# engine), one field a line: what it drew.
counts() { sed -E 's/"(threads|seconds|draws_per_second|engine)":("[^"]*"|[^,]*),//g' "$1" | tr ',' '\n'; }

# One field of a run's JSON (a number, a string or an array of numbers).
json_field() { grep -o "\"$2\":\(\"[^\"]*\"\|\[[0-9,]*\]\|[0-9]*\)" "$1" | sed -n 1p | cut -d: -f2- | tr -d '"[]'; }

# Compares MERGED, the JSON of a merged run, with the run that SIM makes in
# one process with the arguments RUN..., or where none are given with those
# MERGED names (one tip, one rule set); says so in one line, or shows the
# difference and fails.
same_as_one_process() {
  local sim=$1 merged=$2 whole
  shift 2
  local run=("$@")
  if [[ ${#run[@]} -eq 0 ]]; then
    run=(--seed "$(json_field "$merged" seed)" --draws "$(json_field "$merged" draws)"
      --rules "$(json_field "$merged" rules)")
    [[ $(json_field "$merged" tip_from) == seed ]] || run+=(--tip "$(json_field "$merged" tip)")
    [[ $(json_field "$merged" super_from) == seed ]] || run+=(--super "$(json_field "$merged" super)")
  fi
  whole=$(mktemp)
  "$sim" "${run[@]}" --json >"$whole"
  if ! diff <(counts "$whole") <(counts "$merged") >"$whole.diff"; then
    echo "the merged parts differ from the run in one process (${run[*]}):"
    cat "$whole.diff"
    rm -f "$whole" "$whole.diff"
    return 1
  fi
  local shown="${run[*]:0:8}"
  [[ ${#run[@]} -le 8 ]] || shown+=" ..."
  echo "merged: $(json_field "$merged" draws) draws, as the run in one process ($shown)"
  rm -f "$whole" "$whole.diff"
}
