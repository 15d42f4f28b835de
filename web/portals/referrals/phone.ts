// The Kenyan mobile numbers that the partner and sales programmes pay out to: M-Pesa needs a
// Safaricom-style line, so anything that is not one is refused rather than guessed at.

/** `254` + `7` or `1` + eight digits, from the national or international form; else "". */
export function kenyanPhone(text: string | null | undefined): string {
  let digits = String(text ?? "").replace(/\D/g, "");
  if (/^0[17]\d{8}$/.test(digits)) digits = `254${digits.slice(1)}`;
  else if (/^[17]\d{8}$/.test(digits)) digits = `254${digits}`;
  return /^254[17]\d{8}$/.test(digits) ? digits : "";
}

/** A valid number in national form, grouped 4-3-3 ("0712 345 678"); anything else as given. */
export function displayPhone(text: string): string {
  const phone = /^254[17]\d{8}$/.test(text) ? text : "";
  if (!phone) return text;
  const local = `0${phone.slice(3)}`;
  return `${local.slice(0, 4)} ${local.slice(4, 7)} ${local.slice(7)}`;
}
