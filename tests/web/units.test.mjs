// The page's own rules, without a browser: numbers as the window writes
// them, and the tip fields as the window takes them.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { roundTicks } from '../../web/site/chart.js';
import { countText, quote, styles } from '../../web/site/format.js';
import { pageLanguage } from '../../web/site/texts.js';
import { acceptTip, fieldText, tipFromQuery } from '../../web/site/tip.js';

test('counts are grouped up to fifteen digits, then in scientific notation', () => {
  const cases = [
    // value, German, English
    [0n, '0', '0'],
    [999n, '999', '999'],
    [1000n, '1.000', '1,000'],
    [1234567n, '1.234.567', '1,234,567'],
    [10n ** 15n - 1n, '999.999.999.999.999', '999,999,999,999,999'],
    [10n ** 15n, '1E15', '1E15'],
    [1234567890123456n, '1,23456789012346E15', '1.23456789012346E15'], // the sixteenth digit 6 rounds up
    [9999999999999999n, '1E16', '1E16'], // rounding carries into a new digit
    [2n ** 64n - 1n, '1,84467440737096E19', '1.84467440737096E19'],
  ];
  for (const [value, german, english] of cases) {
    assert.equal(countText(value, styles.de), german);
    assert.equal(countText(value.toString(), styles.en), english);
  }
});

test('the odds are the draws over the hits, rounded down, 0 without a hit', () => {
  assert.equal(quote('7', '2'), 3n);
  assert.equal(quote('5', '0'), 0n);
  assert.equal(quote('1', '2'), 0n);
  assert.equal(quote((2n ** 64n - 1n).toString(), '1'), 2n ** 64n - 1n);
});

test('a field keeps digits only, a number field within 1..49', () => {
  const cases = [
    // text, super number's field, kept
    ['', false, ''], ['0', false, '1'], ['00', false, '1'], ['7', false, '7'], ['07', false, '07'],
    ['49', false, '49'], ['50', false, '49'], ['75', false, '49'], ['123', false, '12'], ['a7b', false, '7'],
    ['-3', false, '3'], [' 4', false, '4'], ['x', false, ''],
    ['0', true, '0'], ['9', true, '9'], ['12', true, '1'], ['-', true, ''],
  ];
  for (const [text, isSuper, kept] of cases) assert.equal(fieldText(text, isSuper), kept, `"${text}"`);
});

test('Start takes the tip as the window does', () => {
  const cases = [
    [['49', '3', '17', '1', '22', '8', '5'], { numbers: [1, 3, 8, 17, 22, 49], superZahl: 5, twice: false }],
    [['1', '2', '', '4', '5', '6', '7'], { field: 3 }],
    [['1', '', '3', '4', '5', '6', ''], { field: 2 }], // the first in field order only
    [['1', '2', '3', '4', '5', '6', ''], { field: 7 }],
    [['10', '5', '9', '5', '7', '8', '3'], { numbers: [5, 5, 7, 8, 9, 10], twice: true }],
    [['7', '1', '2', '3', '4', '5', '7'], { numbers: [1, 2, 3, 4, 5, 7], superZahl: 7, twice: false }],
    [['07', '1', '2', '3', '4', '5', '0'], { numbers: [1, 2, 3, 4, 5, 7], superZahl: 0, twice: false }],
  ];
  for (const [texts, expected] of cases) assert.deepEqual(acceptTip(texts), expected, texts.join(' '));
});

test("the address's tip and the language", () => {
  assert.deepEqual(tipFromQuery('1,3,8,17,22,49', '5'), { fields: ['1', '3', '8', '17', '22', '49'], superZahl: '5' });
  assert.deepEqual(tipFromQuery('0,99,8,17,22,49', '12'), { fields: ['1', '49', '8', '17', '22', '49'], superZahl: '1' });
  assert.equal(tipFromQuery('1,2,3', '5'), null);
  assert.equal(tipFromQuery(null, '5'), null);
  const q = (s) => new URLSearchParams(s);
  assert.equal(pageLanguage(q(''), ['de-AT', 'en']).lang, 'de');
  assert.equal(pageLanguage(q(''), ['en-GB', 'de']).lang, 'en');
  assert.equal(pageLanguage(q(''), []).lang, 'en');
  assert.equal(pageLanguage(q('lang=en'), ['de-DE']).lang, 'en');
  assert.equal(pageLanguage(q('lang=de'), ['fr']).lang, 'de');
});

test('the money chart ticks at round values within its range', () => {
  const cases = [
    // low, high, count, ticks
    [0, 192307.7, 4, [0, 50000, 100000, 150000]],
    [-8790607.9, 3500000, 4, [-8000000, -6000000, -4000000, -2000000, 0, 2000000]],
    [0, 1, 4, [0, 0.2, 0.4, 0.6, 0.8, 1]],
    [-1, 0, 4, [-1, -0.8, -0.6, -0.4, -0.2, 0]],
    [0, 40, 4, [0, 10, 20, 30, 40]],
    [5, 5, 4, [5]],
  ];
  for (const [low, high, count, ticks] of cases) {
    const got = roundTicks(low, high, count);
    assert.equal(got.length, ticks.length, `${low}..${high}: ${got}`);
    got.forEach((v, i) => assert.ok(Math.abs(v - ticks[i]) < 1e-9 * Math.max(1, Math.abs(ticks[i])), `${low}..${high}: ${got}`));
  }
});
