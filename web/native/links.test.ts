// @vitest-environment happy-dom
import { describe, expect, it, vi } from "vitest";
import { interceptExternalLinks, isExternalLink } from "./links";

describe("isExternalLink", () => {
  it.each([
    ["/more", "zembro://localhost", false],
    ["customers/1", "zembro://localhost", false],
    ["https://tellimoro.com/r/abc", "zembro://localhost", true],
    ["http://zembro.localhost/app", "zembro://localhost", true],
    ["mailto:shop@example.com", "zembro://localhost", true],
    ["TEL:+254700000000", "zembro://localhost", true],
    ["whatsapp://send?phone=1", "zembro://localhost", true],
    ["sms:+254700000000", "zembro://localhost", true],
    ["javascript:alert(1)", "zembro://localhost", false],
    ["ftp://example.com/", "zembro://localhost", false],
    ["zembro://localhost/sales", "zembro://localhost", false],
    ["https://shop.example/x", "https://shop.example", false],
    ["https://other.example/x", "https://shop.example", true],
    ["http://[::1", "https://shop.example", false],
  ])("%s on %s → %s", (href, origin, external) => {
    expect(isExternalLink(href, origin)).toBe(external);
  });
});

describe("interceptExternalLinks", () => {
  it("sends outside links and window.open addresses to open_external, and nothing else", async () => {
    const invoke = vi.fn(() => Promise.reject("unavailable"));
    (window as unknown as Record<string, unknown>).tellimoroDesktop = { invoke };
    const browserOpen = vi.fn(() => null);
    window.open = browserOpen as unknown as typeof window.open;
    interceptExternalLinks();
    interceptExternalLinks(); // once per page

    document.body.innerHTML = `
      <a id="out" href="https://example.com/help"><span id="inner">help</span></a>
      <a id="in" href="/more">more</a>
      <a id="tel" href="tel:+254700000000">call</a>`;
    const click = (id: string) => {
      const event = new MouseEvent("click", { bubbles: true, cancelable: true });
      document.getElementById(id)!.dispatchEvent(event);
      return event.defaultPrevented;
    };
    expect(click("inner")).toBe(true);
    expect(click("tel")).toBe(true);
    expect(click("in")).toBe(false);
    expect(invoke.mock.calls).toEqual([
      ["open_external", { url: "https://example.com/help" }],
      ["open_external", { url: "tel:+254700000000" }],
    ]);

    // A click another handler already took care of is left alone.
    const taken = (e: Event) => e.preventDefault();
    window.addEventListener("click", taken, true); // runs before the document's capturing listeners
    document.getElementById("out")!.dispatchEvent(new MouseEvent("click", { bubbles: true, cancelable: true }));
    window.removeEventListener("click", taken, true);
    expect(invoke).toHaveBeenCalledTimes(2);

    expect(window.open("https://example.com/x", "_blank")).toBeNull();
    expect(invoke).toHaveBeenLastCalledWith("open_external", { url: "https://example.com/x" });
    window.open("/receipt", "_blank");
    window.open();
    expect(browserOpen).toHaveBeenCalledTimes(2);
    expect(invoke).toHaveBeenCalledTimes(3);
    await Promise.resolve(); // the command's errors are swallowed
  });
});
