// The joiner, one Web Worker: hands the stretches of the stream out to the
// walkers in stream order, two at a time each so that none waits for the
// next, joins their walks in that order into the one stream (as lotto-sim
// joins its threads' and its parts' walks), and sends the page pictures of
// it some 30 ms apart. Stop leaves the stream at the picture sent last; a
// walk that comes back after it is dropped. The money chart's band, a few
// milliseconds of work, is asked of a walker some 250 ms apart and at the
// end, for the rule set the page shows.
'use strict';

const StretchValues = 1n << 22n; // about half a million draws, some 10 ms of one core
const PictureMs = 30;
const BandMs = 250;
let engine = null; // the module the page chose (app.js), loaded with the walkers' ports
let m = null;

const walkers = []; // {port, out: walks asked for and not back}
let run = 0; // the run a walk belongs to; a Stop or Start begins another
let running = false;
let begin = 0n; // where stretch 0 of this run begins
let most = '0'; // the walks' greatest number of draws
let nextStretch = 0;
let nextJoin = 0;
const walked = new Map(); // stretch -> words, walked and not yet joined
let pictureTime = -Infinity; // when a picture was sent last
let shownRules = 0; // the rule set whose band the page shows
let lastDraws = '0'; // of the picture sent last
const band = { asked: false, next: null, time: -Infinity }; // a band asked for; the one to ask after it
// What the walkers spent their time on, and the joiner on their walks, for
// the benchmark.
let stats = null;

function resetStats() {
  stats = { since: performance.now(), joinMs: 0, walkers: walkers.map(() => ({ walks: 0, ms: 0, draws: 0 })) };
}

function call(name, ...args) {
  return m.ccall(name, 'string', args.map(() => 'string'), args);
}

function feed(walker) {
  while (running && walker.out < 2) {
    const b = begin + BigInt(nextStretch) * StretchValues;
    walker.port.postMessage({ type: 'walk', run, k: nextStretch, begin: b.toString(),
                              end: (b + StretchValues).toString(), most });
    ++nextStretch;
    ++walker.out;
  }
}

// Asks a walker for the band of a run of `draws` draws under the shown
// rules: one at a time, the latest wish kept while one is out.
function askBand(draws) {
  band.time = performance.now();
  const job = { type: 'band', rules: shownRules, draws };
  if (band.asked) {
    band.next = job;
    return;
  }
  band.asked = true;
  walkers[nextStretch % walkers.length].port.postMessage(job);
}

function onBand(answer) {
  band.asked = false;
  postMessage(answer);
  if (band.next) {
    const job = band.next;
    band.next = null;
    askBand(job.draws);
  }
}

function verdicts() {
  return [0, 1, 2].map((r) => JSON.parse(m.ccall('lw_verdict', 'string', ['number'], [r])));
}

// The pictures made since the last, with the verdicts on the last of them;
// nothing while a join made none (most joins make none: the page would
// hear of every stretch).
function send(type, extra = {}) {
  const pictures = JSON.parse(call('lw_pictures'));
  if (type !== 'pictures') extra = { ...extra, stats: { ...stats, ms: performance.now() - stats.since } };
  if (pictures.length > 0 || type !== 'pictures') postMessage({ type, pictures, verdicts: verdicts(), ...extra });
  const last = extra.picture || pictures[pictures.length - 1];
  if (last) lastDraws = last.draws;
  if (type !== 'pictures' || (last && performance.now() - band.time >= BandMs)) askBand(lastDraws);
}

function joinWalks() {
  let ended = false;
  while (!ended && walked.has(nextJoin)) {
    const words = new Uint8Array(walked.get(nextJoin));
    walked.delete(nextJoin);
    const at = m.ccall('lw_words', 'number', ['number'], [words.length / 8]);
    m.HEAPU8.set(words, at);
    const due = performance.now() - pictureTime >= PictureMs;
    if (due) pictureTime = performance.now();
    ended = m.ccall('lw_join_add', 'number', ['number'], [due ? 1 : 0]) === 1;
    ++nextJoin;
  }
  if (!ended) {
    send('pictures');
    return;
  }
  running = false;
  ++run;
  walked.clear();
  send('pictures');
  send('ended', { picture: JSON.parse(call('lw_stop')) });
}

function onWalk(walker, event) {
  const start = performance.now();
  const walk = event.data;
  if (walk.type === 'band') {
    onBand(walk);
    return;
  }
  takeWalk(walker, walk);
  stats.joinMs += performance.now() - start;
}

function takeWalk(walker, walk) {
  --walker.out;
  const own = stats.walkers[walkers.indexOf(walker)];
  own.walks += 1;
  own.ms += walk.ms;
  own.draws += walk.draws;
  if (walk.run === run && running) {
    walked.set(walk.k, walk.words);
    joinWalks();
  }
  feed(walker);
}

function start(mostDraws) {
  const b = JSON.parse(call('lw_join_begin', mostDraws));
  ++run;
  walked.clear();
  if (b.ended) {
    send('ended', { picture: JSON.parse(call('lw_stop')) });
    return;
  }
  begin = BigInt(b.begin);
  most = b.most;
  nextStretch = 0;
  nextJoin = 0;
  running = true;
  pictureTime = -Infinity;
  resetStats();
  walkers.forEach(feed);
}

function stop() {
  running = false;
  ++run;
  walked.clear();
  send('stopped', { picture: JSON.parse(call('lw_stop')) });
}

async function handle(event) {
  const message = event.data;
  if (message.type === 'walkers') {
    importScripts(message.module);
    engine = createLottoEngine();
  }
  m = await engine;
  switch (message.type) {
    case 'walkers':
      for (const port of message.ports) {
        const walker = { port, out: 0 };
        port.onmessage = (e) => onWalk(walker, e);
        walkers.push(walker);
      }
      resetStats();
      break;
    case 'setup':
      shownRules = message.rules;
      postMessage({ type: 'setup', facts: JSON.parse(call('lw_setup', message.settings)) });
      for (const w of walkers) w.port.postMessage({ type: 'setup', settings: message.settings });
      break;
    case 'autoTip':
      postMessage({ type: 'autoTip', tip: JSON.parse(call('lw_auto_tip')) });
      break;
    case 'start':
      start(message.most);
      break;
    case 'stop':
      stop();
      break;
    case 'rules':
      shownRules = message.rules;
      askBand(lastDraws);
      break;

  }
}

onmessage = (event) => {
  handle(event).catch((e) => postMessage({ type: 'failed', why: String(e && e.message || e) }));
};
