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
export { countryName, sortedCountries } from "./names";
export { normalizePhone, localPhone, telLink, examplePhone, formatPhone, type CountryArg } from "./phone";
export { whatsappLink, smsLink } from "./messaging";
export {
  isoDay,
  clockTime,
  joinDateTime,
  formatTime,
  formatDay,
  formatDayTime,
  monthRange,
  formatDate,
  formatDateTime,
} from "./dates";
export { CountrySelect, type CountrySelectProps } from "./CountrySelect";
