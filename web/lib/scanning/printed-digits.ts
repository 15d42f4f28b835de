// The digits a UPC code carries under its bars. ZXing answers UPC-A and UPC-E in the 13-digit
// EAN form (0036000291452, 0012345000065); a shop types the printed form, browsers' own
// detectors answer it, and products are found by it (036000291452, 01234565).

/** The UPC-E form of a 12-digit UPC-A number, when it has one. */
export function upcEOf(upcA: string): string | null {
  if (!/^[01]\d{11}$/.test(upcA)) return null;
  const system = upcA[0];
  const maker = upcA.slice(1, 6);
  const item = upcA.slice(6, 11);
  const check = upcA[11];
  let middle: string | null = null;
  if (/^[0-2]00$/.test(maker.slice(2)) && item.startsWith("00")) middle = maker.slice(0, 2) + item.slice(2) + maker[2];
  else if (maker.slice(3) === "00" && item.startsWith("000")) middle = maker.slice(0, 3) + item.slice(3) + "3";
  else if (maker[4] === "0" && item.startsWith("0000")) middle = maker.slice(0, 4) + item[4] + "4";
  else if (item.startsWith("0000") && item[4] >= "5") middle = maker + item[4];
  return middle ? system + middle + check : null;
}

/** A code as the reader answered it, in the form printed under its bars. */
export function printedDigits(format: string, text: string): string {
  const ean = /^0\d{12}$/.test(text);
  if (format === "upc_e" && ean) return upcEOf(text.slice(1)) ?? text;
  // An EAN-13 that starts with 0 is a UPC-A: the same bars, printed as 12 digits.
  if ((format === "upc_a" || format === "ean_13") && ean) return text.slice(1);
  return text;
}
