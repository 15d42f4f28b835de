// Phone numbers are read and shown by the business record too (web/data/basics/phone.ts).
export { examplePhone, formatPhone, localPhone, normalizePhone, telLink, type CountryArg } from "../../data/basics/phone";
