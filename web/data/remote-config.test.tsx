// @vitest-environment happy-dom
import { act, renderHook, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { resetCountryForTests, setCountry } from "./basics/current-country";
import { getMeta, setMeta } from "./db";
import { resetLiveQueriesForTests } from "./live";
import {
  dismissNotice,
  featureKeys,
  isFeatureOn,
  parseRemoteConfig,
  REMOTE_CONFIG_KEY,
  toolOn,
  useDismissedNotices,
  useFeature,
  useRemoteConfig,
  type RemoteConfig,
} from "./remote-config";
import { resetDataForTests } from "./testing/reset";

beforeEach(async () => {
  resetLiveQueriesForTests();
  resetCountryForTests();
  await resetDataForTests();
});
afterEach(() => resetLiveQueriesForTests());

function config(features: Record<string, unknown>): RemoteConfig {
  return parseRemoteConfig({ features })!;
}

describe("parseRemoteConfig", () => {
  it("keeps what the interface reads and drops the rest", () => {
    const parsed = parseRemoteConfig({
      business_id: "b1",
      suspended: "true",
      suspended_reason: 7,
      features: { layaway: false, labels: "no", stocktake: true },
      announcements: [
        { id: "a1", title_en: "New prices", tone: "urgent" },
        { id: "a2", title_sw: "Hakuna Kiingereza" },
        "not an object",
        { id: "a3", title_en: "Maintenance", title_sw: "Matengenezo", body_en: "Tonight", link_url: "https://x.co", tone: "critical" },
      ],
      support: { whatsapp: "254700000001" },
    });
    expect(parsed).toEqual({
      business_id: "b1",
      suspended: false,
      suspended_reason: "",
      features: { layaway: false, stocktake: true },
      announcements: [
        { id: "a1", title_en: "New prices", title_sw: "", body_en: "", body_sw: "", link_url: "", tone: "info" },
        { id: "a3", title_en: "Maintenance", title_sw: "Matengenezo", body_en: "Tonight", body_sw: "", link_url: "https://x.co", tone: "critical" },
      ],
      support: { whatsapp: "254700000001", phone: "" },
    });
  });

  it.each([null, "config", 3, [1, 2]])("answers null for %j", (raw) => {
    expect(parseRemoteConfig(raw)).toBeNull();
  });

  it("reads an anonymous answer without a business or support", () => {
    expect(parseRemoteConfig({ suspended: true, support: null })).toMatchObject({ business_id: null, suspended: true, support: null, features: {}, announcements: [] });
  });
});

describe("isFeatureOn", () => {
  it.each([
    // config, country, key, on
    [null, "KE", "stocktake", true],
    [null, "KE", "pay_qr", false],
    [{ pay_qr: true, mpesa_inbox: true }, "KE", "mpesa_inbox", false],
    [{ layaway: false, labels: "no" }, "KE", "layaway", false],
    [{ layaway: false, labels: "no" }, "KE", "labels", true],
    [{ etims: true }, "TZ", "etims", false],
    [{ etims: true }, "KE", "etims", true],
    [{ etims: false }, "KE", "etims", false],
    [{}, "UG", "etims", false],
  ] as const)("%j in %s: %s is %s", (features, country, key, on) => {
    expect(isFeatureOn(features ? config(features) : null, country, key)).toBe(on);
  });

  it("knows 45 keys, each once", () => {
    expect(new Set(featureKeys).size).toBe(45);
  });
});

describe("toolOn", () => {
  const withModules = (modules: Record<string, boolean>) => ({ preset: "retail", modules });
  it.each([
    ["deliveries", null, withModules({ deliveries: true }), true],
    ["deliveries", { deliveries: false }, withModules({ deliveries: true }), false],
    ["deliveries", null, withModules({ deliveries: false }), false],
    ["staff", { staff_pay: false }, withModules({ staff: true }), false],
    ["staff", null, withModules({ staff: true }), true],
    ["expiry", { expiry_tracking: false }, withModules({ expiry: true }), false],
    ["serials", null, null, false],
  ] as const)("%s with %j and %j: %s", (tool, features, business, on) => {
    expect(toolOn(tool, features ? config(features) : null, "KE", business)).toBe(on);
  });
});

describe("hooks", () => {
  it("useFeature: everything not switched off by the build is on without a configuration, and follows a new cache", async () => {
    setCountry("KE");
    const stocktake = renderHook(() => useFeature("stocktake"));
    const payQr = renderHook(() => useFeature("pay_qr"));
    const seen = renderHook(() => useRemoteConfig());
    await waitFor(() => expect(seen.result.current).toBeNull());
    expect(stocktake.result.current).toBe(true);
    expect(payQr.result.current).toBe(false);
    await act(async () => {
      await setMeta(REMOTE_CONFIG_KEY, { fetched_at: Date.now(), config: config({ stocktake: false }) });
    });
    await waitFor(() => expect(stocktake.result.current).toBe(false));
  });

  it("dismissNotice keeps the last 50 ids once each, and useDismissedNotices follows", async () => {
    const hook = renderHook(() => useDismissedNotices());
    await act(async () => {
      for (let i = 1; i <= 51; i++) await dismissNotice(`n${i}`);
      await dismissNotice("n51");
    });
    const ids = (await getMeta<string[]>("dismissed_notices"))!;
    expect(ids).toHaveLength(50);
    expect(ids[0]).toBe("n2");
    expect(ids[49]).toBe("n51");
    await waitFor(() => expect(hook.result.current).toEqual(ids));
  });

  it("useDismissedNotices answers nothing until the stored list is read, never an empty list first", async () => {
    await dismissNotice("a1");
    resetLiveQueriesForTests();
    const seen: Array<string[] | undefined> = [];
    renderHook(() => seen.push(useDismissedNotices()));
    await waitFor(() => expect(seen.at(-1)).toEqual(["a1"]));
    expect(seen[0]).toBeUndefined();
    expect(seen.filter((v) => v !== undefined && v.length === 0)).toEqual([]);
  });
});
