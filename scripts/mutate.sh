#!/usr/bin/env bash
# Usage: scripts/mutate.sh [--list] [NAME...]
# Plants the faults listed below one at a time in a scratch copy of the work
# tree (build-mutate/tree, built in build-mutate/tree/build), runs the tests
# and prints, for each fault, the tests that caught it or NOT CAUGHT. Run by
# hand, not by scripts/test.sh: a fault no test catches is a test to write.
#
# Each fault is a literal text in one file and what replaces it. The text
# must occur exactly once: when the code changes so that it no longer does,
# the script stops and names the fault, so that the list is kept current.
# Exit code 0 when every fault was caught, 1 when one was not, 2 on errors.
set -euo pipefail
cd "$(dirname "$0")/.."
here=$PWD
scripts/deps.sh test

names=() files=() searches=() replacements=() kinds=()
# fault NAME FILE TEXT REPLACEMENT: caught by the tests that CTest runs
fault() { names+=("$1") files+=("$2") searches+=("$3") replacements+=("$4") kinds+=(ctest); }
# webfault NAME FILE TEXT REPLACEMENT: caught by the web page's tests (scripts/web.sh test)
webfault() { names+=("$1") files+=("$2") searches+=("$3") replacements+=("$4") kinds+=(web); }
# buildfault NAME FILE TEXT REPLACEMENT: caught when the build stops at it (a static_assert)
buildfault() { names+=("$1") files+=("$2") searches+=("$3") replacements+=("$4") kinds+=(build); }

# The engine: draw, classification, counters, generator, sort, automatic tip.
fault engine-superzahl-ignored src/engine/LottoEngine.cpp \
  'GewinnKlasse = Tip[7] == SuperZahl ? 1 : 2;' 'GewinnKlasse = 2;'
fault engine-zusatz-ignored-at-five src/engine/LottoEngine.cpp \
  'case 5: GewinnKlasse = zusatz ? 3 : 4;' 'case 5: GewinnKlasse = 4;'
fault engine-odd-class-not-in-even-slot src/engine/LottoEngine.cpp \
  'if (k % 2 == 1)' 'if (k % 2 == 2)'
fault engine-zusatz-may-repeat-a-number src/engine/LottoEngine.cpp \
  '} while (Gezogen[ZusatzZahl] != 0);' '} while (false);'
fault engine-rules-two-right-win-without-superzahl src/engine/RuleSets.h \
  'return superZahlRight ? 9 : 0;' 'return 9;'
fault engine-odd-class-not-in-even-counter src/engine/RuleSets.h \
  'perClass[k] + (withClassAbove && k % 2 == 0 ? perClass[k - 1] : 0);' 'perClass[k];'
# The table of rule sets: a row's key, name, stake and place, its mapping of
# states to classes and what is derived from it, the lists that follow it.
fault rules-2013-class-8-with-the-current-share src/engine/RuleSets.h \
  '{Share::Of::Remainder, 450},' '{Share::Of::Remainder, 411},'
fault rules-2013-stake-of-1-10 src/engine/RuleSets.h '.stake = 100,' '.stake = 110,'
fault rules-2013-row-misnamed src/engine/RuleSets.h '.name = ruleText("2013"),' '.name = ruleText("2014"),'
buildfault rules-row-out-of-place src/engine/RuleSets.h '.rules = Rules::Of2013,' '.rules = Rules::Current,'
buildfault rules-classic-class-mapping-one-right-short src/engine/RuleSets.h \
  'return right < 3 ? 0 : 2 * (6 - right)' 'return right < 4 ? 0 : 2 * (6 - right)'
fault rules-classic-zusatzzahl-classes-swapped src/engine/RuleSets.h \
  '2 * (6 - right) + (zusatzOnTip ? 1 : 2);' '2 * (6 - right) + (zusatzOnTip ? 2 : 1);'
fault rules-superzahl-right-for-two-in-ten src/engine/RuleSets.h \
  '(superZahl ? 1 : 9);' '(superZahl ? 2 : 8);'
buildfault rules-superzahl-told-one-right-late src/engine/RuleSets.h \
  'counting.superFrom = here;' 'counting.superFrom = static_cast<std::uint8_t>(here + 1);'
fault rules-zusatzzahl-never-decides src/engine/RuleSets.h \
  'facts.zusatzDecides || k != classOf[std::size_t(state & ~ZusatzState)];' 'false;'
fault rules-refusal-leaves-out-the-last src/sim/SimOptions.cpp \
  'for (std::size_t i = 0; i < std::size(ruleSetRows); ++i)' 'for (std::size_t i = 0; i + 1 < std::size(ruleSetRows); ++i)'
fault rules-completion-without-the-classes-of-2013 packaging/lotto-sim.bash-completion \
  '2013 | current)' 'current)'
# The check of commit subjects.
fault commit-subjects-of-80-characters scripts/commit-subjects.sh 'most=72' 'most=80'
fault commit-subjects-counted-in-bytes scripts/commit-subjects.sh "perl -CSD -ne" "perl -ne"
fault engine-fast-refresh-counted-from-the-call src/engine/LottoEngineFast.cpp \
  'std::min(RefreshInterval - Ziehungen % RefreshInterval,' 'std::min(RefreshInterval,'
# The engine's paths: a repeat among the first seven values, the look-back of
# the vector sweeps, the classes the blocks mark, the lanes joined late.
fault portable-second-repeat-missed src/engine/DrawStreamPortable.cpp \
  'unsigned(repeats7 > 1);' 'unsigned(repeats7 > 2);'
fault avx512-looks-back-ten src/engine/LaneSweepAvx512.cpp \
  'for (int d = Lookback / 2 + 2; d <= Lookback; ++d)' 'for (int d = Lookback / 2 + 2; d < Lookback; ++d)'
fault avx512-tags-never-step src/engine/LaneSweepAvx512.cpp \
  'lanes.tag = _mm512_mask_add_epi8(lanes.tag, superNow, lanes.tag, bytes.tagStep);' 'lanes.tag = lanes.tag;'
fault avx512-next-codes-with-this-steps-carry src/engine/LaneSweepAvx512.cpp \
  'pending = generator.codes<Core, WordsFromMemory>(carries, t + 1, k);' \
  'pending = generator.codes<Core, WordsFromMemory>(carries, t, k);'
fault avx512-code-with-the-bits-below-the-value src/engine/LaneSweepAvx512.cpp \
  '_mm512_and_si512(high, valueBits)' 'high'
fault avx512-code-with-the-bits-above-it src/engine/LaneSweepAvx512.cpp \
  'constant(k->codeBits), 0xEC)' 'constant(k->codeBits), 0xFC)'
fault avx512-code-one-bit-low src/engine/LaneSweepAvx512.cpp \
  'constexpr int IntelCodeAt = 20, IntelZeroByteAt = 56;' 'constexpr int IntelCodeAt = 19, IntelZeroByteAt = 56;'
