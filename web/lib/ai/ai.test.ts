import { describe, expect, it } from "vitest";
import { ServerCallError } from "../../data/remote";
import { aiAvailability, aiErrorKey, fillPlaceholders } from ".";

describe("assistant failures and availability", () => {
  it.each([
    ["limit", "aiLimitPhoto", "aiLimitDay"],
    ["daily_limit", "impLimit", "impLimit"],
    ["busy", "aiBusy", "aiBusy"],
    ["needs_account", "aiNeedsAccount", "aiNeedsAccount"],
    ["not_signed_in", "aiNeedsAccount", "aiNeedsAccount"],
    ["network", "aiNeedsNetwork", "aiNeedsNetwork"],
    ["not_ready", "aiNotOn", "aiNotOn"],
    ["not_configured", "aiNotOn", "aiNotOn"],
    ["server_error", "impFailed", "aiFailed"],
  ])("%s reads %s for photos and %s for texts", (code, photo, text) => {
    expect([aiErrorKey(new ServerCallError(code), "photo"), aiErrorKey(new ServerCallError(code), "text")]).toEqual([photo, text]);
  });

  it("is off, then needs an account, then the network", () => {
    expect([aiAvailability(false, true, true), aiAvailability(true, false, true), aiAvailability(true, true, false), aiAvailability(true, true, true)]).toEqual(["off", "no-account", "offline", "ready"]);
  });
});

describe("fillPlaceholders", () => {
  it.each([
    ["Hello {name}, you owe {amount}.", { name: "Amina", amount: "KES 450" }, "Hello Amina, you owe KES 450."],
    ["Habari {name}, karibu tena!", { name: "" }, "Habari, karibu tena!"],
    ["  {greeting}  Asante {missing} !\t\tKaribu ", {}, "Asante! Karibu"],
  ])("%s", (text, values, expected) => {
    expect(fillPlaceholders(text, values)).toBe(expected);
  });
});
