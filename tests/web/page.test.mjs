// The page in a real browser (tests/web/browser.mjs): its counts, its
// verdict and its money chart against lotto-sim's, Stop and Start, Auto
// Tip, the window's messages for a bad tip, a phone's width, the keyboard
// and what a screen reader is given.
//   LOTTO_WEB_SITE=build-web/web/site LOTTO_SIM=build/src/lotto-sim \
//   LOTTO_WEB_SHOTS=build-web/web-test node --test tests/web/page.test.mjs
// (the money band of lotto-sim from the native build's tests/money_band,
// beside LOTTO_SIM's folder unless LOTTO_MONEY_BAND names it).
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after, before, test } from 'node:test';
import { Browser } from './browser.mjs';

const site = process.env.LOTTO_WEB_SITE;
const lottoSim = process.env.LOTTO_SIM;
const shots = process.env.LOTTO_WEB_SHOTS || '.';
const moneyBand = process.env.LOTTO_MONEY_BAND || join(dirname(dirname(lottoSim)), 'tests', 'money_band');
assert.ok(site && lottoSim, 'LOTTO_WEB_SITE and LOTTO_SIM name the built page and the native lotto-sim');
mkdirSync(shots, { recursive: true });

// The page served as scripts/web.sh serves it, and once by a host that
// sends no header of its own (--plain): the files must work there too.
async function serve(...options) {
  const server = spawn(process.execPath, [new URL('../../web/serve.mjs', import.meta.url).pathname, ...options, site, '0'],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
  const address = await new Promise((resolve, reject) => {
    server.stdout.on('data', (d) => resolve(/serving (\S+)/.exec(String(d))[1]));
    server.on('exit', (code) => reject(new Error(`the server ended with ${code}`)));
  });
  return { server, address };
}

let browser, isolated, plain, germanLocales;
before(async () => {
  isolated = await serve();
  plain = await serve('--plain');
  browser = await Browser.launch();
});
after(async () => {
  if (germanLocales) rmSync(germanLocales, { recursive: true, force: true });
  await browser?.close();
  isolated?.server.kill();
  plain?.server.kill();
});

async function open(query, { width = 1000, height = 1400, mobile = false, language = 'de-DE', host = isolated } = {}) {
  const page = await browser.newPage();
  await page.viewport(width, height, mobile);
  await page.language(language);
  await page.goto(`${host.address}?${query}`);
  return page;
}

const read = (page) => page.eval(`({
  draws: document.getElementById('draws').textContent,
  counts: [...document.querySelectorAll('#rows td.count')].map((e) => e.textContent),
  odds: [...document.querySelectorAll('#rows td.odds')].map((e) => e.textContent),
  drawn: [1, 2, 3, 4, 5, 6, 'zusatz', 'super'].map((k) =>
    document.getElementById(typeof k === 'number' ? 'drawn' + k : k).textContent),
  net: document.getElementById('net').textContent,
  button: document.getElementById('start').textContent,
})`);

// German numbers as lotto-sim's JSON has them.
const whole = (text) => text.replaceAll('.', '');
const cents = (euros) => whole(euros.replace(' €', '')).replace(',', '');

function lottoSimRun(seed, tip, superZahl, draws, rules = 'classic') {
  return JSON.parse(execFileSync(lottoSim, ['--seed', String(seed), '--tip', tip, '--super', String(superZahl),
                                            '--draws', String(draws), '--rules', rules, '--json']));
}

// The window's table is the classic rules' counters; the money is under
// the rules chosen (`money`, a run under them).
function assertSameCounts(shown, expected, what, money = expected) {
  assert.equal(whole(shown.draws), String(expected.draws), `${what}: the draws`);
  assert.deepEqual(shown.counts.map(whole), expected.treffer.slice(1, 9).map(String), `${what}: the counts`);
  assert.equal(cents(shown.net), String(Math.round(money.net_eur * 100)), `${what}: the net money`);
}

async function runToEnd(page, draws) {
  await page.click('#start');
  await page.until(`document.getElementById('start').textContent === 'Start' &&
                    document.getElementById('draws').textContent.replace(/[.,]/g, '') === '${draws}'`, 120000,
                   `${draws} draws made`);
}

test('the counts equal lotto-sim\'s for a table of seeds, tips and draws', async () => {
  const runs = [
    // seed, tip, super, draws, workers, rules, engine (the one with WebAssembly's vectors unless given)
    [4711, '1,3,8,17,22,49', 5, 1000000, '', 'classic', ''],
    [0, '4,11,21,31,39,45', 2, 1, '', 'classic', ''], // the first draw is this tip
    [1, '1,2,3,4,5,6', 0, 65537, '1', '2013', 'portable'],
    [4294967295, '44,45,46,47,48,49', 9, 30000001, '3', 'current', ''],
    [7, '2,9,14,27,33,40', 7, 4160, '', 'current', 'portable'],
    [2026, '5,10,15,20,25,30', 1, 200000000, '', 'classic', ''],
    [99, '3,7,19,23,31,42', 4, 20000000, '', '2013', 'portable'],
  ];
  for (const [seed, tip, superZahl, draws, workers, rules, engine] of runs) {
    const page = await open(`seed=${seed}&tip=${tip}&super=${superZahl}&draws=${draws}&rules=${rules}` +
                            (workers ? `&workers=${workers}` : '') + (engine ? `&engine=${engine}` : ''));
    await runToEnd(page, draws);
    assert.match(await page.eval(`document.getElementById('engine-note').textContent`),
                 new RegExp(`engine ${engine || 'simd128'}$`, 'i'), 'the engine the page draws with');
    const shown = await read(page);
    assertSameCounts(shown, lottoSimRun(seed, tip, superZahl, draws), `seed ${seed}, ${draws} draws`,
                     lottoSimRun(seed, tip, superZahl, draws, rules));
    if (seed === 0) assert.deepEqual(shown.drawn.slice(0, 6), ['4', '11', '21', '31', '39', '45'], 'the first draw');
    assert.deepEqual(page.problems, []);
    await page.close();
  }
});

// lotto-sim's German: the regional settings built for the test, as
// lotto-sim's own tests build them; null where localedef cannot.
function germanEnvironment() {
  if (germanLocales === undefined) {
    germanLocales = mkdtempSync(join(tmpdir(), 'lotto-locales-'));
    try {
      execFileSync('localedef', ['-i', 'de_DE', '-f', 'UTF-8', join(germanLocales, 'de_DE.UTF-8')], { stdio: 'ignore' });
    } catch (e) {
      if (e.status !== 1) germanLocales = null; // 1: built, with warnings
    }
  }
  return germanLocales && { ...process.env, LANGUAGE: '', LC_ALL: 'de_DE.UTF-8', LOCPATH: germanLocales };
}

// lotto-sim's report in plain words: its verdict's paragraphs as one text
// (the report wraps them) and, in English, its years.
function lottoSimWords(seed, tip, superZahl, draws, rules, german) {
  const env = german ? germanEnvironment() : { ...process.env, LANGUAGE: '', LC_ALL: 'C' };
  const report = execFileSync(lottoSim, ['--seed', String(seed), '--tip', tip, '--super', String(superZahl),
                                         '--draws', String(draws), '--rules', rules], { env, encoding: 'utf8' });
  const verdict = report.trimEnd().split('\n\n').pop().split('\n').slice(1).join(' ');
  return { verdict, years: /as many as (\S+) years/.exec(report)?.[1] };
}

const lottoSimBand = (rules, draws) => JSON.parse(execFileSync(moneyBand, [rules, String(draws)]));

// Within a rounding of the last bits: a logarithm of the C library's may
// differ there from the WebAssembly one's.
function assertSameBand(shown, expected, what) {
  assert.equal(shown.length, expected.length, `${what}: the band's points`);
  shown.forEach((p, i) => {
    for (const key of ['years', 'expected', 'low', 'high'])
      assert.ok(Math.abs(p[key] - expected[i][key]) <= 1e-9 * Math.max(1, Math.abs(expected[i][key])),
                `${what}: point ${i}'s ${key} ${p[key]}, lotto-sim's ${expected[i][key]}`);
  });
}

test("the verdict and the money chart's band are lotto-sim's, in German and in English", async (t) => {
  const rulesOf = ['classic', '2013', 'current'];
  const runs = [
    // seed, tip, super, draws, rules, the browser's language, rules chosen after the end
    [4711, '1,3,8,17,22,49', 5, 20000000, 'classic', 'de-DE', 'current'],
    [7, '2,9,14,27,33,40', 7, 4160, 'current', 'en-GB', '2013'],
    [1, '1,2,3,4,5,6', 0, 1, '2013', 'de-AT', 'classic'],
  ];
  for (const [seed, tip, superZahl, draws, rules, language, later] of runs) {
    const german = language.startsWith('de');
    if (german && !germanEnvironment()) {
      t.skip('localedef could not build de_DE.UTF-8 for lotto-sim');
      continue;
    }
    const page = await open(`seed=${seed}&tip=${tip}&super=${superZahl}&draws=${draws}&rules=${rules}`, { language });
    await runToEnd(page, draws);
    for (const chosen of [rules, later]) {
      const what = `seed ${seed}, ${draws} draws, ${chosen} rules, ${language}`;
      if (chosen !== rules) {
        await page.eval(`document.getElementById('rules').value = '${rulesOf.indexOf(chosen)}';
                         document.getElementById('rules').dispatchEvent(new Event('change'))`);
      }
      const band = `document.getElementById('money-chart').dataset.band`;
      // The band of the whole run, once a walker has made it.
      await page.until(`${band} && JSON.parse(${band}).rules === ${rulesOf.indexOf(chosen)} &&
                        JSON.parse(${band}).draws === '${draws}'`, 20000, `${what}: the band of the run`);
      const shown = await page.eval(`({ verdict: [...document.querySelectorAll('#verdict p')].map((p) => p.textContent),
                                        band: JSON.parse(${band}), years: document.getElementById('years').textContent })`);
      const expected = lottoSimWords(seed, tip, superZahl, draws, chosen, german);
      assert.equal(shown.verdict.join(' '), expected.verdict, `${what}: the verdict`);
      if (!german) assert.equal(shown.years, expected.years, `${what}: the years`);
      assertSameBand(shown.band.points, lottoSimBand(chosen, draws), what);
    }
    assert.deepEqual(page.problems, []);
    await page.close();
  }
});

test('Stop and Start go on with the same stream', async () => {
  const [seed, tip, superZahl] = [99, '3,7,19,23,31,42', 4];
  const page = await open(`seed=${seed}&tip=${tip}&super=${superZahl}&draws=4000000000`);
  // Every draw count the page shows, to see that Start goes on and never begins again.
  await page.eval(`window.shownDraws = []; new MutationObserver(() => window.shownDraws.push(
    Number(document.getElementById('draws').textContent.replaceAll('.', '')))).observe(
    document.getElementById('draws'), { childList: true, characterData: true, subtree: true })`);
  let before = 0;
  for (let round = 0; round < 3; ++round) {
    await page.click('#start');
    await page.until(`Number(document.getElementById('draws').textContent.replaceAll('.', '')) > ${before} + 1000000`);
    await page.click('#start');
    await page.until(`document.getElementById('start').textContent === 'Start'`);
    await new Promise((r) => setTimeout(r, 300));
    const stopped = await read(page);
    await new Promise((r) => setTimeout(r, 300));
    assert.deepEqual(await read(page), stopped, 'nothing changes after Stop');
    const draws = Number(whole(stopped.draws));
    assert.ok(draws > before, 'Start went on counting');
    assertSameCounts(stopped, lottoSimRun(seed, tip, superZahl, draws), `stopped at ${draws}`);
    before = draws;
  }
  const shown = await page.eval('window.shownDraws');
  assert.ok(shown.length > 3 && shown.every((d, i) => i === 0 || d >= shown[i - 1]),
            `the draws only ever grow: ${shown.slice(0, 40)}`);
  // A limit set while stopped ends the run there, on the same stream.
  await page.eval(`document.getElementById('most').value = '${before + 123457}'`);
  await runToEnd(page, before + 123457);
  assertSameCounts(await read(page), lottoSimRun(seed, tip, superZahl, before + 123457), 'after the limit');
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('Auto Tip, Start, Stop, Start keeps counting', async () => {
  const page = await open('');
  await page.click('#auto-tip');
  await page.until(`document.getElementById('tip7').value !== ''`);
  const tip = await page.eval(`[1, 2, 3, 4, 5, 6, 7].map((k) => document.getElementById('tip' + k).value)`);
  const numbers = tip.slice(0, 6).map(Number);
  assert.deepEqual([...numbers].sort((a, b) => a - b), numbers, 'ascending');
  assert.equal(new Set(numbers).size, 6, 'six different numbers');
  assert.ok(numbers.every((n) => n >= 1 && n <= 49) && /^[0-9]$/.test(tip[6]), `a tip of the game: ${tip}`);
  await page.click('#start');
  assert.equal(await page.eval(`document.getElementById('auto-tip').hidden`), true, 'Auto Tip is hidden');
  await page.until(`document.getElementById('draws').textContent !== ''`);
  await page.click('#start');
  await page.until(`document.getElementById('start').textContent === 'Start'`);
  const first = Number(whole((await read(page)).draws));
  await page.click('#start');
  await page.until(`Number(document.getElementById('draws').textContent.replaceAll('.', '')) > ${first}`);
  await page.click('#start');
  const seed = await page.eval(`document.getElementById('seed').value`);
  const shown = await read(page);
  assertSameCounts(shown, lottoSimRun(seed, numbers.join(','), tip[6], Number(whole(shown.draws))), 'the Auto Tip');
  await page.close();
});

test("a bad tip gets the window's messages", async () => {
  const cases = [
    // fields, what the page says, the field that gets the focus
    [['1', '2', '', '4', '5', '6', '7'], { box: 'Im Eingabefeld 3 steht keine Zahl!', focus: 'tip3' }],
    [['1', '', '3', '4', '5', '6', ''], { box: 'Im Eingabefeld 2 steht keine Zahl!', focus: 'tip2' }],
    [['1', '2', '3', '4', '5', '6', ''], { box: 'Im Eingabefeld 7 steht keine Zahl!', focus: 'tip7' }],
    [['10', '5', '9', '5', '7', '8', '3'], { status: 'Es sind Zahlen doppelt!', fields: ['5', '5', '7', '8', '9', '10'] }],
  ];
  const page = await open('');
  for (const [fields, expected] of cases) {
    await page.eval(`${JSON.stringify(fields)}.forEach((v, i) => document.getElementById('tip' + (i + 1)).value = v)`);
    await page.eval(`document.getElementById('status').textContent = ''`);
    await page.click('#start');
    if (expected.box) {
      await page.until(`document.getElementById('message').open`);
      assert.equal(await page.eval(`document.getElementById('message-text').textContent`), expected.box);
      await page.press('Enter'); // the box's OK has the focus
      await page.until(`!document.getElementById('message').open &&
                        document.activeElement.id === '${expected.focus}'`, 2000, `the focus on ${expected.focus}`);
      assert.equal(await page.eval(`document.getElementById('status').textContent`), '', 'the status line unchanged');
    } else {
      assert.equal(await page.eval(`document.getElementById('status').textContent`), expected.status);
      assert.deepEqual(await page.eval(`[1, 2, 3, 4, 5, 6].map((k) => document.getElementById('tip' + k).value)`),
                       expected.fields, 'the numbers shown sorted');
    }
    assert.equal((await read(page)).button, 'Start');
    assert.equal(await page.eval(`document.getElementById('tip-title').textContent`), 'Tip Eingeben');
    assert.equal(await page.eval(`document.getElementById('auto-tip').hidden`), false);
    assert.equal(await page.eval(`document.getElementById('tip1').readOnly`), false, 'the fields stay editable');
  }
  // Typed keys: digits only, a number below 1 becomes 1, above 49 becomes 49.
  const typed = [['tip1', '0', '1'], ['tip2', '75', '49'], ['tip3', 'a7b', '7'], ['tip7', '12', '1'], ['tip4', '-3', '3']];
  for (const [field, keys, kept] of typed) {
    await page.eval(`document.getElementById('${field}').value = ''`);
    await page.click(`#${field}`);
    await page.type(keys);
    assert.equal(await page.eval(`document.getElementById('${field}').value`), kept, `${keys} typed`);
  }
  await page.close();

  const english = await open('', { language: 'en-GB' });
  await english.click('#start');
  await english.until(`document.getElementById('message').open`);
  assert.equal(await english.eval(`document.getElementById('message-text').textContent`),
               'There is no number in field 1!');
  assert.equal(await english.eval('document.documentElement.lang'), 'en');
  await english.close();
});

test('the keyboard alone plays the game, and every control has a name', async () => {
  const page = await open('seed=5&draws=100000');
  assert.equal(await page.eval('document.activeElement.id'), 'tip1', 'the first field has the focus');
  const order = [];
  for (const keys of ['7', '13', '21', '22', '35', '48', '6']) {
    order.push(await page.eval('document.activeElement.id'));
    await page.type(keys);
    await page.press('Tab');
  }
  order.push(await page.eval('document.activeElement.id'));
  await page.press('Tab');
  order.push(await page.eval('document.activeElement.id'));
  assert.deepEqual(order, ['tip1', 'tip2', 'tip3', 'tip4', 'tip5', 'tip6', 'tip7', 'auto-tip', 'start']);
  await page.press('Enter'); // on Start
  await page.until(`document.getElementById('draws').textContent === '100.000'`);
  assertSameCounts(await read(page), lottoSimRun(5, '7,13,21,22,35,48', 6, 100000), 'played by keyboard');

  const { nodes } = await page.send('Accessibility.getFullAXTree');
  const named = (role) => nodes.filter((n) => n.role?.value === role && !n.ignored);
  for (const role of ['textbox', 'button', 'combobox', 'spinbutton'])
    for (const n of named(role)) assert.ok(n.name?.value, `a ${role} without a name`);
  const names = named('textbox').map((n) => n.name.value);
  for (const k of [1, 2, 3, 4, 5, 6]) assert.ok(names.includes(`Zahl ${k}`), `field ${k} is named: ${names}`);
  assert.ok(names.includes('Superzahl'));
  assert.ok(named('status').length === 1, 'the status line is a live status');
  assert.ok(named('table').length === 1 && named('columnheader').length === 3 && named('rowheader').length === 8,
            'the counts are a table with its headers');
  await page.close();
});

test('the page works at a phone\'s width', async () => {
  const page = await open('seed=4711&tip=1,3,8,17,22,49&super=5&draws=3000000', { width: 375, height: 812, mobile: true });
  await runToEnd(page, 3000000);
  assertSameCounts(await read(page), lottoSimRun(4711, '1,3,8,17,22,49', 5, 3000000), 'on a phone');
  const overflow = await page.eval(`document.documentElement.scrollWidth - document.documentElement.clientWidth`);
  assert.equal(overflow, 0, 'nothing sticks out to the right');
  const cut = await page.eval(`[...document.querySelectorAll('#rows td, #draws, .number, button, input')]
    .filter((e) => e.offsetParent && e.getBoundingClientRect().right > innerWidth + 0.5).map((e) => e.id || e.className)`);
  assert.deepEqual(cut, [], 'every field lies within the width');
  writeFileSync(join(shots, 'page-phone.png'), await page.screenshot());
  await page.close();
});

test('the page loads nothing from another site, and the same files work without isolation', async () => {
  for (const host of [isolated, plain]) {
    const page = await open('seed=4711&tip=1,3,8,17,22,49&super=5&draws=20000000', { host });
    assert.equal(await page.eval('crossOriginIsolated'), host === isolated);
    await runToEnd(page, 20000000);
    assertSameCounts(await read(page), lottoSimRun(4711, '1,3,8,17,22,49', 5, 20000000), host.address);
    const origins = new Set(page.requests.map((u) => new URL(u).origin));
    assert.deepEqual([...origins], [new URL(host.address).origin], 'every request went to the page\'s own host');
    assert.deepEqual(page.problems, []);
    if (host === isolated) writeFileSync(join(shots, 'page.png'), await page.screenshot());
    await page.close();
  }
});
