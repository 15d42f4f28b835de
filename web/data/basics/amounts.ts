// Amounts to the cent and quantities to the millionth: the roundings every figure of the shop
// goes through, from a sale's total to a product's stock on hand.
/**
 * Rounds to cents, halves towards positive infinity, judged on the amount as it is written:
 * the shortest decimal form that reads back as the same double. 4.015 is stored just below
 * 4.015, yet a shop means 4.015 and expects 4.02; -1.005 gives -1.
 */
export function roundMoney(x: number): number {
  const scaled = x * 100;
  const fraction = scaled - Math.floor(scaled);
  // Away from a half cent the binary error cannot change the outcome; Math.round already
  // sends halves towards positive infinity. Infinities and NaN fail this test too, and the
  // test is kept this small so that balance loops can take it inline.
  if (Math.abs(fraction - 0.5) > 1e-6 + Math.abs(scaled) * 1e-12) {
    const cents = Math.round(scaled);
    return cents === 0 ? 0 : cents / 100; // never -0, which would show as "-0"
  }
  return Number.isFinite(x) ? roundFromDecimal(x) : x;
}

function roundFromDecimal(x: number): number {
  const negative = x < 0;
  const text = String(Math.abs(x));
  const match = /^(\d+)(?:\.(\d+))?(?:e([+-]\d+))?$/.exec(text);
  if (!match) return Math.round(x * 100) / 100;
  const fraction = match[2] ?? "";
  const digits = BigInt(match[1] + fraction);
  // |x| = digits × 10^exponent; cents = |x| × 100.
  const exponent = Number(match[3] ?? 0) - fraction.length + 2;
  let cents: bigint;
  if (exponent >= 0) {
    cents = digits * 10n ** BigInt(exponent);
  } else {
    const divisor = 10n ** BigInt(-exponent);
    cents = digits / divisor;
    const twiceRest = (digits % divisor) * 2n;
    // A positive half goes up; a negative half goes up too, that is towards zero.
    if (negative ? twiceRest > divisor : twiceRest >= divisor) cents += 1n;
  }
  if (cents === 0n) return 0;
  return Number(`${negative ? "-" : ""}${cents}e-2`);
}

/**
 * Quantities are not money: weighed and measured goods are sold by the gram and the millilitre
 * (0.125 kg), so a quantity keeps six decimals, enough for any unit a shop sells in, and loses
 * only the binary noise of adding them (0.1 + 0.2).
 */
export function roundQuantity(x: number): number {
  const rounded = Math.round(x * 1e6) / 1e6;
  return rounded === 0 ? 0 : rounded; // never -0
}
