export {
  countryList,
  countryOf,
  isCountryCode,
  inCountryGate,
  flagEmoji,
  guessCountry,
  type Country,
  type CountryGate,
} from "./countries";
export { currentCountry, currentCurrency, setCountry, useCountry, mobileMoneyLabel } from "./current";
