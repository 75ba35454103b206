// The two live charts, drawn on canvases with nothing but the 2D context:
// the observed odds of the window's eight rows against the draws (both
// axes logarithmic), and the net money against the years.

const Colours = ['#b00020', '#e65100', '#8d6e00', '#2e7d32', '#00838f', '#1565c0', '#6a1b9a', '#4e342e'];

function setUp(canvas) {
  const ratio = window.devicePixelRatio || 1;
  const width = canvas.clientWidth, height = canvas.clientHeight;
  if (canvas.width !== Math.round(width * ratio) || canvas.height !== Math.round(height * ratio)) {
    canvas.width = Math.round(width * ratio);
    canvas.height = Math.round(height * ratio);
  }
  const g = canvas.getContext('2d');
  g.setTransform(ratio, 0, 0, ratio, 0, 0);
  g.clearRect(0, 0, width, height);
  g.font = '11px sans-serif';
  return { g, width, height };
}

function powerText(e) {
  const n = 10 ** e;
  return n >= 1e6 ? `1e${e}` : String(n);
}

// Round values from low to high for an axis: multiples of 1, 2 or 5 times a
// power of ten, about `count` of them, so that a label reads "4 Mio. €" or
// "50.000", never "-2,8 Mio. €" or "96.153,8".
export function roundTicks(low, high, count) {
  const raw = (high - low) / Math.max(1, count);
  if (!(raw > 0) || !Number.isFinite(raw)) return [low];
  const power = 10 ** Math.floor(Math.log10(raw));
  const ticksOf = (s) => Math.floor(high / s + 1e-9) - Math.ceil(low / s - 1e-9) + 1;
  // Of the round steps near the range's share, the one whose ticks come
  // nearest to count + 1 (both ends of the range may fall between ticks).
  const step = [1, 2, 5, 10]
    .map((m) => m * power)
    .reduce((best, s) => (Math.abs(ticksOf(s) - count - 1) < Math.abs(ticksOf(best) - count - 1) ? s : best));
  const ticks = [];
  for (let v = Math.ceil(low / step) * step; v <= high + step * 1e-9; v += step) ticks.push(Math.abs(v) < step * 1e-9 ? 0 : v);
  return ticks;
}

function axes(g, box, xTicks, yTicks) {
  g.strokeStyle = '#888';
  g.fillStyle = '#333';
  g.lineWidth = 1;
  g.strokeRect(box.left, box.top, box.right - box.left, box.bottom - box.top);
  g.textBaseline = 'top';
  xTicks.forEach((t) => {
    g.textAlign = t.x > box.right - 30 ? 'right' : t.x < box.left + 30 ? 'left' : 'center';
    g.fillText(t.text, t.x, box.bottom + 3);
  });
  g.textAlign = 'right';
  g.textBaseline = 'middle';
  for (const t of yTicks) g.fillText(t.text, box.left - 4, t.y);
}

// points: [{draws, counters: [8]}]; exact: the rows' exact odds.
export function drawOdds(canvas, points, exact, labels) {
  const { g, width, height } = setUp(canvas);
  const box = { left: 44, top: 8, right: width - 8, bottom: height - 20 };
  const last = points.length ? points[points.length - 1].draws : 10;
  const xMax = Math.max(1, Math.ceil(Math.log10(Math.max(10, last))));
  const yMax = 9; // past the jackpot's 139,838,160
  const x = (d) => box.left + (Math.log10(Math.max(d, 1)) / xMax) * (box.right - box.left);
  const y = (o) => box.bottom - (Math.log10(Math.max(o, 1)) / yMax) * (box.bottom - box.top);
  const xTicks = [], yTicks = [];
  for (let e = 0; e <= xMax; e += Math.max(1, Math.ceil(xMax / 6))) xTicks.push({ x: x(10 ** e), text: powerText(e) });
  for (let e = 0; e <= yMax; e += 3) yTicks.push({ y: y(10 ** e), text: powerText(e) });
  axes(g, box, xTicks, yTicks);
  g.save();
  g.beginPath();
  g.rect(box.left, box.top, box.right - box.left, box.bottom - box.top);
  g.clip();
  exact.forEach((odds, k) => {
    g.strokeStyle = Colours[k];
    g.setLineDash([4, 4]);
    g.beginPath();
    g.moveTo(box.left, y(odds));
    g.lineTo(box.right, y(odds));
    g.stroke();
    g.setLineDash([]);
    g.beginPath();
    let drawing = false;
    for (const p of points) {
      const hits = p.counters[k];
      if (hits === 0) {
        drawing = false;
        continue;
      }
      const px = x(p.draws), py = y(p.draws / hits);
      if (drawing) g.lineTo(px, py);
      else g.moveTo(px, py);
      drawing = true;
    }
    g.lineWidth = 1.5;
    g.stroke();
  });
  g.restore();
  g.textAlign = 'left';
  g.textBaseline = 'top';
  labels.forEach((label, k) => {
    const text = label.trim().replace(/\s+/g, ' ');
    const lx = box.left + 6 + (k % 2) * Math.min(150, (box.right - box.left) / 2);
    const ly = box.top + 4 + Math.floor(k / 2) * 13;
    // The exact odds' dashed lines of the top classes run through the
    // legend: a light backdrop keeps its words readable.
    g.fillStyle = 'rgba(255, 255, 255, 0.85)';
    g.fillRect(lx - 2, ly - 1, g.measureText(text).width + 4, 13);
    g.fillStyle = Colours[k];
    g.fillText(text, lx, ly);
  });
}

