// The table of countries sits on the floor (web/data/basics/countries.ts), which the business
// record reads; their flags and the time zones they are guessed from are the screens'.
export { countryList, countryOf, inCountryGate, isCountryCode, type Country, type CountryGate } from "../../data/basics/countries";

/** The two regional-indicator symbols that render as the country's flag. */
export function flagEmoji(code: string): string {
  return [...code.toUpperCase()]
    .map((letter) => String.fromCodePoint(0x1f1e6 + letter.charCodeAt(0) - 65))
    .join("");
}

const zones: Record<string, string> = {
  "Africa/Algiers": "DZ",
  "Africa/Luanda": "AO",
  "Africa/Porto-Novo": "BJ",
  "Africa/Gaborone": "BW",
  "Africa/Ouagadougou": "BF",
  "Africa/Bujumbura": "BI",
  "Atlantic/Cape_Verde": "CV",
  "Africa/Douala": "CM",
  "Africa/Bangui": "CF",
  "Africa/Ndjamena": "TD",
  "Indian/Comoro": "KM",
  "Africa/Brazzaville": "CG",
  "Africa/Kinshasa": "CD",
  "Africa/Lubumbashi": "CD",
  "Africa/Abidjan": "CI",
  "Africa/Djibouti": "DJ",
  "Africa/Cairo": "EG",
  "Africa/Malabo": "GQ",
  "Africa/Asmara": "ER",
  "Africa/Mbabane": "SZ",
  "Africa/Addis_Ababa": "ET",
  "Africa/Libreville": "GA",
  "Africa/Banjul": "GM",
  "Africa/Accra": "GH",
  "Africa/Conakry": "GN",
  "Africa/Bissau": "GW",
  "Africa/Nairobi": "KE",
  "Africa/Maseru": "LS",
  "Africa/Monrovia": "LR",
  "Africa/Tripoli": "LY",
  "Indian/Antananarivo": "MG",
  "Africa/Blantyre": "MW",
  "Africa/Bamako": "ML",
  "Africa/Nouakchott": "MR",
  "Indian/Mauritius": "MU",
  "Africa/Casablanca": "MA",
  "Africa/El_Aaiun": "MA",
  "Africa/Maputo": "MZ",
  "Africa/Windhoek": "NA",
  "Africa/Niamey": "NE",
  "Africa/Lagos": "NG",
  "Africa/Kigali": "RW",
  "Africa/Sao_Tome": "ST",
  "Africa/Dakar": "SN",
  "Indian/Mahe": "SC",
  "Africa/Freetown": "SL",
  "Africa/Mogadishu": "SO",
  "Africa/Johannesburg": "ZA",
  "Africa/Juba": "SS",
  "Africa/Khartoum": "SD",
  "Africa/Dar_es_Salaam": "TZ",
  "Africa/Lome": "TG",
  "Africa/Tunis": "TN",
  "Africa/Kampala": "UG",
  "Africa/Lusaka": "ZM",
  "Africa/Harare": "ZW",
};

function deviceZone(): string | undefined {
  try {
    return Intl.DateTimeFormat().resolvedOptions().timeZone;
  } catch {
    return undefined;
  }
}

/** The country of a time zone (the device's when none is given); Kenya for any other zone. */
export function guessCountry(timeZone?: string): string {
  const zone = timeZone ?? deviceZone();
  return (zone && Object.prototype.hasOwnProperty.call(zones, zone) && zones[zone]) || "KE";
}
