// Only Kenya offers eTIMS; a missing or unknown country code counts as Kenya.
import { countryList } from "../lib/region";

export function offersEtims(code: string | undefined): boolean {
  if (!code) return true;
  if (!countryList.some((c) => c.code === code)) return true;
  return code === "KE";
}