fault avx512-many-tips-counters-carried-into-the-next-draw src/engine/LaneSweepAvx512.cpp \
  'const __m512i kept = _mm512_movm_epi8(_knot_mask64(superNow));' 'const __m512i kept = _mm512_set1_epi8(-1);'
# The AVX-512 kernel's Zen 5 tuning: its history test, the Zusatzzahl's
# test, the codes gathered from the products, the events listed a step late,
# and the processor it is taken on.
fault zen5-looks-back-ten src/engine/LaneSweepAvx512.cpp \
  'for (int d = 1; d <= Lookback; ++d)' 'for (int d = 1; d < Lookback; ++d)'
fault zen5-stalls-a-value-late src/engine/LaneSweepAvx512.cpp \
  'c.unstalled[i] = i <= Lookback ? 0xFF : 0;' 'c.unstalled[i] = i <= Lookback + 1 ? 0xFF : 0;'
fault zen5-zusatz-of-a-repeated-value src/engine/LaneSweepAvx512.cpp \
  'return _kand_mask64(fresh, _mm512_testn_epi8_mask(remaining, seven));' 'return _mm512_testn_epi8_mask(remaining, seven);'
fault zen5-codes-of-swapped-registers src/engine/LaneSweepAvx512.cpp \
  '(i % 2 ? 64 : 0)' '(i % 2 ? 0 : 64)'
fault zen5-code-pairs-joined-wrong src/engine/LaneSweepAvx512.cpp \
  'c.pairLanes[i] = i % 4 < 2 ? 0xFF : 0;' 'c.pairLanes[i] = i % 4 < 1 ? 0xFF : 0;'
fault zen5-codes-shifted-one-bit src/engine/LaneSweepAvx512.cpp \
  'constexpr std::uint64_t ShiftRight2 = 0x0408102040800000;' 'constexpr std::uint64_t ShiftRight2 = 0x0204081020408000;'
fault zen5-reciprocal-rounded-down src/engine/LaneSweepAvx512.cpp \
  'Reciprocal49Low = (std::uint64_t(1) << 43) / 49 + 1;' 'Reciprocal49Low = (std::uint64_t(1) << 43) / 49;'
fault zen5-late-events-at-the-next-step src/engine/LaneSweepAvx512.cpp \
  'listLate<Core>(rows, t - 1, before, eventsBefore,' 'listLate<Core>(rows, t, before, eventsBefore,'
fault zen5-late-events-with-this-steps-tip-bits src/engine/LaneSweepAvx512.cpp \
  'manyTipsStep<Core>(rows, t, row[u - 1],' 'manyTipsStep<Core>(rows, t, row[u],'
fault zen5-last-steps-events-lost src/engine/LaneSweepAvx512.cpp \
  'listLate<Core>(rows, Steps - 1,' 'if (false) listLate<Core>(rows, Steps - 1,'
fault zen5-taken-from-family-27 src/engine/EnginePath.cpp \
  'return family >= 0x1Au;' 'return family > 0x1Au;'
fault zen5-tuned-row-taken-elsewhere src/engine/EnginePath.cpp \
  '(row.tunedFor == nullptr || row.tunedFor())' '(row.tunedFor == nullptr || !row.tunedFor())'
fault repair-carries-counters-past-its-last-zusatzzahl src/engine/LaneSweep.cpp \
  'state.remaining = DrawNumbers;' 'state.remaining = DrawNumbers; for (int i = 0; i < MaxTips; ++i) state.hits[i] = hits[i]; if (false)'
fault avx2-looks-back-ten src/engine/LaneSweepAvx2.cpp \
  'for (int d = 2; d <= Lookback; ++d)' 'for (int d = 2; d < Lookback; ++d)'
fault avx2-number-without-its-raise src/engine/internal/LaneSweep.h \
  'constexpr std::uint16_t FortyNineRaised = 49 * 256 + 16;' 'constexpr std::uint16_t FortyNineRaised = 49 * 256;'
fault avx2-number-raised-too-far src/engine/internal/LaneSweep.h \
  'constexpr std::uint16_t FortyNineRaised = 49 * 256 + 16;' 'constexpr std::uint16_t FortyNineRaised = 49 * 256 + 40;'
# (Counting class 9 under the later rules from three right does not build:
# RuleSets.h asserts that no state counted as 0 wins.)
fault system-zusatz-miscounted src/engine/RuleSets.h \
  '+= right * binomial(wrong, 5 - j);' '+= right * binomial(wrong + 1, 5 - j);'
fault block-only-first-tip-counted src/engine/MarkManyTips.cpp \
  'for (unsigned t = m.tips & (m.tips - 1u); t != 0; t &= t - 1) {' 'for (unsigned t = 0; t != 0; t &= t - 1) {'
fault block-system-stops-as-a-tip src/engine/BlockMarking.cpp \
  'classesOfState(rules, numbersPlayed(tips[i]), state)' 'classesOfState(rules, 6, state)'
fault block-lanes-that-never-meet-trusted src/engine/BlockIndex.cpp \
  'if ((waiting >> j & 1u) && !walkOn(j))' 'if (false)'
fault block-take-cut-by-values-too-late src/engine/DrawBlock.cpp \
  'std::uint64_t(Segment) * std::uint64_t(index_.lanes()) * 2)' 'std::uint64_t(Segment) * std::uint64_t(index_.lanes()) / 4)'
fault block-sieved-superzahl-ignored src/engine/MarkOneTip.cpp \
  'state = request.stateOfHits[(list[e] & ListedSuperRight) != 0][hits];' 'state = request.stateOfHits[0][hits];'
fault block-stop-classes-of-the-last-draw-only src/engine/BlockMarking.cpp \
  'classes_ |= m.classes;' 'classes_ = m.classes;'
fault block-stop-classes-known-from-the-last-block src/engine/BlockMarking.cpp \
  '    classesKnown_ = false;' '    classesKnown_ = classesKnown_;'
fault list-loses-events-in-lane-0 src/engine/LaneSweep.cpp \
  '            n += lanes != 0;' '            n += lanes > 1;'
fault sieve-drops-three-right src/engine/LaneSweep.cpp \
  'listedHits(word) % 8 >= task.alone;' 'listedHits(word) % 8 > task.alone;'
fault avx512-sieve-superzahl-one-off src/engine/LaneSweepAvx512.cpp \
  'std::uint64_t(10 - task.superZahl) * Reciprocal10' 'std::uint64_t(9 - task.superZahl) * Reciprocal10'
fault avx512-list-past-thirty-two-misplaced src/engine/LaneSweepAvx512.cpp \
  'pickNext = _mm512_add_epi8(pickNext, nextWords);' 'pickNext = _mm512_add_epi8(wordBytes, nextWords);'
