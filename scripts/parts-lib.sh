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
json_field() { grep -o "\"$2\":\(\"[^\"]*\"\|\[[0-9,]*\]\|[0-9]*\)" "$1" | head -1 | cut -d: -f2- | tr -d '"[]'; }

# Compares MERGED, the JSON of a merge of one tip under one rule set, with
# the run made by SIM in one process from the settings MERGED names; says
# so in one line, or shows the difference and fails.
same_as_one_process() {
  local sim=$1 merged=$2 whole
  whole=$(mktemp)
  local run=(--seed "$(json_field "$merged" seed)" --draws "$(json_field "$merged" draws)"
    --rules "$(json_field "$merged" rules)")
  [[ $(json_field "$merged" tip_from) == seed ]] || run+=(--tip "$(json_field "$merged" tip)")
  [[ $(json_field "$merged" super_from) == seed ]] || run+=(--super "$(json_field "$merged" super)")
  "$sim" "${run[@]}" --json >"$whole"
  if ! diff <(counts "$whole") <(counts "$merged") >"$whole.diff"; then
    echo "the merged parts differ from the run in one process (${run[*]}):"
    cat "$whole.diff"
    rm -f "$whole" "$whole.diff"
    return 1
  fi
  echo "merged: $(json_field "$merged" draws) draws, as the run in one process (${run[*]})"
  rm -f "$whole" "$whole.diff"
}
