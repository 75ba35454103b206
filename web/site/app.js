// The page: the window's game and what lotto-sim adds to it. The engine
// runs in Web Workers only (joiner.js, walker.js); this thread shows what
// they send and never draws.
import { drawMoney, drawOdds } from './chart.js';
import { countText, quote, styles } from './format.js';
import { pageLanguage } from './texts.js';
import { acceptTip, fieldText, tipFromQuery } from './tip.js';

const query = new URLSearchParams(location.search);
const t = pageLanguage(query, navigator.languages || [navigator.language]);
const style = styles[t.lang];
const $ = (id) => document.getElementById(id);
const tipFields = [1, 2, 3, 4, 5, 6, 7].map((k) => $(`tip${k}`));

// What the page knows of the run.
const state = {
  taken: false, // the tip is accepted; the fields are locked for good
  running: false,
  ended: false,
  facts: null, // the exact odds and the rule sets (lw_setup)
  picture: null, // the last picture of the stream
  verdicts: null,
  band: null, // lotto-sim's band of the money chart: {rules, draws, band: {labels, points}}
  logPoints: [], // for the odds chart: about twenty a decade
  linePoints: [], // for the money chart: evenly over the run
  seed: null,
  tip: null,
  pictureTime: 0,
  drawsAt: null, // {draws, time} for the rate
};

// ---- texts ----------------------------------------------------------------

document.documentElement.lang = t.lang;
document.title = t.title;
$('caption').textContent = t.title;
for (const e of document.querySelectorAll('[data-text]')) e.textContent = t[e.dataset.text];
for (const e of document.querySelectorAll('[data-rules]')) e.textContent = t.ruleNames[e.dataset.rules];
tipFields.forEach((f, i) => f.setAttribute('aria-label', i < 6 ? t.number(i + 1) : t.superFieldName));

const rows = $('rows');
t.rows.forEach((label, k) => {
  const row = document.createElement('tr');
  row.innerHTML = `<th scope="row" class="row-label"></th><td class="value count" id="count${k + 1}"></td>` +
    `<td class="value odds" id="odds${k + 1}"></td>`;
  row.firstChild.textContent = label;
  rows.appendChild(row);
});

// ---- the workers -------------------------------------------------------------

// The engine with WebAssembly's vectors where the browser has them (a
// module of one function on a vector validates), else the one without;
// ?engine=portable takes that one anyway.
const simd = query.get('engine') !== 'portable' &&
  WebAssembly.validate(new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0,
                                       10, 8, 1, 6, 0, 65, 0, 253, 15, 11]));
const engineScript = simd ? 'lotto-web-simd.js' : 'lotto-web.js';
const cores = Math.max(1, Number(query.get('workers')) || navigator.hardwareConcurrency || 4);
const joiner = new Worker('joiner.js');
const walkerPorts = [];
for (let i = 0; i < cores; ++i) {
  const channel = new MessageChannel();
  new Worker('walker.js').postMessage({ port: channel.port1, module: engineScript }, [channel.port1]);
  walkerPorts.push(channel.port2);
}
joiner.postMessage({ type: 'walkers', ports: walkerPorts, module: engineScript }, walkerPorts);
$('engine-note').textContent = t.workers(cores);

joiner.onmessage = (event) => {
  const m = event.data;
  switch (m.type) {
    case 'setup':
      state.facts = m.facts;
      $('engine-note').textContent = t.workers(cores, m.facts.engine);
      showRules();
      break;
    case 'autoTip':
      m.tip.forEach((n, i) => (tipFields[i].value = String(n)));
      break;
    case 'pictures':
      if (state.running) show(m.pictures, m.verdicts);
      break;
    case 'stopped':
      document.body.dataset.stats = JSON.stringify(m.stats); // for the benchmark
      show([...m.pictures, m.picture], m.verdicts);
      document.body.dataset.stopped = String(performance.now());
      break;
    case 'ended':
      document.body.dataset.stats = JSON.stringify(m.stats);
      show([m.picture], m.verdicts);
      state.running = false;
      state.ended = true;
      $('start').textContent = t.start;
      break;
    case 'band':
      state.band = m;
      drawMoneyChart(); // the odds chart has not changed
      break;
    case 'failed':
      $('status').textContent = t.failed(m.why);
      break;
  }
};