fault avx512-sieve-far-steps-misjumped src/engine/LaneSweepAvx512.cpp \
  '_mm512_mask_cmplt_epu64_mask(todo, further, _mm512_set1_epi64(JumpsPerRead))' \
  '_mm512_mask_cmplt_epu64_mask(todo, further, _mm512_set1_epi64(JumpsPerRead + 1))'
fault avx512-sieve-near-steps-one-too-far src/engine/LaneSweepAvx512.cpp \
  'if (listedStep(listed[e + n - 1]) - first >= JumpsPerRead)' 'if (listedStep(listed[e + n - 1]) - first >= JumpsPerRead + 1)'
fault avx512-sieve-jumps-from-the-second-step src/engine/LaneSweepAvx512.cpp \
  '_mm512_broadcastq_epi64(_mm512_castsi512_si128(steps))' '_mm512_permutexvar_epi64(_mm512_set1_epi64(1), steps)'
fault avx512-event-hits-shifted src/engine/LaneSweepAvx512.cpp \
  'rows.eventHits + rowEvents,' 'rows.eventHits + rowEvents + 1,'
fault avx512-number-on-tip-needs-none-less src/engine/LaneSweepAvx512.cpp \
  'tipCodes[0] >> code & 1u ? 8 - 1 : -1' 'tipCodes[0] >> code & 1u ? 8 : -1'
fault avx512-zusatz-on-tip-lost src/engine/LaneSweepAvx512.cpp \
  '_mm512_ternarylogic_epi64(remaining, step, flag, 0xF2)' '_mm512_ternarylogic_epi64(remaining, step, flag, 0xF0)'
fault avx2-event-hits-of-another-step src/engine/LaneSweepAvx2.cpp \
  'const int u = rows.eventSteps[groupEventSteps] - c;' 'const int u = (rows.eventSteps[groupEventSteps] - c + 1) % GroupSteps;'
fault avx2-zusatz-on-tip-lost src/engine/LaneSweepAvx2.cpp \
  'eventHitsOf(groupRight[u][j], groupOff[u][j] == 0)' 'eventHitsOf(groupRight[u][j], false)'
fault avx2-codes-gathered-out-of-order src/engine/LaneSweepAvx2.cpp \
  'static_cast<std::uint8_t>(8 * (i % 8 / 4) + 2 * (i % 4) + 1)' 'static_cast<std::uint8_t>(8 * (i % 8 / 4) + 2 * (i % 4))'
fault avx2-repair-takes-the-count-as-numbers-needed src/engine/LaneSweepAvx2.cpp \
  'store(remainings, _mm256_sub_epi8(six, lanes.drawn));' 'store(remainings, lanes.drawn);'
fault avx2-zusatz-at-the-sixth-value src/engine/LaneSweepAvx2.cpp \
  '.seven = _mm256_set1_epi8(DrawNumbers + 1),' '.seven = _mm256_set1_epi8(DrawNumbers),'
fault avx2-quartet-words-blended-wrong src/engine/LaneSweepAvx2.cpp \
  '_mm256_slli_epi64(product(quartet[3]), toWord3), 0x88),' '_mm256_slli_epi64(product(quartet[3]), toWord3), 0x44),'
fault avx512-many-tips-second-set-misread src/engine/LaneSweepAvx512.cpp \
  'EventRightAt && i % 2 == 1 ? 64 : 0' 'EventRightAt && i % 2 == 0 ? 64 : 0'
fault avx512-many-tips-sixth-event-lost src/engine/LaneSweepAvx512.cpp \
  '_mm512_set1_epi8(EventsPerRegister));' '_mm512_set1_epi8(EventsPerRegister - 1));'
fault repair-forgets-the-zusatzzahl src/engine/LaneSweep.cpp \
  '        rows.zusatz[t] |= laneBit;' ''
fault block-keeps-the-last-blocks-keys src/engine/BlockIndex.cpp \
  '        known.index = NoIndex;' ''
fault block-nth-zusatz-never-walks-down src/engine/BlockIndex.cpp \
  'while (group > 0 && before[group][lane] > n)' 'while (false)'
fault block-by-lane-keeps-every-event src/engine/MarkOneTip.cpp \
  '            next[j] += kept;' '            next[j] += 1;'
fault block-by-lane-leaves-last-blocks-draws src/engine/BlockMarking.cpp \
  '            byLane_[e] = Marked{NoKey, 0, 1, {}};' '            continue;'
fault block-lane-of-last-draw-off-by-one src/engine/BlockIndex.cpp \
  'if (index - last.firstDraw < last.swept + last.walked)' 'if (index - last.firstDraw <= last.swept + last.walked)'
# The block's index on its own (its lookups off by one), and the marking a
# request gets: one that cannot count it, and ones that count it slower.
fault index-walked-draws-one-index-late src/engine/BlockIndex.cpp \
  'return l.firstDraw + l.swept + (step - Steps);' 'return l.firstDraw + l.swept + (step - Steps) + 1;'
fault index-draws-before-one-short src/engine/BlockIndex.cpp \
  '(startOf(first + middle - 1) < limit ? fit : over) = middle;' '(startOf(first + middle) < limit ? fit : over) = middle;'
fault marking-two-tips-by-the-one-tip-marking src/engine/BlockMarking.cpp \
  'if (learnt.tipCount == 1)' 'if (learnt.tipCount <= 2)'
fault marking-stopping-calls-counted-in-place src/engine/BlockMarking.cpp \
  'return request.stopClasses == 0 && learnt.superFrom >= 4' 'return learnt.superFrom >= 4'
fault marking-sieve-swapped src/engine/BlockMarking.cpp \
  '? Marking::Kind::OneTipSieved : Marking::Kind::OneTip;' '? Marking::Kind::OneTip : Marking::Kind::OneTipSieved;'
# Many tips' events counted unmarked: a lane's window, the Zusatzzahl
# groups, the events left to the block, the walked-on draws, and a block that
# meets a call that stops.
fault count-avx512-window-end-counted src/engine/EventCountAvx512.cpp \
  'step, to, _MM_CMPINT_LT);' 'step, to, _MM_CMPINT_LE);'
fault count-avx512-zusatz-groups-swapped src/engine/EventCountAvx512.cpp \
  '(g < 2 ? 64 : 0)' '(g >= 2 ? 64 : 0)'
fault count-avx512-zusatz-counted-twice src/engine/EventCountAvx512.cpp \
  '                        out[tip][Fewest + k][0] -= n;' ''
fault count-avx512-slow-events-counted-too src/engine/EventCountAvx512.cpp \
  'counted = _kandn_mask16(_cvtu32_mask16(events), counted);' ''
fault count-plain-window-end-counted src/engine/LaneSweep.cpp \
  'event.step >= task.to[j])' 'event.step > task.to[j])'
fault unmarked-last-lane-counted-whole src/engine/MarkManyTips.cpp \
  '            to = std::min(to, stepOfKey(end));' ''
