// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from "vitest";
import type { RouteObject } from "react-router";
import { buildRoutes } from "./router";

const w = window as unknown as Record<string, unknown>;

function pages(routes: RouteObject[]): RouteObject[] {
  return routes.flatMap((r) => [r, ...pages(r.children ?? [])]);
}

/** Runs a page's guard and search check as the router does before loading it. */
async function load(path: string): Promise<{ redirect: string | null }> {
  const route = pages(buildRoutes()).find((r) => r.id === path)!;
  const loader = route.loader as (args: { request: Request }) => unknown;
  try {
    await loader({ request: new Request(`http://localhost${path}`) });
    return { redirect: null };
  } catch (thrown) {
    if (thrown instanceof Response) return { redirect: thrown.headers.get("Location") };
    throw thrown;
  }
}

afterEach(() => {
  delete w.tellimoroDesktop;
});

describe("landing pages in an installed app", () => {
  it("stay in a browser tab and give way to the application inside the desktop program", async () => {
    expect(await load("/")).toEqual({ redirect: null });
    w.tellimoroDesktop = { invoke: () => Promise.resolve(null) };
    // The error page's "Go home" leads to "/": inside the program it ends in the application.
    expect(await load("/")).toEqual({ redirect: "/app" });
    expect(await load("/sw")).toEqual({ redirect: "/app" });
  });
});

describe("loaders", () => {
  it("only pages with a guard or search checks have one, so moves to the others complete within the click", () => {
    const byId = new Map(pages(buildRoutes()).map((r) => [r.id, r]));
    for (const [path, has] of [
      ["/customers/$id", false],
      ["/customers/", true],
      ["/", true],
    ] as const)
      expect(typeof byId.get(path)?.loader === "function", path).toBe(has);
  });
});
