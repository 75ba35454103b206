#!/usr/bin/env bash
# Usage: tests/commit_subjects.sh COMMIT_SUBJECTS_SCRIPT
# scripts/commit-subjects.sh in a scratch repository: a branch's subject of
# 72 characters passes (counted in characters, not bytes), one of 73 fails
# and is named, the history already on main is not checked, and outside a
# git checkout nothing is.
set -uo pipefail
script=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
problem() { echo "$*" >&2; failures=$((failures + 1)); }
repo=$scratch/repo plain=$scratch/plain
mkdir -p "$repo/scripts" "$plain/scripts"
cp "$script" "$repo/scripts/commit-subjects.sh"
cp "$script" "$plain/scripts/commit-subjects.sh"
in_repo() { git -C "$repo" -c user.name=test -c user.email=test@example.org "$@"; }
commit() { in_repo commit -q --allow-empty -m "$1"; }
subject() { printf "%$1s" '' | tr ' ' x; } # N characters
check() { "$repo/scripts/commit-subjects.sh" "$@" 2>&1; }

in_repo init -q -b main
commit "$(subject 100)" # history on main
in_repo checkout -q -b topic
commit "$(subject 70)€é" # 72 characters in 75 bytes
out=$(check) || problem "a subject of 72 characters is refused: $out"
commit "$(subject 73)"
long=$(in_repo rev-parse --short HEAD)
out=$(check) && problem "a subject of 73 characters passes: $out"
grep -q "$long (73 characters)" <<<"$out" || problem "the long subject is not named: $out"
out=$(LOTTO_COMMIT_BASE=topic check) || problem "the commits on the base are checked: $out"
out=$("$plain/scripts/commit-subjects.sh" 2>&1) || problem "outside a git checkout it fails: $out"

[[ $failures -eq 0 ]] || exit 1
echo "commit subjects: 72 characters pass, 73 fail and are named, the base's history is left alone"