fault unmarked-walked-on-draws-dropped src/engine/MarkManyTips.cpp \
  '            count(walked[e]);' '            ;'
fault unmarked-block-stops-unmarked src/engine/MarkManyTips.cpp \
  '        if (!byLaneToo_)' '        if (false)'
fault unmarked-superzahl-never-told src/engine/BlockMarking.cpp \
  'superFrom = counting.superFrom > DrawNumbers ? 7 : std::max(counting.superFrom, counting.fewestRight);' 'superFrom = 7;'
# The scalar lane sweep: a look-back longer than the vector kernels' (still
# exact, but other rows), and a repaired lane that forgets its draw's numbers.
fault scalar-sweep-looks-back-twelve src/engine/LaneSweepScalar.cpp \
  'offset[j] <= Lookback && (l.seen' 'offset[j] <= Lookback + 1 && (l.seen'
fault scalar-sweep-repaired-draw-forgotten src/engine/LaneSweepScalar.cpp \
  '                lane[j].seen |= std::uint64_t(1) << history[t % History][j];' '                ;'
fault sort-right-part-unsorted src/engine/ZahlenSortieren.cpp \
  'ZahlenSortieren(values, i, last);' ''
fault autotip-may-repeat-a-number src/engine/TipZiehen.cpp \
  'while (taken[n]);' 'while (false);'

# The worker's loop.
fault worker-no-second-refresh-at-20000 src/Mein_thread.cpp \
  $'        }\n        if (Ziehungen % RefreshInterval == 0)' $'        } else if (Ziehungen % RefreshInterval == 0)'
fault worker-pause-50-ms src/Mein_thread.h \
  'unsigned pauseAfterSixRightMs = 5000;' 'unsigned pauseAfterSixRightMs = 50;'
fault worker-no-reseed-after-six-right src/Mein_thread.cpp \
  $'seedThreadRandomFresh();\n                Sleep(' 'Sleep('
fault worker-starts-from-the-clock-as-it-stands src/Mein_thread.cpp \
  $'    Zuruecksetzen();\n    seedThreadRandomFresh();' $'    Zuruecksetzen();\n    seedThreadRandomFromClock();'
fault worker-reseeds-from-the-clock-as-it-stands src/Mein_thread.cpp \
  $'seedThreadRandomFresh();\n                Sleep(' $'seedThreadRandomFromClock();\n                Sleep('
fault seeds-taken-by-the-ui-not-noted src/engine/LottoRandom.cpp \
  '        seedsTaken().note(seed);' '        (void)seed;'
fault seeds-fresh-one-past-the-gap src/engine/SeedsTaken.cpp \
  '    seeds_.insert(seed);' '    seeds_.insert(++seed);'
fault worker-pause-after-class-3 src/Mein_thread.cpp \
  'if (event.klasse <= 2) {' 'if (event.klasse <= 3) {'
fault worker-no-refresh-at-class-3 src/engine/LottoGame.h \
  'return klasse >= 1 && klasse <= 3;' 'return klasse >= 1 && klasse <= 2;'
fault worker-tip-without-super-number src/Mein_thread.cpp \
  'for (int i = 0; i < 8; ++i)' 'for (int i = 0; i < 7; ++i)'

# The window's flow: show, close, key filter, clamp, acceptance, Start/Stop.
fault show-no-priority src/Lotto.cpp \
  'MeinThread->SetPriority(TThreadPriority::tpTimeCritical);' ''
fault close-no-suspend src/Lotto.cpp \
  $'    MeinThread->Suspend();\n    MeinThread->Terminate();' '    MeinThread->Terminate();'
fault close-no-termination-request src/Lotto.cpp \
  $'    MeinThread->Suspend();\n    MeinThread->Terminate();' '    MeinThread->Suspend();'
fault key-filter-drops-backspace src/Lotto.cpp \
  "if (Key != 8 && !(Key >= '0' && Key <= '9'))" "if (!(Key >= '0' && Key <= '9'))"
fault key-filter-takes-slash src/Lotto.cpp \
  "!(Key >= '0' && Key <= '9')" "!(Key >= '/' && Key <= '9')"
fault clamp-lets-0-through src/Lotto.cpp \
  'if (value < Kleinste)' 'if (value < 0)'
fault clamp-up-to-50 src/Lotto.cpp \
  'constexpr std::int32_t Groesste = 49;' 'constexpr std::int32_t Groesste = 50;'
fault clamp-super-number-too src/Lotto.cpp \
  $'for (int k = 1; k <= 6; ++k) {\n        if (Sender == tipField(k))' $'for (int k = 1; k <= 7; ++k) {\n        if (Sender == tipField(k))'
fault acceptance-misses-repeat-in-field-6 src/Lotto.cpp \
  'for (int j = i + 1; j <= 6; ++j)' 'for (int j = i + 1; j <= 5; ++j)'
fault acceptance-fields-stay-editable src/Lotto.cpp \
  'tipField(k)->setReadOnly(true);' 'tipField(k)->setReadOnly(false);'
fault repeat-leaves-tip-with-worker src/Lotto.cpp \
  'std::fill(std::begin(TipFeld), std::end(TipFeld), 0);' ''
fault autotip-not-handed-to-worker src/Lotto.cpp \
  $'tipField(k)->setText(IntToStr(TipFeld[k]));\n    MeinThread->TipSetzen(TipFeld);' 'tipField(k)->setText(IntToStr(TipFeld[k]));'
fault stop-without-refresh src/Lotto.cpp \
  'MeinThread->AnzeigeAktualisieren(); //' '//'

# The display.
fault display-superzahl-shows-zusatzzahl src/Mein_thread.cpp \
  'SuperZahl_StaticText->setText(anzeige_.SuperZahl.view());' 'SuperZahl_StaticText->setText(anzeige_.GewinnZusatzZahl.view());'
fault display-odds-prefix src/AnzeigeTexte.cpp \
  'OddsPrefix[] = u"1  zu  ";' 'OddsPrefix[] = u"1 zu ";'
fault display-odds-of-two-counters src/AnzeigeTexte.cpp \
  'LottoEngine::Quote(engine.Ziehungen, engine.Treffer[k])' 'LottoEngine::Quote(engine.Ziehungen, engine.Treffer[k] + engine.Treffer[k - 1])'
fault display-groups-of-four platform/SysUtils.cpp \
  'following % 3 == 0' 'following % 4 == 0'

# The integer conversion.
fault conversion-no-dollar-prefix platform/SysUtils.cpp \
  "return c == u'\$' || c == u'x' || c == u'X';" "return c == u'x' || c == u'X';"
fault conversion-no-leading-blanks platform/SysUtils.cpp \
  "while (p != end && *p == u' ')" "while (false)"
fault conversion-sign-alone-is-0 platform/SysUtils.cpp \
  $'    if (p == end)\n        return false;\n\n    // Checked' '    // Checked'

