// @vitest-environment happy-dom
import { describe, expect, it } from "vitest";
import { renderToStaticMarkup } from "react-dom/server";
import { applyIdentity, identityFor, isAdminPath, pruneHeadLinks, adminIdentity, shopIdentity } from "../identity";
import { inlinedEverywhere, pageHtml, submissionKeyFile, verificationTags } from "../prerender/plugin";
import { siteCopy } from "./copy";
import { comparisonShortTitle, guideShortTitle, industryShortTitle } from "./logic";
import { ContentArticle, type ContentPage } from "./ContentArticle";
import { Breadcrumbs } from "./SiteFrame";

describe("site frame", () => {
  it("has the same frame texts in English and Kiswahili", () => {
    expect(Object.keys(siteCopy.sw).sort()).toEqual(Object.keys(siteCopy.en).sort());
    expect(siteCopy.sw.readNext).toBe("Soma pia");
    expect(siteCopy.en.tryFree).toBe("Try Tellimoro free");
  });

  it.each([
    [guideShortTitle, "eTIMS invoices: a guide for shops", "eTIMS invoices"],
    [industryShortTitle, "Tellimoro for salons", "Salons"],
    [comparisonShortTitle, "Tellimoro vs paper books for shops", "Vs paper books"],
    [comparisonShortTitle, "Tellimoro or Excel: which to use", "Or Excel"],
  ] as const)("shortens %o", (fn, title, short) => {
    expect(fn(title)).toBe(short);
  });

  it("links every breadcrumb but the last", () => {
    const html = renderToStaticMarkup(<Breadcrumbs crumbs={[["Home", "/"], ["Guides", "/guides"], ["Deni", "/guides/deni"]]} />);
    expect(html).toContain('aria-label="Breadcrumb"');
    expect(html.match(/<a /g)).toHaveLength(2);
    expect(html).toContain('<span aria-current="page">Deni</span>');
  });

  it("writes an article's structured data with nothing that closes its script", () => {
    const page: ContentPage = {
      title: "A </script><script>alert(1)</script> title",
      description: "d",
      keyword: "k",
      intro: "i",
      sections: [{ heading: "H", short: "S", table: { head: ["a"], rows: [["1"]] } }],
      faq: [{ q: "Q?", a: "A." }],
      related: [],
      updated: "2026-01-05",
      language: "sw",
      alternate: "/guides/x",
    };
    const html = renderToStaticMarkup(<ContentArticle page={page} crumbs={[["Nyumbani", "/sw"], ["X", "/miongozo/x"]]} />);
    const scripts = [...html.matchAll(/<script type="application\/ld\+json">([\s\S]*?)<\/script>/g)].map((m) => JSON.parse(m[1])["@type"]);
    expect(scripts).toEqual(["Organization", "BreadcrumbList", "Article", "FAQPage"]);
    expect(html).toContain("5 Januari 2026");
    expect(html).toContain("Read in English");
    expect(html).toContain("Maswali yanayoulizwa");
    expect(html).not.toContain("<script>alert");
  });
});

describe("app identity", () => {
  it.each([
    ["/admin/users", true],
    ["/admin", true],
    ["/administrator", false],
    ["/app", false],
  ] as const)("%s is an admin path: %s", (path, admin) => {
    expect(isAdminPath(path)).toBe(admin);
    expect(identityFor(path)).toBe(admin ? adminIdentity : shopIdentity);
  });

  it("prunes stale copies only when one carries the identity's value", () => {
    document.head.innerHTML = '<link rel="manifest" href="/manifest.webmanifest"><link rel="manifest" href="/admin.webmanifest"><meta name="apple-mobile-web-app-title" content="Tellimoro">';
    pruneHeadLinks(adminIdentity);
    expect([...document.head.querySelectorAll('link[rel="manifest"]')].map((l) => l.getAttribute("href"))).toEqual(["/admin.webmanifest"]);
    expect(document.head.querySelector('meta[name="apple-mobile-web-app-title"]')!.getAttribute("content")).toBe("Tellimoro");
    document.head.innerHTML = '<link rel="manifest" href="/other.webmanifest">';
    pruneHeadLinks(adminIdentity);
    expect(document.head.querySelectorAll('link[rel="manifest"]')).toHaveLength(1);
    applyIdentity(adminIdentity);
    expect([...document.head.querySelectorAll('link[rel="manifest"]')].map((l) => l.getAttribute("href"))).toEqual(["/admin.webmanifest"]);
    expect(document.head.querySelector('meta[name="apple-mobile-web-app-title"]')!.getAttribute("content")).toBe("TL Admin");
  });
});

