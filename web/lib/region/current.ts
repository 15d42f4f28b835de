// The page's country is kept on the floor (web/data/basics/current-country.ts), where the
// business record sets it and the feature switches read it.
import { currentCountry } from "../../data/basics/current-country";

export { currentCountry, currentCurrency, resetCountryForTests, setCountry, useCountry } from "../../data/basics/current-country";

/** The name to show for mobile money: the country's own service, else the generic words. */
export function mobileMoneyLabel(t: (key: string) => string): string {
  return currentCountry().momo ?? t("methodMobileMoney");
}
