// The countries a shop can trade in: calling code, currency, VAT and mobile money of each, and
// which of the outside services (M-Pesa's API, eTIMS) a country has. The business record reads
// them when a shop is set up; the region module (web/lib/region) names them for the screens.
export interface Country {
  /** ISO 3166-1 alpha-2. */
  code: string;
  /** English name; shown names come from `countryName`. */
  name: string;
  /** International calling code, digits only. */
  dial: string;
  /** ISO 4217. */
  currency: string;
  /** Digits of a national subscriber number, without the trunk "0". */
  nsn: number;
  /** National numbers are written with a leading "0". */
  trunk: boolean;
  /** Standard VAT rate in percent; 0 where there is none. */
  vat: number;
  /** The usual mobile-money service, where one dominates. */
  momo?: string;
}

export const countryList: readonly Country[] = [
  { code: "DZ", name: "Algeria", dial: "213", currency: "DZD", nsn: 9, trunk: true, vat: 19 },
  { code: "AO", name: "Angola", dial: "244", currency: "AOA", nsn: 9, trunk: false, vat: 14 },
  { code: "BJ", name: "Benin", dial: "229", currency: "XOF", nsn: 10, trunk: false, vat: 18, momo: "MoMo" },
  { code: "BW", name: "Botswana", dial: "267", currency: "BWP", nsn: 8, trunk: false, vat: 14 },
  { code: "BF", name: "Burkina Faso", dial: "226", currency: "XOF", nsn: 8, trunk: false, vat: 18, momo: "Orange Money" },
  { code: "BI", name: "Burundi", dial: "257", currency: "BIF", nsn: 8, trunk: false, vat: 18 },
  { code: "CV", name: "Cabo Verde", dial: "238", currency: "CVE", nsn: 7, trunk: false, vat: 15 },
  { code: "CM", name: "Cameroon", dial: "237", currency: "XAF", nsn: 9, trunk: false, vat: 19.25 },
  { code: "CF", name: "Central African Republic", dial: "236", currency: "XAF", nsn: 8, trunk: false, vat: 19 },
  { code: "TD", name: "Chad", dial: "235", currency: "XAF", nsn: 8, trunk: false, vat: 18 },
  { code: "KM", name: "Comoros", dial: "269", currency: "KMF", nsn: 7, trunk: false, vat: 10 },
  { code: "CG", name: "Congo", dial: "242", currency: "XAF", nsn: 9, trunk: false, vat: 18 },
  { code: "CD", name: "DR Congo", dial: "243", currency: "CDF", nsn: 9, trunk: true, vat: 16 },
  { code: "CI", name: "Côte d'Ivoire", dial: "225", currency: "XOF", nsn: 10, trunk: false, vat: 18 },
  { code: "DJ", name: "Djibouti", dial: "253", currency: "DJF", nsn: 8, trunk: false, vat: 10 },
  { code: "EG", name: "Egypt", dial: "20", currency: "EGP", nsn: 10, trunk: true, vat: 14 },
  { code: "GQ", name: "Equatorial Guinea", dial: "240", currency: "XAF", nsn: 9, trunk: false, vat: 15 },
  { code: "ER", name: "Eritrea", dial: "291", currency: "ERN", nsn: 7, trunk: true, vat: 0 },
  { code: "SZ", name: "Eswatini", dial: "268", currency: "SZL", nsn: 8, trunk: false, vat: 15, momo: "MoMo" },
  { code: "ET", name: "Ethiopia", dial: "251", currency: "ETB", nsn: 9, trunk: true, vat: 15, momo: "telebirr" },
  { code: "GA", name: "Gabon", dial: "241", currency: "XAF", nsn: 8, trunk: false, vat: 18 },
  { code: "GM", name: "Gambia", dial: "220", currency: "GMD", nsn: 7, trunk: false, vat: 15 },
  { code: "GH", name: "Ghana", dial: "233", currency: "GHS", nsn: 9, trunk: true, vat: 15, momo: "MoMo" },
  { code: "GN", name: "Guinea", dial: "224", currency: "GNF", nsn: 9, trunk: false, vat: 18, momo: "Orange Money" },
  { code: "GW", name: "Guinea-Bissau", dial: "245", currency: "XOF", nsn: 9, trunk: false, vat: 19 },
  { code: "KE", name: "Kenya", dial: "254", currency: "KES", nsn: 9, trunk: true, vat: 16, momo: "M-Pesa" },
  { code: "LS", name: "Lesotho", dial: "266", currency: "LSL", nsn: 8, trunk: false, vat: 15, momo: "M-Pesa" },
  { code: "LR", name: "Liberia", dial: "231", currency: "LRD", nsn: 9, trunk: true, vat: 10, momo: "MoMo" },
  { code: "LY", name: "Libya", dial: "218", currency: "LYD", nsn: 9, trunk: true, vat: 0 },
  { code: "MG", name: "Madagascar", dial: "261", currency: "MGA", nsn: 9, trunk: true, vat: 20, momo: "MVola" },
  { code: "MW", name: "Malawi", dial: "265", currency: "MWK", nsn: 9, trunk: true, vat: 16.5, momo: "Airtel Money" },
  { code: "ML", name: "Mali", dial: "223", currency: "XOF", nsn: 8, trunk: false, vat: 18, momo: "Orange Money" },
  { code: "MR", name: "Mauritania", dial: "222", currency: "MRU", nsn: 8, trunk: false, vat: 16 },
  { code: "MU", name: "Mauritius", dial: "230", currency: "MUR", nsn: 8, trunk: false, vat: 15 },
  { code: "MA", name: "Morocco", dial: "212", currency: "MAD", nsn: 9, trunk: true, vat: 20 },
  { code: "MZ", name: "Mozambique", dial: "258", currency: "MZN", nsn: 9, trunk: false, vat: 16, momo: "M-Pesa" },
  { code: "NA", name: "Namibia", dial: "264", currency: "NAD", nsn: 9, trunk: true, vat: 15 },
  { code: "NE", name: "Niger", dial: "227", currency: "XOF", nsn: 8, trunk: false, vat: 19 },
  { code: "NG", name: "Nigeria", dial: "234", currency: "NGN", nsn: 10, trunk: true, vat: 7.5 },
  { code: "RW", name: "Rwanda", dial: "250", currency: "RWF", nsn: 9, trunk: true, vat: 18, momo: "MoMo" },
  { code: "ST", name: "São Tomé and Príncipe", dial: "239", currency: "STN", nsn: 7, trunk: false, vat: 15 },
  { code: "SN", name: "Senegal", dial: "221", currency: "XOF", nsn: 9, trunk: false, vat: 18, momo: "Wave" },
  { code: "SC", name: "Seychelles", dial: "248", currency: "SCR", nsn: 7, trunk: false, vat: 15 },
  { code: "SL", name: "Sierra Leone", dial: "232", currency: "SLE", nsn: 8, trunk: true, vat: 15, momo: "Orange Money" },
  { code: "SO", name: "Somalia", dial: "252", currency: "USD", nsn: 9, trunk: true, vat: 0, momo: "EVC Plus" },
  { code: "ZA", name: "South Africa", dial: "27", currency: "ZAR", nsn: 9, trunk: true, vat: 15 },
  { code: "SS", name: "South Sudan", dial: "211", currency: "SSP", nsn: 9, trunk: true, vat: 18 },
  { code: "SD", name: "Sudan", dial: "249", currency: "SDG", nsn: 9, trunk: true, vat: 17 },
  { code: "TZ", name: "Tanzania", dial: "255", currency: "TZS", nsn: 9, trunk: true, vat: 18, momo: "M-Pesa" },
  { code: "TG", name: "Togo", dial: "228", currency: "XOF", nsn: 8, trunk: false, vat: 18 },
  { code: "TN", name: "Tunisia", dial: "216", currency: "TND", nsn: 8, trunk: false, vat: 19 },
  { code: "UG", name: "Uganda", dial: "256", currency: "UGX", nsn: 9, trunk: true, vat: 18 },
  { code: "ZM", name: "Zambia", dial: "260", currency: "ZMW", nsn: 9, trunk: true, vat: 16 },
  { code: "ZW", name: "Zimbabwe", dial: "263", currency: "USD", nsn: 9, trunk: true, vat: 15, momo: "EcoCash" },
];

const byCode = new Map(countryList.map((c) => [c.code, c]));

export function isCountryCode(value: unknown): value is string {
  return typeof value === "string" && byCode.has(value);
}

/** A missing or unknown code is Kenya. */
export function countryOf(code?: string | null): Country {
  return (code ? byCode.get(code) : undefined) ?? byCode.get("KE")!;
}

export type CountryGate = "mpesa_api" | "etims";

const gates: Record<CountryGate, readonly string[]> = { mpesa_api: ["KE"], etims: ["KE"] };

export function inCountryGate(code: string | null | undefined, gate: CountryGate): boolean {
  return (gates[gate] ?? []).includes(countryOf(code).code);
}