describe("build-time site pages", () => {
  it("writes verification tags and the key file only for set values", () => {
    expect(verificationTags("", "")).toBe("");
    expect(verificationTags("g\"1", "b2")).toBe('<meta name="google-site-verification" content="g&quot;1" />\n    <meta name="msvalidate.01" content="b2" />');
    expect(submissionKeyFile("")).toBeNull();
    expect(submissionKeyFile("0123456789abcdef0123456789abcdef")).toEqual({ fileName: "0123456789abcdef0123456789abcdef.txt", source: "0123456789abcdef0123456789abcdef" });
    for (const bad of ["0123456789ABCDEF0123456789ABCDEF", "../../etc/passwd", "abc"]) expect(() => submissionKeyFile(bad)).toThrow();
  });

  it("names the sheets that every page file carries written into it, and only those", () => {
    const page = (...hrefs: string[]) => `<head>${hrefs.map((h) => `<style data-href="${h}">.a{}</style>`).join("")}</head>`;
    expect(inlinedEverywhere([page("/assets/index-1.css", "/assets/landing.css"), page("/assets/index-1.css"), page("/assets/landing.css", "/assets/index-1.css")])).toEqual(["/assets/index-1.css"]);
    expect(inlinedEverywhere([])).toEqual([]);
  });

  it("draws a page into the shell and puts the bare shell back on other paths", () => {
    const shell =
      '<!doctype html><html lang="en" class="dark" data-shell><head><title>Tellimoro</title><meta name="description" content="Root" />' +
      '<script type="module" crossorigin src="/assets/index-1.js"></script><link rel="stylesheet" crossorigin href="/assets/index-1.css"></head><body><div id="root"></div></body></html>';
    const head = { title: "Sw <title>", meta: [{ key: "name" as const, id: "description", content: "Maelezo" }, { key: "property" as const, id: "og:locale", content: "sw_KE" }], links: [{ rel: "canonical", href: "https://x.test/sw" }] };
    const out = pageHtml(shell, { path: "/sw", language: "sw", html: "<p>Karibu</p>", head }, ["/assets/landing.css"], (href) => (href.endsWith(".css") ? `.${href.length}{}` : null));
    expect(out).toContain('<html lang="sw" class="dark">');
    expect(out).toContain('<title data-root-content="Tellimoro">Sw &lt;title&gt;</title>');
    expect(out).toContain('<meta name="description" content="Maelezo" data-root-content="Root" />');
    expect(out).toContain('<meta property="og:locale" content="sw_KE" data-site-head />');
    expect(out).toContain('<link rel="canonical" href="https://x.test/sw" data-site-head />');
    expect(out).toContain('<div id="root" data-prerendered="/sw"><p>Karibu</p></div>');
    expect(out).not.toMatch(/<link rel="stylesheet"/);
    expect(out).toContain('<style data-href="/assets/landing.css">');
    // The code starts after the drawn page has painted, and at once on other paths.
    expect(out).not.toMatch(/<script type="module"/);
    expect(out).toMatch(/if\(p!=="\/sw"\)return go\(\);requestAnimationFrame/);

    // The file served for another path: the inline script restores the shell's head.
    document.documentElement.innerHTML = out.replace(/^<!doctype html><html[^>]*>/, "").replace(/<\/html>$/, "");
    const restore = [...document.head.querySelectorAll("script")].find((s) => s.textContent?.includes("data-other-page"))!;
    window.history.replaceState(null, "", "/app");
    new Function(restore.textContent!)();
    expect(document.documentElement.hasAttribute("data-other-page")).toBe(true);
    expect(document.title).toBe("Tellimoro");
    expect(document.head.querySelector('meta[name="description"]')!.getAttribute("content")).toBe("Root");
    expect(document.head.querySelectorAll("[data-site-head]")).toHaveLength(0);
  });
});
