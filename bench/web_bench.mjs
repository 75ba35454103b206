// The page's speed in headless Chromium (tests/web/browser.mjs), as
// scripts/bench.sh reports it: the draws a second of one walker and of one
// walker per core, each from Start to the run's end; how soon a Stop is
// obeyed; the longest task of the page's own thread while it draws; one
// walker of the module without WebAssembly's vectors (?engine=portable). And
// where the time goes (the joiner's count, app.js's data-stats): each
// walker's draws a second while it walks, the share of the run it walked,
// and the joiner's share spent on the walks; the draws a second of CPU
// time of Chromium's processes, and the cores' worth of CPU time they had
// (from /proc: what the machine's other load leaves them).
//   node bench/web_bench.mjs SITE_FOLDER [ROUNDS]
// Prints one JSON object: {cores, one: [draws/s...], all: [...], portable: [...], stopMs: [...], longestTaskMs,
//   walking: {one: [draws/s of the walker...], all: [median draws/s of a walker...]},
//   busy: {one: [...], all: [median share of a walker...]}, joinerBusy: {one: [...], all: [...]},
//   perCpuSecond: {one: [...], all: [...]}, coresHad: {one: [...], all: [...]}}.
import { spawn } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import { Browser } from '../tests/web/browser.mjs';

const [site, rounds = '3'] = process.argv.slice(2);
const server = spawn(process.execPath, [new URL('../web/serve.mjs', import.meta.url).pathname, site, '0'],
                     { stdio: ['ignore', 'pipe', 'inherit'] });
const address = await new Promise((resolve) => server.stdout.on('data', (d) => resolve(/serving (\S+)/.exec(String(d))[1])));
const browser = await Browser.launch();
const tip = 'seed=4711&tip=1,3,8,17,22,49&super=5';

// The CPU seconds that process `root` and all below it have used so far.
function cpuSecondsOfTree(root) {
  const parent = new Map(), seconds = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^[0-9]+$/.test(name)) continue;
    let stat;
    try {
      stat = readFileSync(`/proc/${name}/stat`, 'utf8');
    } catch {
      continue; // gone meanwhile
    }
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' '); // from the state on
    parent.set(Number(name), Number(fields[1]));
    seconds.set(Number(name), (Number(fields[11]) + Number(fields[12])) / 100); // utime, stime in ticks
  }
  let sum = 0;
  for (const [pid, s] of seconds) {
    let p = pid;
    while (p > 1 && p !== root) p = parent.get(p) ?? 0;
    if (p === root) sum += s;
  }
  return sum;
}

async function rate(workers, draws, engine) {
  const page = await browser.newPage();
  await page.goto(`${address}?${tip}&draws=${draws}&lang=en${workers ? `&workers=${workers}` : ''}` +
                  (engine ? `&engine=${engine}` : ''));
  await new Promise((r) => setTimeout(r, 500)); // the workers' modules compiled
  const cpuBefore = cpuSecondsOfTree(browser.child.pid);
  const start = await page.eval('performance.now()');
  await page.click('#start');
  await page.until(`document.getElementById('start').textContent === 'Start'`, 300000);
  const end = await page.eval('performance.now()');
  const cpu = cpuSecondsOfTree(browser.child.pid) - cpuBefore;
  const cores = await page.eval('navigator.hardwareConcurrency');
  const stats = JSON.parse(await page.eval('document.body.dataset.stats'));
  await page.close();
  const median = (v) => v.sort((a, b) => a - b)[v.length >> 1];
  return {
    perSecond: (draws / (end - start)) * 1000,
    cores,
    walking: median(stats.walkers.map((w) => (w.draws / w.ms) * 1000)),
    busy: median(stats.walkers.map((w) => w.ms / stats.ms)),
    joinerBusy: stats.joinMs / stats.ms,
    perCpuSecond: draws / cpu,
    coresHad: cpu / ((end - start) / 1000),
  };
}

async function stopAndTasks() {
  const page = await browser.newPage();
  await page.goto(`${address}?${tip}&lang=en`);
  await page.eval(`window.longest = 0; new PerformanceObserver((list) => { for (const e of list.getEntries())
                   window.longest = Math.max(window.longest, e.duration); }).observe({ entryTypes: ['longtask'] })`);
  const stops = [];
  for (let i = 0; i < 5; ++i) {
    await page.click('#start');
    await new Promise((r) => setTimeout(r, 400 + 100 * i));
    await page.click('#start');
    await page.until(`Number(document.body.dataset.stopped) > Number(document.body.dataset.stopPressed)`, 5000);
    stops.push(await page.eval(`Number(document.body.dataset.stopped) - Number(document.body.dataset.stopPressed)`));
  }
  const longest = await page.eval('window.longest');
  await page.close();
  return { stops, longest };
}

const one = [], all = [], portable = [];
const walking = { one: [], all: [] }, busy = { one: [], all: [] }, joinerBusy = { one: [], all: [] };
const perCpuSecond = { one: [], all: [] }, coresHad = { one: [], all: [] };
let cores = 0;
for (let i = 0; i < Number(rounds); ++i) {
  portable.push((await rate(1, 300000000, 'portable')).perSecond);
  for (const [kind, workers, draws] of [['one', 1, 300000000], ['all', 0, 3000000000]]) {
    const r = await rate(workers, draws);
    (kind === 'one' ? one : all).push(r.perSecond);
    walking[kind].push(r.walking);
    busy[kind].push(r.busy);
    joinerBusy[kind].push(r.joinerBusy);
    perCpuSecond[kind].push(r.perCpuSecond);
    coresHad[kind].push(r.coresHad);
    cores = r.cores;
  }
}
const { stops, longest } = await stopAndTasks();
console.log(JSON.stringify({ cores, one, all, portable, stopMs: stops, longestTaskMs: longest, walking, busy, joinerBusy,
                             perCpuSecond, coresHad }));
await browser.close();
server.kill();