# The platform under the window: Qt's options, input methods, fonts, frame.
fault qt-reads-the-command-line platform/TApplication.cpp \
  'QApplication(nameOnly(argc, argv), qtArgv_)' 'QApplication(nameOnly(argc, argv) = argc, argv)'
fault no-wine-tahoma platform/TApplication.cpp \
  '    registerWineTahoma();' ''
fault bold-tahoma-not-emboldened platform/WineTahoma.cpp \
  'face.bold ? asMediumFace(font) : font' 'font'
fault input-method-bypasses-key-filter platform/TEdit.cpp \
  'typeCharacter(&press);' 'QLineEdit::keyPressEvent(&press);'
fault labels-of-qt-height platform/TForm.cpp \
  'label->resize(label->width(), windowsTextHeight(label->font()));' ''
fault centred-without-frame platform/TForm.cpp \
  '        if (!frame.isNull() && frame != centredWith) {' '        if (false) {'

# lotto-sim.
fault sim-join-off-by-one-value src/sim/SimWalk.cpp \
  'now_ = fromBase({count, last.position, difference(last.tallies, met.tallies)});' \
  'now_ = fromBase({count, last.position + 1, difference(last.tallies, met.tallies)});'
fault sim-join-loses-a-draw-at-the-edge src/sim/SimWalk.cpp \
  'const std::uint64_t count = meets ? last.draws - met.draws : 0;' \
  'const std::uint64_t count = meets && last.draws > met.draws ? last.draws - met.draws - 1 : 0;'
fault sim-until-cutoff-never-lifted src/sim/SimRun.cpp \
  'cutoff_.store(lowestStop(), std::memory_order_relaxed);' 'cutoff_.store(nextJoin_ - 1, std::memory_order_relaxed);'
fault sim-merge-keeps-the-guessed-draws src/sim/SimWalk.cpp \
  'records_.push_back(fromBase({c.draws - met.draws, c.position, difference(c.tallies, met.tallies)}));' \
  'records_.push_back(fromBase({c.draws - met.draws, c.position, c.tallies}));'
fault sim-parts-keep-no-tail src/sim/SimPart.cpp \
  'const std::uint64_t tailFrom = D - std::min(D, mostBefore);' 'const std::uint64_t tailFrom = D;'
fault sim-merge-takes-a-part-twice src/sim/SimPart.cpp \
  'if (byIndex.count(part.index))' 'if (false)'
fault sim-tip-may-repeat src/sim/SimOptions.cpp \
  'if (std::find(numbers.begin(), numbers.end(), static_cast<std::int32_t>(n)) != numbers.end())' 'if (false)'
fault sim-rule-sets-counted-for-the-first src/sim/SimSetup.cpp \
  'plan.alsoCount = plan.alsoCount | countingFor(each);' 'plan.alsoCount = countingFor(rules.front());'
fault sim-system-of-fields-of-five src/sim/SimSlip.cpp \
  'return binomial(static_cast<int>(system.size()), 6);' 'return binomial(static_cast<int>(system.size()), 5);'
fault sim-super-up-to-10 src/sim/SimOptions.cpp \
  '{"--super", "Z", 0, 9,' '{"--super", "Z", 0, 10,'
fault sim-2013-class-1-at-15-percent src/engine/RuleSets.h \
  '{Share::Of::Pool, 128},' '{Share::Of::Pool, 150},'
# The tip a seed stands for, and parts' runs.
fault sim-seed-tip-is-the-first-draw src/sim/SimSeedTip.cpp \
  'SplitMix64 mix{seed};' \
  'LottoRandom r; r.seed(seed); bool taken[50] = {}; for (int k = 0; k < 6;) { const int n = r.next() % 49 + 1;
   if (!taken[n]) { taken[n] = true; ++k; } } SeedTip first; std::size_t i = 0;
   for (int n = 1; n <= 49; ++n) if (taken[n]) first.tip[i++] = n; return first; SplitMix64 mix{seed};'
fault sim-seed-tip-rank-one-off src/sim/SimSeedTip.cpp \
  '(group = choose(49 - n, k - 1)) <= rank;' '(group = choose(49 - n, k - 1)) < rank;'
fault sim-seed-superzahl-the-first-digit src/sim/SimSeedTip.h \
  'return static_cast<std::int32_t>(losnummer % 10);' 'return static_cast<std::int32_t>(losnummer / 1000000);'
fault sim-seed-tip-said-given src/sim/SimSetup.cpp \
  's.tipFromSeed = noField;' 's.tipFromSeed = false;'
fault sim-merge-names-no-difference src/sim/SimPart.cpp \
  'if (keys.erase(key) && run.value(key, Json()) != other.value(key, Json()))' 'if (keys.erase(key) && false)'
fault sim-later-parts-keep-no-samples src/sim/SimPart.cpp \
  'std::min(nextSampleAfter(n + fewest) - fewest, nextSampleAfter(n + most) - most)' \
  'fewest ? UINT64_MAX : nextSampleAfter(n)'
fault sim-merge-reads-a-part-a-draw-late src/sim/SimPart.cpp \
  'w.begin = whole<std::uint64_t>(j.at("begin"));' 'w.begin = whole<std::uint64_t>(j.at("begin")) + 8;'
# lotto-sim as a person reads it: the width, the verdict, the years, the
# slip's exact chances and the money chart.
fault sim-column-one-too-narrow src/sim/SimTable.cpp \
  'w = std::max(w, textWidth(row[c]));' 'w = std::max(w, textWidth(row[c]) - 1);'
fault sim-table-block-two-past-the-width src/sim/SimTable.cpp \
  'used + Gap + widths[to] <= width' 'used + Gap + widths[to] <= width + 2'
fault sim-progress-past-the-width src/sim/SimProgress.cpp \
  'textWidth(line) + 2 + textWidth(m) <= width' 'true'
fault sim-verdict-average-of-class-2 src/sim/SimVerdict.cpp \
  'drawsText(odds, 1), years = yearsOfWait(odds, 1);' 'drawsText(odds, 2), years = yearsOfWait(odds, 2);'
fault sim-verdict-share-of-half-the-chance src/sim/SimVerdict.cpp \
  'std::log1p(-q);' 'std::log1p(-q / 2);'
fault sim-slip-odds-zusatzzahl-counted-twice src/sim/SimOdds.cpp \
  '            elsewhere -= std::uint64_t(free);' ''
fault sim-years-of-52-draws src/sim/SimSetup.cpp \
  '*options.years * DrawsPerYear' '*options.years * 52'
fault sim-money-chart-without-the-wins src/sim/SimChartData.cpp \
  'double(m.won - m.spent) / 100' 'double(-m.spent) / 100'
# lotto-sim's output: written whole or said not to be, up to its close.
fault sim-output-failure-unsaid src/cli/StandardOutput.cpp \
  'return error ? std::strerror(error) : "";' 'return "";'
fault sim-closed-output-taken src/cli/StandardOutput.cpp \
  $'    if (outClosed)\n        return "standard output is closed";' ''
