// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from "vitest";
import { checkCode, checkOwnerContact, cleanCode, clearPendingCode, deviceKind, getPendingCode, isPlausibleCode, needsOwnerContact, savePendingCode } from ".";
import { backFromNew, checkBusinessForm, joinFailureKey, passwordPart, setupRequest, type BusinessForm } from "./form";

describe("owner contact", () => {
  it.each([
    [{ name: " Mama Wanjiru ", whatsapp: "0712 345 678", email: " Mama@Duka.CO.KE " }, "KE", { name: "Mama Wanjiru", whatsapp: "254712345678", email: "mama@duka.co.ke" }, []],
    [{ name: "  ", whatsapp: "12", email: "" }, "KE", { name: "", whatsapp: "", email: "" }, ["name", "whatsapp"]],
    [{ name: "Amina", whatsapp: "0712345678", email: "amina@duka" }, "TZ", { name: "Amina", whatsapp: "255712345678", email: "amina@duka" }, ["email"]],
    [{ name: "Kofi", whatsapp: "+233 24 123 4567", email: "a b@c.d" }, "KE", { name: "Kofi", whatsapp: "233241234567", email: "a b@c.d" }, ["email"]],
  ])("%j in %s", (typed, country, contact, errors) => {
    expect(checkOwnerContact(typed, country)).toEqual({ contact, errors });
  });

  it.each([
    [null, true],
    [{ settings: {} }, true],
    [{ settings: { owner: { name: "Mama", whatsapp: " " } } }, true],
    [{ settings: { owner: { name: " ", whatsapp: "254712345678" } } }, true],
    [{ settings: { owner: { name: "Mama", whatsapp: "254712345678" } } }, false],
  ])("needsOwnerContact(%j) is %s", (business, needed) => {
    expect(needsOwnerContact(business)).toBe(needed);
  });
});

describe("set-up codes", () => {
  afterEach(() => localStorage.clear());

  it("cleans and judges codes", () => {
    expect(cleanCode(" ma-ma 12 ")).toBe("MAMA12");
    expect([isPlausibleCode("ab-c"), isPlausibleCode("abcd"), isPlausibleCode("A".repeat(12)), isPlausibleCode("A".repeat(13))]).toEqual([false, true, true, false]);
  });

  it("keeps one cleaned pending code; an empty one clears it", () => {
    savePendingCode("duka-42");
    expect(localStorage.getItem("tellimoro.pending-referral")).toBe("DUKA42");
    expect(getPendingCode()).toBe("DUKA42");
    savePendingCode(" - ");
    expect(getPendingCode()).toBeNull();
    savePendingCode("DUKA42");
    clearPendingCode();
    expect(localStorage.getItem("tellimoro.pending-referral")).toBeNull();
  });

  const reply = (status: number, body: string) => Promise.resolve(new Response(body, { status }));

  it.each([
    ["a partner found first", { check_referral_code: [200, '{"kind":"partner","name":"Zawadi"}'] }, { kind: "partner", name: "Zawadi" }],
    ["a rep after nothing", { check_referral_code: [200, "null"], check_rep_code: [200, '[{"kind":"rep","name":"Otieno"}]'] }, { kind: "rep", name: "Otieno" }],
    ["nothing when the rep check is refused", { check_referral_code: [200, ""], check_rep_code: [404, "x"] }, null],
  ] as const)("%s", async (_, answers, expected) => {
    const asked: string[] = [];
    const fetcher = (url: string, init: RequestInit) => {
      const fn = url.split("/").pop()!;
      asked.push(`${fn} ${init.body}`);
      const [status, body] = (answers as Record<string, readonly [number, string]>)[fn];
      return reply(status, body);
    };
    expect(await checkCode("zawadi-1", fetcher)).toEqual(expected);
    expect(asked[0]).toBe('check_referral_code {"p_code":"ZAWADI1"}');
  });

  it("a failed first check throws with its status", async () => {
    await expect(checkCode("ABCD", () => reply(404, "{}"))).rejects.toThrow("Code check failed: 404");
  });

  it.each([
    ["a failing backend", () => reply(503, "x"), "Code check failed: 503"],
    ["no network", () => Promise.reject(new TypeError("Failed to fetch")), "Code check failed: 0"],
  ])("a rep check unanswered for %s throws instead of calling the code invalid", async (_, repReply, message) => {
    const fetcher = (url: string) => (url.endsWith("/check_rep_code") ? repReply() : reply(200, "null"));
    await expect(checkCode("ABCD", fetcher)).rejects.toThrow(message);
  });
});

