// A walker, one Web Worker on one core: walks each stretch of the stream
// that the joiner sends it, whole, and sends the walk back (LottoWeb.cpp).
'use strict';
importScripts('lotto-web.js');

const engine = createLottoEngine();
let joiner = null;

async function work(event) {
  const m = await engine;
  const job = event.data;
  if (job.type === 'setup') {
    m.ccall('lw_setup', 'string', ['string'], [job.settings]);
    return;
  }
  const n = m.ccall('lw_walk', 'number', ['string'], [`${job.begin} ${job.end} ${job.most}`]);
  const at = m.ccall('lw_words', 'number', ['number'], [n]);
  const words = m.HEAPU8.slice(at, at + n * 8).buffer;
  joiner.postMessage({ run: job.run, k: job.k, words }, [words]);
}

onmessage = (event) => {
  joiner = event.data.port;
  joiner.onmessage = work;
};