// ---- the tip ---------------------------------------------------------------

tipFields.forEach((field, i) => {
  field.addEventListener('input', () => {
    const kept = fieldText(field.value, i === 6);
    if (kept !== field.value) field.value = kept;
  });
});

function fill() {
  const tip = tipFromQuery(query.get('tip'), query.get('super'));
  if (tip) {
    tip.fields.forEach((text, i) => (tipFields[i].value = text));
    tipFields[6].value = tip.superZahl;
  }
  const seed = query.get('seed');
  if (seed !== null && /^[0-9]{1,10}$/.test(seed) && Number(seed) <= 4294967295) $('seed').value = seed;
  const most = query.get('draws');
  if (most !== null && /^[0-9]{1,20}$/.test(most)) $('most').value = most;
  const rules = { classic: 0, 2013: 1, current: 2 }[query.get('rules')];
  if (rules !== undefined) $('rules').value = String(rules);
}
fill();

const dialog = $('message');
let focusAfterMessage = null;
function message(text, focus) {
  $('message-text').textContent = text;
  focusAfterMessage = focus;
  dialog.showModal();
  $('message-ok').focus();
}
// After the box has given the focus back to what had it, as a dialog does.
dialog.addEventListener('close', () => setTimeout(() => focusAfterMessage && focusAfterMessage.focus()));

$('auto-tip').addEventListener('click', () => joiner.postMessage({ type: 'autoTip' }));

function seedOfField() {
  const text = $('seed').value.trim();
  if (/^[0-9]{1,10}$/.test(text) && Number(text) <= 4294967295) return Number(text);
  return Math.floor(Date.now() / 1000) % 4294967296; // the clock's second, as lotto-sim's default
}

function mostOfField() {
  const text = $('most').value.trim();
  return /^[0-9]{1,20}$/.test(text) && BigInt(text) < 2n ** 64n ? BigInt(text).toString() : '0';
}

function acceptFields() {
  const verdict = acceptTip(tipFields.map((f) => f.value.trim()));
  if (verdict.field) {
    message(t.noNumber(verdict.field), tipFields[verdict.field - 1]);
    return false;
  }
  verdict.numbers.forEach((n, i) => (tipFields[i].value = String(n)));
  if (verdict.twice) {
    $('status').textContent = t.twice;
    return false;
  }
  $('status').textContent = t.taken;
  for (const f of tipFields) f.readOnly = true;
  $('seed').readOnly = true;
  state.taken = true;
  state.seed = seedOfField();
  $('seed').value = String(state.seed);
  state.tip = { numbers: verdict.numbers, superZahl: verdict.superZahl };
  $('auto-tip').hidden = true;
  joiner.postMessage({
    type: 'setup',
    settings: JSON.stringify({ seed: state.seed, tip: verdict.numbers, super: verdict.superZahl, language: t.lang }),
    rules: Number($('rules').value),
  });
  return true;
}

$('tip-form').addEventListener('submit', (event) => {
  event.preventDefault();
  if (!state.taken && !acceptFields()) return;
  if (state.running) {
    state.running = false;
    // When Stop was pressed and when the stream stood still, for the benchmark.
    document.body.dataset.stopPressed = String(performance.now());
    joiner.postMessage({ type: 'stop' });
    $('start').textContent = t.start;
    return;
  }
  $('tip-title').textContent = t.tip;
  state.running = true;
  state.ended = false;
  state.drawsAt = null;
  joiner.postMessage({ type: 'start', most: mostOfField() });
  $('start').textContent = t.stop;
  showLink();
});

// ---- what the page shows ---------------------------------------------------

function showLink() {
  const q = new URLSearchParams({ seed: String(state.seed), tip: state.tip.numbers.join(','),
                                  super: String(state.tip.superZahl) });
  if (mostOfField() !== '0') q.set('draws', mostOfField());
  q.set('rules', ['classic', '2013', 'current'][Number($('rules').value)]);
  $('link').href = `?${q}`;
}