describe("device kind", () => {
  it.each([
    ["Mozilla/5.0 (Linux; Android 13; SM-A146)", 5, "android"],
    ["Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X)", 5, "ios"],
    ["Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7)", 5, "ios"],
    ["Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7)", 0, "other"],
    ["Mozilla/5.0 (Windows NT 10.0; Win64; x64)", 0, "windows"],
  ] as const)("%s with %i touch points", (ua, touch, kind) => {
    expect(deviceKind(ua, touch)).toBe(kind);
  });
});

describe("business form", () => {
  const form = (over: Partial<BusinessForm> = {}): BusinessForm => ({
    industry: "retail",
    country: "KE",
    name: "Duka la Mama",
    helperName: "",
    contact: { name: "Mama", whatsapp: "0712345678", email: "" },
    password: "",
    phone: "",
    code: "",
    modules: { stock: false },
    ...over,
  });
  const owner = { byHelper: false, signedIn: false, online: true, codeNotFound: false };

  it.each([
    ["a complete form", form(), owner, []],
    ["no business name, short password with an e-mail", form({ name: " ", contact: { name: "Mama", whatsapp: "0712345678", email: "m@d.ke" }, password: "short" }), owner, ["businessName", "password"]],
    ["offline with an e-mail: no password asked", form({ contact: { name: "Mama", whatsapp: "0712345678", email: "m@d.ke" } }), { ...owner, online: false }, []],
    ["signed in: no password asked", form({ contact: { name: "Mama", whatsapp: "0712345678", email: "m@d.ke" } }), { ...owner, signedIn: true }, []],
    ["helper without own name", form(), { ...owner, byHelper: true }, ["helperName"]],
    ["implausible code, even offline", form({ code: "AB" }), { ...owner, online: false }, ["code"]],
    ["a code known not to exist", form({ code: "ABCD" }), { ...owner, codeNotFound: true }, ["code"]],
    ["contact missing; the typed e-mail asks for a password", form({ contact: { name: "", whatsapp: "", email: "x@" } }), owner, ["name", "whatsapp", "email", "password"]],
  ] as const)("%s", (_, f, s, errors) => {
    expect(checkBusinessForm(f, s).errors).toEqual(errors);
  });

  it.each([
    ["", owner, null],
    ["m@d.ke", owner, "password"],
    ["m@d.ke", { ...owner, online: false }, "offline"],
    ["m@d.ke", { ...owner, byHelper: true }, "helperNoPassword"],
    ["m@d.ke", { ...owner, signedIn: true }, null],
  ] as const)("password part for %j", (email, s, part) => {
    expect(passwordPart(email, s)).toBe(part);
  });

  it("builds the request: modules only for custom, the helper's name only on the helper's path", () => {
    const contact = { name: "Mama", whatsapp: "254712345678", email: "" };
    expect(setupRequest(form(), contact, { byHelper: false, language: "fr" })).toEqual({
      name: "Duka la Mama",
      phone: "",
      industry: "retail",
      language: "en",
      owner: contact,
      country: "KE",
    });
    const custom = setupRequest(form({ industry: "custom", helperName: " Juma " }), contact, { byHelper: true, language: "sw" });
    expect(custom).toMatchObject({ industry: "custom", language: "sw", modules: { stock: false }, helperName: "Juma" });
  });

  it("leaves the form and names join failures", () => {
    expect([backFromNew(true, true), backFromNew(false, true), backFromNew(false, false)]).toEqual(["join", "helper", "who"]);
    expect(joinFailureKey("invalid_code", true)).toBe("inviteInvalid");
    expect(joinFailureKey("already_member", true)).toBe("helperJoinAlready");
    expect(joinFailureKey("Failed to fetch", true)).toBe("helperJoinFailed");
    expect(joinFailureKey("invalid_code", false)).toBe("inviteInvalid");
    expect(joinFailureKey("already_member", false)).toBeNull();
    expect(joinFailureKey("name_taken", true)).toBe("inviteNameTaken");
    expect(joinFailureKey("name_taken", false)).toBe("inviteNameTaken");
  });
});
