import { describe, expect, it } from "vitest";
import { smsLink, whatsappLink } from "./messaging";

describe("message links", () => {
  it.each([
    ["0712 345 678", "Habari & karibu!", "https://wa.me/254712345678?text=Habari%20%26%20karibu!", "sms:+254712345678?body=Habari%20%26%20karibu!"],
    ["", "Code: AB12 *now*", "https://wa.me/?text=Code%3A%20AB12%20*now*", "sms:?body=Code%3A%20AB12%20*now*"],
    [null, "a\nb", "https://wa.me/?text=a%0Ab", "sms:?body=a%0Ab"],
  ])("%s / %s", (phone, text, wa, sms) => {
    expect(whatsappLink(phone, text, "KE")).toBe(wa);
    expect(smsLink(phone, text, "KE")).toBe(sms);
  });
});
