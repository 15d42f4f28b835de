// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from "vitest";
import { resetAbilitiesForTests } from "./abilities";
import { DOWNLOAD_EVENT, blobToBase64, bytesToBase64, saveBlob } from "./files";

const w = window as unknown as Record<string, unknown>;
const g = globalThis as unknown as Record<string, unknown>;

afterEach(() => {
  delete w.tellimoroDesktop;
  delete g.Capacitor;
  resetAbilitiesForTests();
  vi.restoreAllMocks();
});

describe("base64", () => {
  it("encodes bytes across slice boundaries as the standard alphabet does", async () => {
    const bytes = new Uint8Array(100_001).map((_, i) => (i * 31 + 7) & 255);
    expect(bytesToBase64(bytes)).toBe(Buffer.from(bytes).toString("base64"));
    expect(bytesToBase64(new Uint8Array())).toBe("");
    expect(await blobToBase64(new Blob([bytes.subarray(0, 1000)]))).toBe(Buffer.from(bytes.subarray(0, 1000)).toString("base64"));
  });
});

describe("saveBlob", () => {
  function watchClicks() {
    const clicked: string[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (this: HTMLAnchorElement) {
      clicked.push(this.download);
    });
    return clicked;
  }

  it("on the web clicks a download link and answers true", async () => {
    const clicked = watchClicks();
    expect(await saveBlob(new Blob(["a"]), "a.csv")).toBe(true);
    expect(clicked).toEqual(["a.csv"]);
  });

  it("in the desktop shell answers what the shell reports for that file", async () => {
    w.tellimoroDesktop = { invoke: () => Promise.reject("unavailable") };
    const clicked = watchClicks();
    const first = saveBlob(new Blob(["a"]), "sales.xlsx");
    const second = saveBlob(new Blob(["b"]), "stock.csv");
    expect(clicked).toEqual(["sales.xlsx", "stock.csv"]);
    const report = (name: string, saved: boolean) =>
      window.dispatchEvent(new CustomEvent(DOWNLOAD_EVENT, { detail: { name, file: name, saved } }));
    report("stock.csv", false);
    report("sales.xlsx", true);
    expect(await first).toBe(true);
    expect(await second).toBe(false);
  });

  it("in the mobile shell saves through the plugin only with the save-file ability", async () => {
    const saveFile = vi.fn((_o?: unknown) => Promise.resolve({ saved: true }));
    g.Capacitor = {
      isNativePlatform: () => true,
      Plugins: { ZembroNative: { abilities: () => Promise.resolve({ level: 2, list: ["save-file"] }), saveFile } },
    };
    expect(await saveBlob(new Blob(["hi"]), "a.txt")).toBe(true);
    expect(saveFile).toHaveBeenCalledWith({ name: "a.txt", mime: "application/octet-stream", data: "aGk=" });

    resetAbilitiesForTests();
    (g.Capacitor as { Plugins: { ZembroNative: Record<string, unknown> } }).Plugins.ZembroNative.abilities = () =>
      Promise.resolve({ level: 2, list: [] });
    expect(await saveBlob(new Blob(["hi"], { type: "text/plain" }), "a.txt")).toBe(false);
    expect(saveFile).toHaveBeenCalledTimes(1);
  });
});
