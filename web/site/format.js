// Numbers as the window writes them, for the page's language.

export const styles = {
  de: { thousands: '.', decimal: ',' },
  en: { thousands: ',', decimal: '.' },
};

function grouped(digits, thousands) {
  let out = '';
  for (let i = 0; i < digits.length; ++i) {
    if (i > 0 && (digits.length - i) % 3 === 0) out += thousands;
    out += digits[i];
  }
  return out;
}

const Fifteen = 10n ** 15n;

// A count as the window shows it: grouped up to fifteen digits; from 10^15
// on, fifteen significant digits, rounded half up, in scientific notation
// without grouping (10^15 is "1E15", 2^64 - 1 "1,84467440737096E19" in German).
export function countText(n, style) {
  const value = BigInt(n);
  if (value < Fifteen) return grouped(value.toString(), style.thousands);
  const all = value.toString();
  let exponent = all.length - 1;
  let digits = BigInt(all.slice(0, 15)) + (all[15] >= '5' ? 1n : 0n);
  let text = digits.toString();
  if (text.length > 15) {
    exponent += 1;
    text = text.slice(0, 15);
  }
  text = text.replace(/0+$/, '');
  return text[0] + (text.length > 1 ? style.decimal + text.slice(1) : '') + 'E' + exponent;
}

// One hit in how many draws, rounded down; 0 while there is no hit.
export function quote(draws, hits) {
  const h = BigInt(hits);
  return h === 0n ? 0n : BigInt(draws) / h;
}