fault sim-part-written-half-unsaid src/cli/lotto_sim.cpp \
  'if (print(json, "the part was not written whole"))' 'if (print(json, "the part was not written whole") && false)'
fault sim-out-of-memory-unsaid src/cli/lotto_sim.cpp \
  $'    } catch (const std::bad_alloc&) {\n        std::fputs("lotto-sim: out of memory\\n", stderr);\n' ''
fault sim-worker-failure-escapes-its-thread src/sim/SimRun.cpp \
  'stretches.fail(std::current_exception());' 'throw;'
# Threads beyond the processors take turns at drawing (what they save,
# scripts/bench.sh shows): turns that never open hang the run.
fault sim-turns-never-open src/sim/SimRun.cpp 'if (!turn && drawing_ == turns_) {' 'if (!turn) {'
# Ctrl-C: one keypress reaching the program twice, and one its parent ignores.
fault sim-interrupt-twice-at-once-ends-it src/cli/Interrupt.cpp \
  '} else if (at - first >= SameKeypress) {' '} else {'
fault sim-ignored-interrupt-caught src/cli/Interrupt.cpp \
  'if (sigaction(SIGINT, nullptr, &old) != 0 || old.sa_handler == SIG_IGN)' 'if (sigaction(SIGINT, nullptr, &old) != 0)'
# Limits of the command line and of the threads.
fault sim-draws-beyond-64-bit-values src/sim/SimOptions.cpp \
  '{"--draws", "N", 0, MostDraws,' '{"--draws", "N", 0, UINT64_MAX,'
fault sim-help-takes-a-stray-word src/sim/SimOptions.cpp \
  'if ((o.help || o.version) && !o.files.empty())' 'if (false)'
fault sim-cpu-quota-ignored src/sim/SimRun.cpp \
  'cores = std::min(cores, quota);' '(void)quota;'
fault cpu-quota-period-ignored src/sim/CpuQuota.cpp \
  'return quota / period;' 'return quota / 100000;'
fault cpu-quota-of-the-group-alone src/sim/CpuQuota.cpp \
  $'            if (folder.size() <= mount->point.size())\n                break;' $'            break;'
fault cpu-quota-rounded-down src/sim/CpuQuota.cpp \
  'std::ceil(*least - 1e-9)' 'std::floor(*least)'
# The part reader's limits.
fault parts-nested-without-end src/sim/SimPartFile.cpp \
  'return open_.size() < std::size_t(limits_.depth)' 'return true'
fault parts-records-without-end src/sim/SimPartFile.cpp \
  'if (part_.records.size() == limits_.records)' 'if (false)'
fault parts-texts-without-end src/sim/SimPartFile.cpp \
  'if (token_ > limits_.tokenBytes)' 'if (false)'
fault parts-values-without-end src/sim/SimPartFile.cpp \
  'if (++values_ > limits_.values)' 'if (false)'
fault parts-size-not-looked-at src/sim/SimPartFile.cpp \
  'std::filesystem::file_size(file, ec) > limits.bytes && !ec' 'false'
fault parts-bytes-not-counted src/sim/SimPartFile.cpp \
  'if (++bytes_ > limits_.bytes)' 'if (false)'
fault parts-records-given-twice-joined src/sim/SimPartFile.cpp \
  'if (top() == Kind::Head && !keys_.insert(k).second)' 'if (false)'
fault parts-records-of-any-kind src/sim/SimPartFile.cpp \
  $'            || (o.kind == Kind::Head && (key_ == "records" || key_ == "walked"))) {' ') {'
# A merge's checks of each part.
fault merge-counts-not-added-up src/sim/SimPartCheck.cpp 'if (sum != now.draws)' 'if (false)'
fault merge-falling-counts-taken src/sim/SimPartCheck.cpp 'if (count < before.tallies[t].perState[s])' 'if (false)'
fault merge-impossible-states-taken src/sim/SimPartCheck.cpp \
  'if (count != 0 && (impossible[t] >> s & 1u))' 'if (false)'
fault merge-records-anywhere src/sim/SimPartCheck.cpp \
  'if (draws != next || draws > walked.draws)' 'if (draws > walked.draws)'
fault merge-last-records-missing src/sim/SimPartCheck.cpp 'if (next <= walked.draws)' 'if (false)'
fault merge-values-per-draw-unchecked src/sim/SimPartCheck.cpp \
  '(now.draws - before.draws) * FewestValuesPerDraw' '0'
fault merge-threads-beyond-256 src/sim/SimPartCheck.cpp \
  'if (threads < 1 || threads > MostThreads)' 'if (threads < 1)'
fault merge-seconds-of-any-size src/sim/SimPartCheck.cpp \
  'if (!std::isfinite(seconds) || seconds < 0 || seconds > MostSeconds' 'if (seconds < 0'
fault merge-draws-at-any-rate src/sim/SimPartCheck.cpp 'seconds * MostDrawsPerSecond' 'seconds * 1e300'
fault merge-engine-of-any-text src/sim/SimPartCheck.cpp 'if (!engineName(engine))' 'if (false)'
fault merge-stretch-end-unchecked src/sim/SimPartCheck.cpp \
  'if (walk.begin != job.begin || walk.end != job.end)' 'if (walk.begin != job.begin)'
fault merge-walk-end-unchecked src/sim/SimPartCheck.cpp \
  'if (walked.draws > job.maxDraws || (walked.draws < job.maxDraws && walked.position < job.end))' \
  'if (walked.draws > job.maxDraws)'
fault merge-bound-on-draws-unchecked src/sim/SimPart.cpp 'if (part.maxDraws != own.maxDraws)' 'if (false)'
fault merge-runs-beyond-64-bit-values src/sim/SimPart.cpp 'if (plan.draws > MostDraws)' 'if (false)'
# The chart's file: checked at the start, written whole where it was checked.
fault sim-chart-written-in-place src/chart/ChartFile.cpp \
  'if (!error && renameat(folderFd_, scratch.c_str(), folderFd_, name_.c_str()) != 0)' \
  'if (!error && (unlinkat(folderFd_, scratch.c_str(), 0), writeAll(openat(folderFd_, name_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666), bytes)) != 0)'
fault chart-fifo-taken src/chart/ChartFile.cpp 'if (exists && !S_ISREG(st.st_mode))' 'if (false)'
fault chart-folder-not-tried src/chart/ChartFile.cpp \
  $'    if (fd < 0)\n        return option + ": cannot write " + quoted(path) + ": its folder' $'    if (false)\n        return option + ": cannot write " + quoted(path) + ": its folder'
fault chart-link-to-nothing-taken src/chart/ChartFile.cpp \
  $'        if (std::string why = followLink(option, path, target, st); !why.empty())\n            return why;' $'        followLink(option, path, target, st);'
