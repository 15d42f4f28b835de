import { describe, expect, it } from "vitest";
import { shellFiles } from "./plugin";
import { blogPageAddress, hostingRules, proxiedAddress, servedFile } from "./shells";

describe("the file a server answers for a path", () => {
  const files = new Set(["index.html", "sw.html", "app.html", "site.html", "guides.html", "guides/pos-for-duka.html", "assets/index-x.js", "feedback.html"]);
  const isFile = (f: string) => files.has(f);
  it.each([
    ["/", "index.html"],
    ["/sw", "sw.html"],
    ["/sw/", "sw.html"],
    ["/app", "app.html"],
    ["/guides", "guides.html"],
    ["/guides/pos-for-duka", "guides/pos-for-duka.html"],
    ["/feedback", "feedback.html"],
    ["/assets/index-x.js", "assets/index-x.js"],
    ["/assets//index-x.js", "assets/index-x.js"],
    // Paths without a file: the shells, never the landing page.
    ["/guides/unknown", "app.html"],
    ["/help/unknown", "app.html"],
    ["/r/abcdefghij0123456789", "app.html"],
    ["/join/ABC123", "app.html"],
    ["/customers/c1", "app.html"],
    ["/no/such/page", "app.html"],
    ["/assets/gone.js", "app.html"],
    ["/blog/how-to-track-deni", "site.html"],
    ["/blog/", "app.html"],
    ["/../index.html", "app.html"],
    ["/a\\b", "app.html"],
  ])("%s gets %s", (path, file) => {
    expect(servedFile(path, isFile)).toBe(file);
  });

  it("answers index.html in a folder without the shells", () => {
    const only = (f: string) => f === "index.html";
    expect(["/app", "/blog/a-post", "/../x"].map((p) => servedFile(p, only))).toEqual(["index.html", "index.html", "index.html"]);
  });

  it("gives a static host rules for the app's own paths that have no file, blog posts the site shell", () => {
    const rules = hostingRules(["sales", "app", "r", "sales", "admin"], (s) => s === "app").split("\n").filter(Boolean);
    expect(rules).toEqual(["/blog/* /site 200", "/admin /app 200", "/admin/* /app 200", "/r /app 200", "/r/* /app 200", "/sales /app 200", "/sales/* /app 200"]);
  });

  it("sends blog posts to the backend's page of a post, and only those", () => {
    const rules = hostingRules(["sales"], () => false, blogPageAddress("https://api.example.co.ke/"));
    expect(rules.split("\n").slice(0, 2)).toEqual(["/blog/:slug https://api.example.co.ke/functions/v1/blog-page/:slug 200", "/blog/* /site 200"]);
    expect(
      ["/blog/how-to-track-deni", "/blog/ada na kodi", "/blog/", "/blog", "/blog/a/b", "/sales/1", "/help/x"].map((p) => proxiedAddress(rules, p)),
    ).toEqual([
      "https://api.example.co.ke/functions/v1/blog-page/how-to-track-deni",
      "https://api.example.co.ke/functions/v1/blog-page/ada%20na%20kodi",
      null,
      null,
      null,
      null,
      null,
    ]);
  });

  it("makes the shells from the built page: the app's and the host's not-found page kept out of search engines", () => {
    const built = '<html data-shell><head><title>Tellimoro</title>\n    <meta name="description" content="d" />\n</head><body><div id="root"></div></body></html>';
    const shells = shellFiles(built);
    expect(Object.keys(shells).sort()).toEqual(["404.html", "app.html", "site.html"]);
    expect(shells["app.html"]).toContain('<meta name="description" content="d" />\n    <meta name="robots" content="noindex, nofollow" />');
    expect(shells["404.html"]).toBe(shells["app.html"]);
    expect(shells["site.html"]).toBe(built);
    expect(() => shellFiles("<html><head></head></html>")).toThrow();
  });
});
