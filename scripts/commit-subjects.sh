#!/usr/bin/env bash
# Usage: scripts/commit-subjects.sh [BASE]
# Checks that the commits not yet on BASE have subjects of at most 72
# characters, so that `git log --oneline` stays readable; the reasons and
# figures go into the body. BASE is LOTTO_COMMIT_BASE, else main, else
# origin/main. History already on BASE is never checked, so a clone of the
# main line checks nothing, and a branch checks its own commits before they
# are merged. Outside a git checkout, or without BASE, it says so and passes.
set -euo pipefail
cd "$(dirname "$0")/.."
most=72
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "commit subjects: not a git checkout, nothing to check"
  exit 0
fi
base=${1:-${LOTTO_COMMIT_BASE:-}}
if [[ -z $base ]]; then
  for candidate in main origin/main; do
    if git rev-parse --verify --quiet "$candidate^{commit}" >/dev/null; then
      base=$candidate
      break
    fi
  done
fi
if [[ -z $base ]] || ! git rev-parse --verify --quiet "$base^{commit}" >/dev/null; then
  echo "commit subjects: no base ${base:-(main or origin/main)} to check against, nothing to check"
  exit 0
fi
# Characters, not bytes: a subject may hold an umlaut or a euro sign.
long=$(git log --no-merges --format='%h %s' "$base..HEAD" | perl -CSD -ne 'chomp; ($h, $s) = split / /, $_, 2;
  printf "  %s (%d characters): %s\n", $h, length $s, $s if length $s > '"$most")
count=$(git rev-list --no-merges --count "$base..HEAD")
if [[ -n $long ]]; then
  echo "commit subjects: longer than $most characters, on commits not yet on $base (reword them; the reasons go into the body):" >&2
  echo "$long" >&2
  exit 1
fi
echo "commit subjects: $count commits not yet on $base, each subject at most $most characters"