fault chart-read-only-file-replaced src/chart/ChartFile.cpp \
  'if (exists && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)' 'if (false)'
fault chart-sticky-folder-ignored src/chart/ChartFile.cpp \
  'if ((folder.st_mode & S_ISVTX) && me != 0' 'if (false && me != 0'
fault chart-permissions-lost src/chart/ChartFile.cpp 'if (!error && keepMode_ && fchmod(fd, mode_) != 0)' 'if (false)'
fault chart-signals-not-waiting src/chart/ChartFile.cpp '    const SignalsWait wait;' ''
fault chart-error-with-qts-remarks src/chart/SimChart.cpp \
  'return "the chart could not be written to \"" + path + "\": " + why;' \
  'return withRemarks("the chart could not be written to \"" + path + "\": " + why);'
# The window: a QT_SCALE_FACTOR that Qt crashes on.
fault window-scale-factor-taken-as-it-is platform/ScaleFactor.cpp \
  'if (number && std::isfinite(factor) && factor > 0 && factor <= 16)' 'if (true)'

# The side lotteries: a class one digit off, the winning numbers of another
# draw (in the mapping, the kernel's slow lanes, a run's chunks, a part's
# share), a head test one level deep, the Losnummer's checks.
fault side-class-off-by-one-digit src/sim/SideLottery.cpp \
  'return right == 0 ? 0 : digits + 1 - right;' 'return right == 0 ? 0 : digits - right;'
fault side-head-of-the-neighbouring-draw src/sim/SideDrawsKernel.h \
  'block.x[(draw % 8) / 2] >> (16 * (draw % 2))' 'block.x[(draw % 8) / 2] >> (16 * ((draw + 1) % 2))'
fault side-tail-of-the-next-draw src/sim/SideDraws.cpp \
  'const Words tail = philox(seed, d0, d1, tailStream(game), 0);' \
  'const Words tail = philox(seed, d0 + 1, d1, tailStream(game), 0);'
fault side-kernel-slow-lane-of-another-draw src/sim/SideDrawsAvx512.cpp \
  '+ 2 * std::uint64_t(word) + std::uint64_t(l % 2)' '+ 2 * std::uint64_t(word) + std::uint64_t(l % 2) + 8'
fault side-chunk-counted-a-draw-late src/sim/SideRun.cpp \
  'tallies.push_back(counter.count(chunk.begin, chunk.end));' \
  'tallies.push_back(counter.count(chunk.begin + 1, chunk.end + 1));'
fault side-part-counts-from-the-wrong-draw src/sim/SimPart.cpp \
  'job.side.begin = static_cast<std::uint64_t>(Wide(D) * i / parts);' \
  'job.side.begin = static_cast<std::uint64_t>(Wide(D) * i / parts) + (i > 0);'
fault side-sure-level-one-too-deep src/sim/SideDraws.cpp \
  'const Interval level = levelOf(game, losnummer, r);' 'const Interval level = levelOf(game, losnummer, r + (r == 3));'
fault side-until-ends-a-draw-early src/sim/SimRun.cpp \
  'until.draws = sideClassCame ? first + 1 : plan.draws;' 'until.draws = sideClassCame ? first : plan.draws;'
fault side-whole-slip-wins-only-its-last-part src/sim/SideReport.cpp \
  'whole.money.won += p.money.won;' 'whole.money.won = p.money.won;'
fault side-money-chart-leaves-them-out src/sim/SideChart.cpp \
  '        net += m.won - m.spent;' '        (void)m;'
fault side-losnummer-keeps-the-seeds-last-digit src/sim/SimSetup.cpp \
  'ofSeed.losnummer / 10 * 10 + static_cast<std::uint32_t>(plan.superZahl)' 'ofSeed.losnummer'
fault side-superzahl-of-a-losnummer-said-from-the-seed src/sim/SimSetup.cpp \
  's.superFromSeed = !options.superZahl && !options.losnummer;' 's.superFromSeed = !options.superZahl;'
fault side-completion-without-super6s-last-class packaging/lotto-sim.bash-completion \
  ' super6:5 super6:6' ' super6:5'
fault side-losnummer-of-six-digits src/sim/SimOptions.cpp \
  'if (text.size() != 7 ||' 'if (text.size() < 6 ||'
fault side-losnummer-and-super-disagree src/sim/SimOptions.cpp \
  'if (o.losnummer && o.superZahl && *o.superZahl != superZahlOf(*o.losnummer))' 'if (false)'

# The web page: the picture after a record, the stream after Stop, the
# money's rule set, the window's texts and fields; lotto-sim under node.
webfault web-picture-without-its-draw web/LottoWeb.cpp \
  '    p.at.draws += r.draws;' ''
webfault web-stop-leaves-the-stream-where-it-began web/LottoWeb.cpp \
  '    page.from = page.shown.at;' ''
webfault web-money-always-classic web/site/app.js \
  'const money = p.money[r];' 'const money = p.money[0];'
webfault web-clamp-lets-fifty-through web/site/tip.js \
  "n > 49 ? '49' : digits" "n > 50 ? '49' : digits"
webfault web-message-names-the-next-field web/site/tip.js \
  'if (!/^[0-9]+$/.test(text)) return { field: k };' 'if (!/^[0-9]+$/.test(text)) return { field: k + 1 };'
webfault web-count-text-not-rounded web/site/format.js \
  "(all[15] >= '5' ? 1n : 0n)" '0n'
webfault web-node-lotto-sim-without-its-environment cmake/emscripten-node.js \
  'ENV[names[i]] = process.env[names[i]];' ';'
# The engine's path in WebAssembly's vectors (checked under node): its
# look-back, tags, tip table, numbers, many tips' Zusatzzahl, stalled lanes,
# a draw's seventh value; the page's choice of the module that has it.
webfault web-simd128-looks-back-one-short src/engine/LaneSweepSimd128.cpp \
  'for (int d = 2; d <= Lookback; ++d)' 'for (int d = 2; d < Lookback; ++d)'
webfault web-simd128-tags-never-step src/engine/LaneSweepSimd128.cpp \
  'lanes.tag = lanes.tag + (lanes.superNow & k.tagStep);' 'lanes.tag = lanes.tag;'
webfault web-simd128-tip-table-read-past-its-sixteen src/engine/LaneSweepSimd128.cpp \
  'wasm_i8x16_swizzle(tip.member, wasm_v128_and(c, lowNibble))' 'wasm_i8x16_swizzle(tip.member, c)'
webfault web-simd128-numbers-from-the-low-halves src/engine/LaneSweepSimd128.cpp \
  'wasm_i32x4_shuffle(x, y, 1, 3, 5, 7)' 'wasm_i32x4_shuffle(x, y, 0, 2, 4, 6)'
webfault web-simd128-many-tips-zusatzzahl-on-every-tip src/engine/LaneSweepSimd128.cpp \
  'zusatzOnTip[i] = bitmask(andNot(off, news.zusatz));' 'zusatzOnTip[i] = bitmask(news.zusatz);'
