#!/usr/bin/env bash
# Usage: tests/man_help_completion.sh LOTTO_SIM MAN_FOLDER COMPLETION
# lotto-sim's three descriptions of its command line do not drift apart: the
# options that --help names, those of the manual page's OPTIONS and those the
# bash completion offers are the same; the completion offers the rule sets
# that --rules takes, each once in a list, and after --until the classes of
# the rule set given; --help describes each rule set and, with the manual
# page, gives its stake, all as lotto-sim's table of rule sets has them, and
# the same of each side lottery where the slip plays it. Both
# manual pages render without a warning (as lintian renders them) and
# lotto-sim's names its environment and exit codes.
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

help=$(LC_ALL=C "$sim" --help | grep -oE '^  --[a-z0-9-]+' | words)
manual=$(grep -oE '^ {7}--[a-z0-9-]+' <<<"$options" | words)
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
# Each rule set's classes and stake as lotto-sim has them (their row): the
# completion offers those classes after --until, and --help and the manual
# page give that stake.
classes_of() { # JSON: the highest class, from the prizes of classes 0 to it
  grep -o '"prizes_eur":\[[^]]*\]' <<<"$1" | tr -cd , | wc -c
}
flat() { tr -s ' \n' '  '; }
rules_help=$(LC_ALL=C "$sim" --help | flat | grep -o -- '--rules R\[,R...\] .* --stake EUR')
stake_help=$(LC_ALL=C "$sim" --help | flat | grep -o -- '--stake EUR [^)]*)')
stake_manual=$(awk '/^       --stake/ {inside = 1; next} /^       --/ {inside = 0} inside' <<<"$options" | flat)
same "the completion after --until" "$(seq -s ' ' 1 "$(classes_of "$("$sim" --draws 0 --json)")") " \
  "$(offered lotto-sim --until "")"
for r in $rules; do
  json=$("$sim" --rules "$r" --draws 0 --json)
  classes=$(classes_of "$json")
  stake=$(grep -o '"stake_eur":[0-9.]*' <<<"$json" | cut -d: -f2 | xargs printf '%.2f')
  same "the completion after --rules $r --until" "$(seq -s ' ' 1 "$classes") " "$(offered lotto-sim --rules "$r" --until "")"
  for k in 1 "$classes"; do
    "$sim" --until "$k" --rules "$r" --draws 0 >/dev/null 2>&1 ||
      problem "lotto-sim refuses --until $k under the $r rules, which the completion offers"
  done
  grep -q -- " $r: " <<<"$rules_help" || problem "--help's --rules does not describe $r: $rules_help"
  grep -q -- "$stake $r\b" <<<"$stake_help" || problem "--help's --stake does not give the stake $stake of $r: $stake_help"
  grep -qE -- "$stake under [^,.]*\b$r\b" <<<"$stake_manual" ||
    problem "the manual page's --stake does not give the stake $stake of $r: $stake_manual"
done
# Each side lottery's classes and stake as lotto-sim has them (their row):
# the completion offers its classes after --until where the slip plays it,
# also after a ":" where bash breaks words there, and --help and the
# manual page give its stake.
side_json=$("$sim" --spiel77 --super6 --draws 0 --json)
side_rows=$(perl -ne 'while (/"lottery":"(\w+)".*?"stake_eur":([\d.]+).*?"classes":\[(.*?)\]\}/g) {
  ($l, $s, $c) = ($1, $2, $3); $n = () = $c =~ /"class":/g; printf "%s %.2f %d\n", $l, $s, $n }' <<<"$side_json")
[[ $(wc -l <<<"$side_rows") == 2 ]] || problem "lotto-sim's JSON does not give the two side lotteries: $side_rows"
classic=$(seq -s ' ' 1 "$(classes_of "$("$sim" --draws 0 --json)")")
while read -r lottery stake classes; do
  same "the completion after --$lottery --until" "$classic $(seq -f "$lottery:%g" -s ' ' 1 "$classes") " \
    "$(offered lotto-sim --"$lottery" --until "")"
  same "the completion after --$lottery --until $lottery:" "$(seq -s ' ' 1 "$classes") " \
    "$(offered lotto-sim --"$lottery" --until "$lottery" : "")"
  for k in 1 "$classes"; do
    "$sim" --"$lottery" --until "$lottery:$k" --draws 0 >/dev/null 2>&1 ||
      problem "lotto-sim refuses --until $lottery:$k, which the completion offers"
  done
  LC_ALL=C "$sim" --help | flat | grep -o -- "--$lottery play [^-]*" | grep -q -- "$stake EUR a draw" ||
    problem "--help's --$lottery does not give its stake $stake"
  awk -v o="--$lottery" '$1 == o {inside = 1; next} /^       --/ {inside = 0} inside' <<<"$options" | flat |
    grep -q -- "$stake EUR a draw" || problem "the manual page's --$lottery does not give its stake $stake"
done <<<"$side_rows"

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
