// A walker, one Web Worker on one core: walks each stretch of the stream
// that the joiner sends it, whole, and sends the walk back (LottoWeb.cpp),
// with the time it took and its draws, for the benchmark. Now and then it
// makes the money chart's band instead, some milliseconds of work that
// would hold up the joiner.
'use strict';

let engine = null; // the module the page chose (app.js)
let joiner = null;

async function work(event) {
  const m = await engine;
  const job = event.data;
  if (job.type === 'setup') {
    m.ccall('lw_setup', 'string', ['string'], [job.settings]);
    return;
  }
  if (job.type === 'band') {
    const band = m.ccall('lw_money_band', 'string', ['number', 'string'], [job.rules, job.draws]);
    joiner.postMessage({ type: 'band', rules: job.rules, draws: job.draws, band: JSON.parse(band) });
    return;
  }
  const start = performance.now();
  const n = m.ccall('lw_walk', 'number', ['string'], [`${job.begin} ${job.end} ${job.most}`]);
  const ms = performance.now() - start;
  const at = m.ccall('lw_words', 'number', ['number'], [n]);
  const words = m.HEAPU8.slice(at, at + n * 8).buffer;
  // The draws of its last checkpoint, the walk's (lw_walk's layout).
  const w = new BigUint64Array(words);
  const draws = Number(w[5 + (Number(w[4]) - 1) * ((n - 5) / Number(w[4]))]);
  joiner.postMessage({ type: 'walk', run: job.run, k: job.k, words, ms, draws }, [words]);
}

onmessage = (event) => {
  importScripts(event.data.module);
  engine = createLottoEngine();
  joiner = event.data.port;
  joiner.onmessage = work;
};
