import { describe, expect, it } from "vitest";
import { desktopSetting, hardwareProblemKey, parseNetworkField, testReceiptLines } from "./printer-choice";

describe("network printer field", () => {
  it.each([
    ["192.168.1.50:9101", { host: "192.168.1.50", port: 9101 }],
    ["  192.168.1.50  ", { host: "192.168.1.50" }],
    ["192.168.1.50:abc", { host: "192.168.1.50" }],
    ["192.168.1.50:0", { host: "192.168.1.50" }],
    [":9100", null],
    ["", null],
    ["192.168.1.50:70000", { error: "port_range" }],
    ["fe80::1", { host: "fe80::1" }],
    ["[fd00::12]:9101", { host: "fd00::12", port: 9101 }],
    ["[fd00::12]", { host: "fd00::12" }],
    ["[fd00::12]:65536", { error: "port_range" }],
  ])("%s", (text, expected) => expect(parseNetworkField(text)).toEqual(expected));
});

describe("desktop saves", () => {
  it("a first system printer gets 80 mm, automatic printing and no drawer; other transports' fields go", () => {
    expect(desktopSetting(undefined, { name: "Counter", via: "system" })).toEqual({ name: "Counter", via: "system", width: 48, auto: true, drawer: false });
    const network = { name: "h", via: "network" as const, host: "h", port: 9101, width: 32 as const, auto: false, drawer: true };
    expect(desktopSetting(network, { name: "Counter", via: "system" })).toEqual({ name: "Counter", via: "system", width: 32, auto: false, drawer: true });
  });

  it("test receipt and problem messages", () => {
    expect(testReceiptLines("", "Printer works. Asante!", 32)[2].left).toBe("12345678901234567890123456789012");
    expect(testReceiptLines(undefined, "x", 48)[0]).toEqual({ left: "Tellimoro", bold: true, center: true });
    expect(hardwareProblemKey("not_local")).toBe("hwProblemNotLocal");
    expect(hardwareProblemKey("unreachable")).toBe("hwProblemUnreachable");
  });
});