// points: [{years, net}] in euros, this run's; band: lotto-sim's money
// chart for a run that long ({labels, points: [{years, expected, low,
// high}]}, LottoWeb.cpp), or null while none is at hand: where 95 runs in
// 100 end, shaded, the net to expect, dashed, and its legend.
export function drawMoney(canvas, points, band, style) {
  const { g, width, height } = setUp(canvas);
  const box = { left: 70, top: 8, right: width - 8, bottom: height - 20 };
  const shaded = band ? band.points : [];
  let xMax = 1e-9, low = 0, high = 0;
  for (const p of points) {
    xMax = Math.max(xMax, p.years);
    low = Math.min(low, p.net);
    high = Math.max(high, p.net);
  }
  for (const b of shaded) {
    xMax = Math.max(xMax, b.years);
    low = Math.min(low, b.low, b.expected);
    high = Math.max(high, b.high, b.expected);
  }
  if (high - low < 1) low -= 1;
  const x = (v) => box.left + (v / xMax) * (box.right - box.left);
  const y = (v) => box.bottom - ((v - low) / (high - low)) * (box.bottom - box.top);
  const compact = new Intl.NumberFormat(style, { notation: 'compact', maximumFractionDigits: 1 });
  const format = (v) => compact.format(v);
  const xTicks = roundTicks(0, xMax, 4).map((v) => ({ x: x(v), text: format(v) }));
  const yTicks = roundTicks(low, high, 4).map((v) => ({ y: y(v), text: `${format(v)} €` }));
  axes(g, box, xTicks, yTicks);
  g.save();
  g.beginPath();
  g.rect(box.left, box.top, box.right - box.left, box.bottom - box.top);
  g.clip();
  if (shaded.length) {
    g.fillStyle = 'rgba(31, 119, 180, 0.2)';
    g.beginPath();
    shaded.forEach((b, i) => (i ? g.lineTo(x(b.years), y(b.low)) : g.moveTo(x(b.years), y(b.low))));
    for (let i = shaded.length - 1; i >= 0; --i) g.lineTo(x(shaded[i].years), y(shaded[i].high));
    g.closePath();
    g.fill();
  }
  g.strokeStyle = '#888';
  g.beginPath();
  g.moveTo(box.left, y(0));
  g.lineTo(box.right, y(0));
  g.stroke();
  g.strokeStyle = '#1f3a93';
  g.lineWidth = 1.5;
  g.setLineDash([4, 4]);
  g.beginPath();
  shaded.forEach((b, i) => (i ? g.lineTo(x(b.years), y(b.expected)) : g.moveTo(x(b.years), y(b.expected))));
  g.stroke();
  g.setLineDash([]);
  g.strokeStyle = '#b00020';
  g.beginPath();
  g.moveTo(x(0), y(0));
  for (const p of points) g.lineTo(x(p.years), y(p.net));
  g.stroke();
  g.restore();
  if (band) legend(g, box, band.labels);
}

// The money chart's legend, as lotto-sim's: this run, expected, the band.
function legend(g, box, labels) {
  const entries = [
    { text: labels.observed, stroke: '#b00020' },
    { text: labels.expected, stroke: '#1f3a93', dash: [4, 4] },
    { text: labels.band, fill: 'rgba(31, 119, 180, 0.2)' },
  ];
  g.font = '11px sans-serif';
  g.textAlign = 'left';
  g.textBaseline = 'middle';
  const widest = Math.max(...entries.map((e) => g.measureText(e.text).width));
  const left = box.right - widest - 36, top = box.top + 4;
  g.fillStyle = 'rgba(255, 255, 255, 0.85)';
  g.fillRect(left - 4, top - 2, widest + 36, entries.length * 14 + 4);
  entries.forEach((e, i) => {
    const yy = top + 7 + i * 14;
    if (e.fill) {
      g.fillStyle = e.fill;
      g.fillRect(left, yy - 4, 20, 8);
    } else {
      g.strokeStyle = e.stroke;
      g.lineWidth = 1.5;
      g.setLineDash(e.dash || []);
      g.beginPath();
      g.moveTo(left, yy);
      g.lineTo(left + 20, yy);
      g.stroke();
      g.setLineDash([]);
    }
    g.fillStyle = '#333';
    g.fillText(e.text, left + 26, yy);
  });
}
