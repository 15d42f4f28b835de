// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from "vitest";
import { countryOf } from "./countries";
import { resetCountryForTests, setCountry } from "./current";
import { examplePhone, formatPhone, localPhone, normalizePhone, telLink } from "./phone";

afterEach(() => {
  resetCountryForTests();
  localStorage.clear();
});

describe("normalizePhone", () => {
  it.each([
    // Kenya: nsn 9, trunk "0"
    ["KE", "0712 345 678", "254712345678"],
    ["KE", "712345678", "254712345678"],
    ["KE", "+254 712 345 678", "254712345678"],
    ["KE", "00254712345678", "254712345678"],
    ["KE", "254712345678", "254712345678"],
    ["KE", " (0712) 345-678 ", "254712345678"],
    ["KE", "071234567", undefined],
    ["KE", "07123456789", undefined],
    ["KE", "12345678", undefined],
    ["KE", "", undefined],
    ["KE", "   ", undefined],
    ["KE", "phone", undefined],
    // Nigeria: nsn 10, trunk
    ["NG", "0803 123 4567", "2348031234567"],
    ["NG", "8031234567", "2348031234567"],
    ["NG", "0712 345 678", undefined],
    // Senegal: nsn 9, no trunk prefix
    ["SN", "77 123 45 67", "221771234567"],
    ["SN", "0771234567", undefined],
    ["SN", "221771234567", "221771234567"],
    // Benin: nsn 10, no trunk prefix (a leading 0 is part of the number there)
    ["BJ", "0197123456", "2290197123456"],
    // Egypt: a two-digit calling code
    ["EG", "010 1234 5678", "201012345678"],
    // other countries' numbers only with "+" or "00"
    ["KE", "+234 803 123 4567", "2348031234567"],
    ["KE", "0044 20 7946 0958", "442079460958"],
    ["KE", "+12", undefined],
    ["KE", "+1234 5678", "12345678"],
    ["KE", "+1234567", undefined],
    ["KE", "001234567", undefined],
    ["KE", "0012345678", "12345678"],
    // more than 15 digits is no phone number, in any form
    ["KE", "+1234567890123456", undefined],
    ["KE", "001234567890123456", undefined],
    ["KE", "+123456789012345", "123456789012345"],
  ])("%s %j → %j", (country, text, expected) => {
    expect(normalizePhone(text, country)).toBe(expected);
  });

  it("uses the current country when none is given, and takes a record too", () => {
    setCountry("NG");
    expect(normalizePhone("08031234567")).toBe("2348031234567");
    expect(normalizePhone("0712345678", countryOf("KE"))).toBe("254712345678");
    expect(normalizePhone(null)).toBeUndefined();
  });
});

describe("localPhone, telLink, examplePhone", () => {
  it.each([
    ["KE", "254712345678", "0712345678"],
    ["NG", "254712345678", "+254712345678"],
    ["SN", "221771234567", "771234567"],
    ["KE", "25471234567", "+25471234567"],
    ["KE", "", ""],
  ])("localPhone %s %j → %j", (country, digits, expected) => {
    expect(localPhone(digits, country)).toBe(expected);
  });

  it.each([
    ["KE", "0712 345 678", "tel:+254712345678"],
    ["KE", "12", undefined],
  ])("telLink %s %j → %j", (country, text, expected) => {
    expect(telLink(text, country)).toBe(expected);
  });

  it.each([
    ["KE", "0712 345 678"],
    ["SN", "712 345 678"],
    ["NG", "0712 345 6789"],
    ["CV", "712 345 6"],
    ["BW", "712 345 67"],
  ])("examplePhone %s → %j", (country, expected) => {
    expect(examplePhone(country)).toBe(expected);
  });

  it("gives examples that read back as numbers of their country", () => {
    for (const code of ["KE", "SN", "NG", "CV", "EG", "BJ"]) {
      const digits = normalizePhone(examplePhone(code), code);
      expect(digits, code).toBeDefined();
      expect(localPhone(digits, code).replace(/\D/g, "")).toBe(examplePhone(code).replace(/\D/g, ""));
    }
  });
});

describe("formatPhone", () => {
  it.each([
    ["KE", "0722111222", "0722 111 222"],
    ["KE", "254722111222", "0722 111 222"],
    ["KE", " 0722 111 222 ", "0722 111 222"],
    ["KE", "+254 722-111-222", "0722 111 222"],
    ["NG", "08031234567", "0803 123 4567"],
    ["SN", "771234567", "771 234 567"],
    // another country's number keeps its calling code apart
    ["KE", "+2348031234567", "+234 803 123 4567"],
    ["NG", "254722111222", "254722111222"],
    ["NG", "+254722111222", "+254 722 111 222"],
    ["KE", "+12125550100", "+12125550100"],
    // what reads as no number is shown as typed
    ["KE", "0722 111 222 / 0733 444 555", "0722 111 222 / 0733 444 555"],
    ["KE", "Call the shop", "Call the shop"],
    ["KE", "", ""],
    ["KE", null, ""],
  ])("%s %j → %j", (country, text, expected) => {
    expect(formatPhone(text, country)).toBe(expected);
  });
});
