// The tip as the window takes it: seven fields, six numbers 1..49 and the
// super number 0..9.

// What a field keeps of what was typed or pasted: digits only, at most two
// (one in the super number's field); a number below 1 becomes 1, one above
// 49 becomes 49. An empty field stays empty.
export function fieldText(text, isSuper) {
  const digits = String(text).replace(/[^0-9]/g, '').slice(0, isSuper ? 1 : 2);
  if (isSuper || digits === '') return digits;
  const n = Number(digits);
  return n < 1 ? '1' : n > 49 ? '49' : digits;
}

// Start's acceptance of the seven field texts (six numbers, then the super
// number): the first empty field in that order, or the six numbers sorted
// and whether one of them is there twice.
//   {field: k}                                        field k holds no number
//   {numbers: [...], twice: true}                     shown sorted, not taken
//   {numbers: [...], superZahl: z, twice: false}      taken
export function acceptTip(texts) {
  const values = [];
  for (let k = 1; k <= 7; ++k) {
    const text = texts[k - 1];
    if (!/^[0-9]+$/.test(text)) return { field: k };
    values.push(Number(text));
  }
  const numbers = values.slice(0, 6).sort((a, b) => a - b);
  const twice = numbers.some((n, i) => i > 0 && numbers[i - 1] === n);
  return twice ? { numbers, twice } : { numbers, superZahl: values[6], twice };
}

// A tip from the address: "1,3,8,17,22,49" and "5", each field as it would
// take the text; null for anything else.
export function tipFromQuery(tip, superZahl) {
  if (tip === null) return null;
  const parts = tip.split(',');
  if (parts.length !== 6) return null;
  return { fields: parts.map((p) => fieldText(p, false)), superZahl: superZahl === null ? '' : fieldText(superZahl, true) };
}
