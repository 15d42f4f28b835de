import { describe, expect, it } from "vitest";
import { printedDigits, upcEOf } from "./printed-digits";

describe("the digits under a UPC code's bars", () => {
  it.each([
    ["upc_e", "0012345000065", "01234565"],
    ["upc_e", "0012000003455", "01234505"],
    ["upc_e", "0045600000784", "04567834"],
    ["upc_e", "0012345000072", "01234572"],
    ["upc_e", "0012300000451", "01234531"],
    ["upc_a", "0036000291452", "036000291452"],
    ["ean_13", "0036000291452", "036000291452"],
    ["ean_13", "5901234123457", "5901234123457"],
    ["ean_8", "96385074", "96385074"],
    ["upc_e", "01234565", "01234565"],
    ["code_128", "0012345000065", "0012345000065"],
  ])("%s %s reads %s", (format, text, printed) => {
    expect(printedDigits(format, text)).toBe(printed);
  });

  it("finds no UPC-E form where the number has none", () => {
    expect(upcEOf("036000291452")).toBeNull();
    expect(upcEOf("212345000065")).toBeNull();
  });
});
