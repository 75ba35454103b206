#!/usr/bin/env bash
# Usage: scripts/format.sh [--fix]
# Checks that every C++ file is formatted as .clang-format says and names
# those that are not; --fix formats them in place.
set -euo pipefail
cd "$(dirname "$0")/.."
# The source folders, not git's list: a copy without git is checked too.
mapfile -t files < <(find src platform tests bench fuzz web \( -name '*.cpp' -o -name '*.h' \) | sort)
[[ ${#files[@]} -gt 0 ]] || { echo "format: no C++ files found" >&2; exit 1; }
if [[ ${1:-} == --fix ]]; then
  clang-format -i "${files[@]}"
  exit 0
fi
unformatted=()
for f in "${files[@]}"; do
  clang-format --dry-run -Werror "$f" 2>/dev/null || unformatted+=("$f")
done
if [[ ${#unformatted[@]} -gt 0 ]]; then
  echo "Not formatted as .clang-format says (scripts/format.sh --fix formats them):" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
echo "format: ${#files[@]} files formatted as .clang-format says"
