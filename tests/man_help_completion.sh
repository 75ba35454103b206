#!/usr/bin/env bash
# Usage: tests/man_help_completion.sh LOTTO_SIM MAN_FOLDER COMPLETION
# lotto-sim's three descriptions of its command line do not drift apart: the
# options that --help names, those of the manual page's OPTIONS and those the
# bash completion offers are the same; the completion offers the rule sets
# that --rules takes, each once in a list, and after --until the classes of
# the rule set given. Both manual pages render without a warning (as lintian
# renders them) and lotto-sim's names its environment and exit codes.
set -uo pipefail
sim=$1 man=$2 completion=$3
failures=0
problem() { echo "$*" >&2; failures=$((failures + 1)); }
same() { # what, expected, actual
  [[ $2 == "$3" ]] || problem "$1 differ:
$(diff <(tr ' ' '\n' <<<"$2") <(tr ' ' '\n' <<<"$3") || true)"
}
words() { tr -s ' \n' '\n\n' | sed '/^$/d' | sort -u | tr '\n' ' '; }

for page in "$man"/lotto.1 "$man"/lotto-sim.1; do
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  [[ -z $warnings ]] || problem "$page renders with warnings: $warnings"
done
rendered=$(LC_ALL=C.UTF-8 MANWIDTH=200 MANPAGER=cat man -l "$man/lotto-sim.1" | col -bx)
section() { awk -v name="$1" '/^[A-Z]/ {inside = ($0 == name); next} inside' <<<"$rendered"; }
# Read whole before grep -q looks: grep leaving a pipe early made pipefail
# fail the check on a loaded machine.
options=$(section OPTIONS) environment=$(section ENVIRONMENT) exits=$(section 'EXIT STATUS')

help=$(LC_ALL=C "$sim" --help | grep -oE '^  --[a-z-]+' | words)
manual=$(grep -oE '^ {7}--[a-z-]+' <<<"$options" | words)
completed=$(bash -c 'source "$1"; COMP_WORDS=(lotto-sim --); COMP_CWORD=1; _lotto_sim; echo "${COMPREPLY[*]}"' _ "$completion" | words)
same "the options of --help and of the manual page" "$help" "$manual"
same "the options of --help and of the bash completion" "$help" "$completed"

# The rule sets, as the refusal of an unknown one lists them.
refusal=$("$sim" --rules none --draws 1 2>&1 >/dev/null)
rules=$(sed -e 's/.*is not a rule set: //' -e 's/ (see.*//' -e 's/,/ /g' -e 's/ or / /' <<<"$refusal" | words)
completedRules=$(bash -c 'source "$1"; COMP_WORDS=(lotto-sim --rules ""); COMP_CWORD=2; _lotto_sim; echo "${COMPREPLY[*]}"' _ "$completion" | words)
same "the rule sets of --rules and of the bash completion" "$rules" "$completedRules"
for r in $rules; do
  grep -qw -- "$r" <<<"$options" || problem "the manual page does not name the rule set $r"
done
offered() { # WORDS...: what the completion offers after them
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _lotto_sim; echo "${COMPREPLY[*]}"' _ \
    "$completion" "$@" | words
}
same "the completion after --rules classic,2013," "classic,2013,current " "$(offered lotto-sim --rules classic,2013,)"
same "the completion after --until" "1 2 3 4 5 6 7 8 " "$(offered lotto-sim --until "")"
same "the completion after --rules current --until" "1 2 3 4 5 6 7 8 9 " \
  "$(offered lotto-sim --rules current --until "")"
for k in 1 8; do
  "$sim" --until "$k" --draws 0 >/dev/null 2>&1 || problem "lotto-sim refuses --until $k, which the completion offers"
done
"$sim" --until 9 --draws 0 --rules current >/dev/null 2>&1 || problem "lotto-sim refuses --until 9 under the current rules"

for name in LOTTO_ENGINE LANG LC_ALL; do
  grep -qw "$name" <<<"$environment" || problem "the manual page's ENVIRONMENT does not name $name"
done
for code in 0 1 2 130; do
  grep -qE "^ {7}$code\$" <<<"$exits" || problem "the manual page's EXIT STATUS does not name $code"
done
for heading in NAME SYNOPSIS DESCRIPTION EXAMPLES; do
  grep -qx "$heading" <<<"$rendered" || problem "the manual page has no $heading"
done

[[ $failures -eq 0 ]] || exit 1
echo "--help, the manual page and the completion name the same options: $help"
