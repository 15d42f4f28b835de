import { describe, expect, it } from "vitest";
import fs from "node:fs";
import { translationDictionaries } from "../lib/i18n/dictionaries";
import { routeHead } from "./head";
import { pathKind, pathLanguage, viewTransitionType } from "./paths";
import { buildRoutes } from "./router";
import { parseSearch, routeTable, SearchParamError, type RouteEntry } from "./route-table";
import { parseTheme, themeBootScript } from "./theme";

const entry = (path: string) => routeTable.find((e) => e.path === path)!;
const search = (path: string, query: string) => parseSearch(entry(path), new URLSearchParams(query));

describe("route table", () => {
  it("names every shop page's head with keys the dictionary holds", () => {
    const missing = routeTable
      .flatMap((e) => [e.head?.titleKey, e.head?.descKey])
      .filter((k): k is string => !!k && !(k in translationDictionaries.en));
    expect(missing).toEqual([]);
    expect(routeHead(entry("/stock/purchases/new").head, "sw").title).toBe(`${translationDictionaries.sw.headStockPurchasesNew} · Tellimoro`);
    expect(routeHead(entry("/admin").head, "en").title).toBe("Admin · Tellimoro");
    // Each console page's own title, a middle dot and the console's name.
    expect(["/admin/", "/admin/activity", "/admin/ai", "/admin/crashes", "/admin/sources", "/admin/team", "/admin/usage", "/admin/reps/", "/admin/users/$id"].map((p) => routeHead(entry(p).head, "en").title)).toEqual([
      "Overview · Tellimoro Admin",
      "Activity log · Tellimoro Admin",
      "AI tools and cost · Tellimoro Admin",
      "Crash reports · Tellimoro Admin",
      "Website and sources · Tellimoro Admin",
      "Admin team · Tellimoro Admin",
      "App usage · Tellimoro Admin",
      "Sales team · Tellimoro Admin",
      "User · Tellimoro Admin",
    ]);
    expect(["/", "/blog/$slug", "/r/$token", "/app", "/admin/"].map((p) => routeHead(entry(p).head, "en").robots)).toEqual([
      "",
      "",
      "noindex, nofollow",
      "noindex, nofollow",
      "noindex, nofollow",
    ]);
    expect(routeHead(entry("/more/help/$slug").head, "en")).toEqual({ title: "Help · Help", description: "A step-by-step guide.", robots: "noindex, nofollow" });
  });

  it("holds each path once and decides its kind", () => {
    expect(new Set(routeTable.map((e) => e.path)).size).toBe(routeTable.length);
    const kinds = (paths: string[]) => paths.map((p) => pathKind(p));
    expect(kinds(["/", "/sw/", "/pt", "/r/x", "/join", "/partners/a", "/help/sw/x", "/delete-account", "/admin", "/admin/users", "/app", "/rx", "/helpers"])).toEqual(
      ["landing", "landing", "landing", "public", "public", "public", "site", "site", "admin", "admin", "app", "app", "app"],
    );
    expect(["/sw", "/help/sw/abc", "/miongozo", "/help/abc", "/blog"].map(pathLanguage)).toEqual(["sw", "sw", "sw", "en", "en"]);
  });

  it("reads search parameters by their types and fails on a wrong one", () => {
    expect(search("/sales/new", "kind=quote&paid=250.5&customer=c1&other=x")).toEqual({ kind: "quote", paid: 250.5, customer: "c1" });
    expect(search("/stock/", "low=true")).toEqual({ low: true });
    expect(search("/stock/", "")).toEqual({});
    expect(search("/stock/purchases/new", "supplier=123")).toEqual({ supplier: "123" });
    const bad: [string, string][] = [
      ["/stock/", "low=word"],
      ["/sales/new", "paid=lots"],
      ["/sales/", "tab=invoices"],
      ["/rep", `invite=${"x".repeat(101)}`],
      ["/more/import", "shared=1"],
    ];
    for (const [path, query] of bad) expect(() => search(path, query), `${path}?${query}`).toThrow(SearchParamError);
    expect(search("/rep", `invite=${"x".repeat(100)}`)).toEqual({ invite: "x".repeat(100) });
    // The blog reads a language it does not have as all of them.
    expect(search("/blog/", "lang=fr")).toEqual({ lang: undefined });
    expect(search("/blog/", "lang=sw")).toEqual({ lang: "sw" });
  });

  it("redirects the switched-off M-Pesa pages and the old guide, and landing pages only in an installed app", () => {
    const guard = (path: string, installedApp: boolean) => entry(path).guard?.({ installedApp }) ?? null;
    expect(guard("/more/guide", false)).toEqual({ to: "/more/help", replace: true });
    expect(["/money/", "/money/share", "/more/pay-qr", "/more/till"].map((p) => guard(p, false)?.to)).toEqual(["/app", "/app", "/more", "/more"]);
    expect(guard("/", false)).toBeNull();
    expect(guard("/fr", true)).toEqual({ to: "/app", replace: true });
  });

  it("puts the admin pages inside the console, its folder page as the index, and the unknown path last", () => {
    const [root] = buildRoutes();
    const pages = root.children![0].children!;
    const adminRoute = pages.find((r) => r.path === "/admin")!;
    expect(adminRoute.children!.find((c) => c.index)?.id).toBe("/admin/");
    expect(adminRoute.children!.map((c) => c.path)).toContain("/admin/users/:id");
    expect(pages.some((r) => r.path?.startsWith("/admin/"))).toBe(false);
    expect(pages.at(-1)?.path).toBe("*");
  });
});

describe("page transitions", () => {
  it.each([
    ["/app", "/app", 0, "none"],
    ["/app", "/r/abc", 0, "none"],
    ["/", "/app", 0, "none"],
    ["/app", "/sales", 0, "tab"],
    ["/sales/abc", "/customers/", 0, "back"],
    ["/more", "/more/pin", 0, "forward"],
    ["/stock/new", "/stock/labels", 0, "forward"],
    ["/stock/labels", "/stock/new", -1, "back"],
    ["/stock/suppliers/x", "/stock/labels", 0, "back"],
  ] as const)("%s → %s (%d) is %s", (from, to, delta, want) => {
    expect(viewTransitionType(from, to, delta)).toBe(want);
  });
});

describe("theme boot", () => {
  it("is the script inline in index.html, and reads anything unknown as dark", () => {
    const html = fs.readFileSync(new URL("../index.html", import.meta.url), "utf8");
    expect(html).toContain(`<script>${themeBootScript}</script>`);
    expect(html.indexOf('name="theme-color"')).toBeLessThan(html.indexOf(themeBootScript));
    expect(["blue", null, "", "light", "system", "dark"].map(parseTheme)).toEqual(["dark", "dark", "dark", "light", "system", "dark"]);
  });
});

export type { RouteEntry };
