#!/usr/bin/env bash
# Usage: scripts/translations.sh
# Gathers lotto-sim's texts, with the rule sets' words from their rows
# (src/engine/RuleSets.h), into src/sim/po/lotto-sim.pot (xgettext) and
# brings every translation src/sim/po/LANG.po up to date with it (msgmerge);
# new or changed texts are then marked fuzzy or untranslated there. The
# build turns each .po into the catalogue the program reads (msgfmt).
set -euo pipefail
cd "$(dirname "$0")/.."
po=src/sim/po
xgettext --keyword=tr --keyword=trLater --keyword=label --keyword=ruleText --from-code=UTF-8 --language=C++ \
  --package-name=lotto-sim \
  --no-location --sort-output -o "$po/lotto-sim.pot" src/sim/*.cpp src/engine/RuleSets.h
for file in "$po"/*.po; do
  msgmerge --quiet --update --backup=none --no-location --sort-output "$file" "$po/lotto-sim.pot"
  msgfmt --check --statistics -o /dev/null "$file"
done