function showRules() {
  if (!state.facts) return;
  const r = state.facts.rules[Number($('rules').value)];
  $('stake').textContent = t.stake(r.stake);
  $('long-run').textContent = `${t.longRun} ${r.longRun} €`;
  render();
}
$('rules').addEventListener('change', () => {
  joiner.postMessage({ type: 'rules', rules: Number($('rules').value) });
  showRules();
  if (state.tip) showLink();
  drawCharts();
});

function show(pictures, verdicts) {
  for (const p of pictures) keepPoint(p);
  if (pictures.length) state.picture = pictures[pictures.length - 1];
  if (verdicts) state.verdicts = verdicts;
  if (!renderPending) {
    renderPending = true;
    requestAnimationFrame(() => {
      renderPending = false;
      render();
    });
  }
}
let renderPending = false;

function keepPoint(p) {
  const draws = Number(p.draws);
  const point = {
    draws,
    counters: p.counters.map(Number),
    years: p.chartYears,
    nets: p.money.map((m) => Number(m.netCents) / 100),
  };
  const log = state.logPoints;
  if (log.length < 2 || draws >= log[log.length - 2].draws * 1.12) log.push(point);
  else log[log.length - 1] = point; // the newest stays at the end
  const line = state.linePoints;
  line.push(point);
  if (line.length > 800) state.linePoints = line.filter((_, i) => i % 2 === 0 || i === line.length - 1);
}

function render() {
  const p = state.picture;
  if (!p) return;
  $('draws').textContent = countText(p.draws, style);
  if (p.numbers) {
    p.numbers.forEach((n, i) => ($(`drawn${i + 1}`).textContent = String(n)));
    $('zusatz').textContent = String(p.zusatz);
    $('super').textContent = String(p.super);
  }
  p.counters.forEach((c, k) => {
    $(`count${k + 1}`).textContent = countText(c, style);
    const q = quote(p.draws, c);
    $(`odds${k + 1}`).textContent = q === 0n ? t.noOdds : t.odds(countText(q, style));
  });
  const r = Number($('rules').value);
  const money = p.money[r];
  $('years').textContent = p.years;
  $('spent').textContent = `${money.spent} €`;
  $('won').textContent = `${money.won} €`;
  $('net').textContent = `${money.net} €`;
  $('per-euro').textContent = money.returnPerEuro ? `${money.returnPerEuro} €` : '';
  if (state.verdicts) {
    const lines = state.verdicts[r];
    const verdict = $('verdict');
    verdict.replaceChildren(...lines.map((line) => {
      const e = document.createElement('p');
      e.textContent = line;
      return e;
    }));
  }
  const now = performance.now();
  if (now - state.pictureTime > 250 || !state.running) {
    state.pictureTime = now;
    drawCharts();
  }
}

function drawCharts() {
  if (!state.facts) return;
  drawOdds($('odds-chart'), state.logPoints, state.facts.exactOdds, t.rows);
  const p = state.picture;
  if (p) $('odds-chart').setAttribute('aria-label', `${t.oddsChart}: ${countText(p.draws, style)} ${t.draws}`);
  drawMoneyChart();
}

function drawMoneyChart() {
  if (!state.facts) return;
  const r = Number($('rules').value);
  const band = state.band && state.band.rules === r ? state.band.band : null;
  const money = $('money-chart');
  drawMoney(money, state.linePoints.map((p) => ({ years: p.years, net: p.nets[r] })), band, t.lang);
  // The band as drawn, for the tests: lotto-sim's for the run that long.
  if (band) money.dataset.band = JSON.stringify({ rules: r, draws: state.band.draws, points: band.points });
  const p = state.picture;
  if (p) {
    const end = band && band.points[band.points.length - 1];
    money.setAttribute('aria-label', `${t.moneyChart}: ${p.money[r].net} €` +
                       (end ? `; ${band.labels.band}: ${euros(end.low)} – ${euros(end.high)}` : ''));
  }
}
addEventListener('resize', drawCharts);

function euros(value) {
  return `${new Intl.NumberFormat(t.lang, { maximumFractionDigits: 0 }).format(value)} €`;
}

tipFields[0].focus();