webfault web-simd128-stalled-lanes-never-repaired src/engine/LaneSweepSimd128.cpp \
  'if (stalled && !repair(' 'if (false && !repair('
webfault web-simd128-zusatzzahl-counted-as-a-number src/engine/LaneSweepSimd128.cpp \
  'return {zusatz, andNot(zusatz, fresh)};' 'return {zusatz, fresh};'
webfault web-page-never-takes-the-simd-module web/site/app.js \
  "const engineScript = simd ? 'lotto-web-simd.js' : 'lotto-web.js';" "const engineScript = 'lotto-web.js';"
webfault web-simd-module-without-its-kernel web/CMakeLists.txt \
  'target_link_libraries(lotto-web-simd PRIVATE lotto_engine_simd128)' ''
webfault web-money-ticks-off-round-steps web/site/chart.js '[1, 2, 5, 10]' '[1, 3, 5, 10]'

if [[ ${1:-} == --list ]]; then
  printf '%s\n' "${names[@]}"
  exit 0
fi
wanted=("$@")
chosen() {
  [[ ${#wanted[@]} -eq 0 ]] && return 0
  local w
  for w in "${wanted[@]}"; do [[ $w == "$1" ]] && return 0; done
  return 1
}

# How often the text occurs in the file.
occurrences() { MUT_TEXT=$2 perl -0777 -ne '$n = () = /\Q$ENV{MUT_TEXT}\E/g; print $n' "$1"; }

# Every fault must still apply to the code as it is.
stale=0
for i in "${!names[@]}"; do
  chosen "${names[$i]}" || continue
  n=$(occurrences "${files[$i]}" "${searches[$i]}")
  if [[ $n != 1 ]]; then
    echo "mutate: ${names[$i]}: its text occurs $n times in ${files[$i]}; bring the fault up to date" >&2
    stale=1
  fi
done
[[ $stale == 0 ]] || exit 2

# The scratch copy: the tracked and new files of the work tree, copied only
# where they differ, so that its build stays incremental between runs.
tree=$here/build-mutate/tree
mkdir -p "$tree"
sync_tree() {
  local f
  while IFS= read -r -d '' f; do
    [[ -f $f ]] || continue
    cmp -s "$f" "$tree/$f" 2>/dev/null || { mkdir -p "$tree/$(dirname "$f")" && cp "$f" "$tree/$f"; }
  done < <(git ls-files -z --cached --others --exclude-standard)
}
sync_tree

# Small settings keep a run short; a hung test is cut off. MUTATE_JOBS: the
# builds' and tests' jobs (2, as CI's machines have cores).
export LOTTO_CLOSE_ROUNDS=1 LOTTO_STRESS_PRESSES=300
jobs=${MUTATE_JOBS:-2}
build() { cmake --build "$tree/build" -j"$jobs" >"$tree/build.log" 2>&1; }
# A fault that hangs leaves the programs a test started running when the
# test is cut off; they would starve the next fault's tests into timeouts.
# (/proc rather than pkill, which not every Debian system has.)
stop_leftovers() {
  local p
  for p in /proc/[0-9]*; do
    [[ $(tr -d '\0' 2>/dev/null <"$p/cmdline") == "$tree/build/"* ]] && kill "${p#/proc/}" 2>/dev/null
  done
  return 0
}
# The names of the tests that fail, one line each; empty when all pass.
failing_tests() {
  (cd "$tree/build" && ctest -j"$jobs" --timeout 120 >"$tree/ctest.log" 2>&1) || true
  stop_leftovers
  sed -n 's/^[[:space:]]*[0-9]* - \([^ ]*\) (.*)$/\1/p' "$tree/ctest.log"
}

echo "== the unchanged code, built and tested in $tree"
cmake -S "$tree" -B "$tree/build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLOTTO_BUILD_TESTS=ON \
  -DLOTTO_BUILD_BENCHMARKS=OFF >/dev/null
build || { echo "mutate: the unchanged code does not build: $tree/build.log" >&2; exit 2; }
failed=$(failing_tests)
[[ -z $failed ]] || { echo "mutate: tests fail without a fault: $(echo $failed)" >&2; exit 2; }
# The web page's checks that fail, one line each; empty when all pass.
failing_web_checks() {
  (cd "$tree" && timeout 1200 scripts/web.sh test "$tree/build/src/lotto-sim" >"$tree/web.log" 2>&1) && return 0
  stop_leftovers
  grep -E '^not ok|^lotto-sim under node:' "$tree/web.log" | sed -e 's/^not ok [0-9]* - //' -e 's/ /_/g' || echo web.sh
}

planted=0 uncaught=()
for i in "${!names[@]}"; do
  chosen "${names[$i]}" || continue
  name=${names[$i]} file=${files[$i]}
  cp "$tree/$file" "$tree/$file.unchanged"
  MUT_TEXT=${searches[$i]} MUT_BY=${replacements[$i]} \
    perl -0777 -pi -e 's/\Q$ENV{MUT_TEXT}\E/$ENV{MUT_BY}/' "$tree/$file"
  planted=$((planted + 1))
  if [[ ${kinds[$i]} == web ]]; then
    failed=$(failing_web_checks)
    if [[ -n $failed ]]; then
      echo "$name ($file): caught by $(echo $failed | sed 's/ /, /g')"
    else
      echo "$name ($file): NOT CAUGHT"
      uncaught+=("$name")
    fi
    mv "$tree/$file.unchanged" "$tree/$file" && touch "$tree/$file"
    continue
  fi
  if [[ ${kinds[$i]} == build ]]; then
    if build; then
      echo "$name ($file): NOT CAUGHT, it builds"
      uncaught+=("$name")
    else
      echo "$name ($file): caught by the build ($(grep -m1 -oE 'static assertion failed|error: [^;]*' "$tree/build.log" || echo an error))"
    fi
    mv "$tree/$file.unchanged" "$tree/$file" && touch "$tree/$file"
    continue
  fi
  if ! build; then
    echo "$name ($file): DOES NOT BUILD, see $tree/build.log" >&2
    mv "$tree/$file.unchanged" "$tree/$file" && touch "$tree/$file" # newer than the fault's build
    exit 2
  fi
  failed=$(failing_tests)
  if [[ -n $failed ]]; then
    echo "$name ($file): caught by $(echo $failed | sed 's/ /, /g')"
  else
    echo "$name ($file): NOT CAUGHT"
    uncaught+=("$name")
  fi
  mv "$tree/$file.unchanged" "$tree/$file" && touch "$tree/$file" # newer than the fault's build
done
build || true # leaves the scratch build as the code is

echo "== $planted faults planted, $((planted - ${#uncaught[@]})) caught"
if [[ ${#uncaught[@]} -gt 0 ]]; then
  echo "not caught: ${uncaught[*]}"
  exit 1
fi
