// @vitest-environment happy-dom
// What the app tells the phone it accepts, by role, and where a shared picture goes.
import { act, cleanup, render } from "@testing-library/react";
import { createMemoryRouter, RouterProvider } from "react-router";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { createBusiness } from "../../data/business";
import { setMeta } from "../../data/db";
import { resetLiveQueriesForTests } from "../../data/live";
import { resetLiveStoreForTests } from "../../data/live-tables";
import { resetDataForTests } from "../../data/testing/reset";
import { resetAbilitiesForTests } from "../../native/abilities";
import { takePendingShareImage } from "../../native/share";
import { installFakeRuntime, removeFakeRuntime, type FakeRuntime } from "../../native/testing/fake-runtime";
import { ShareReceiver } from "./ShareReceiver";

const settle = () => act(() => new Promise((r) => setTimeout(r, 100)));

let shared: { kind: string; path?: string } | null;
let runtime: FakeRuntime;

beforeEach(async () => {
  await resetDataForTests();
  resetLiveQueriesForTests();
  resetLiveStoreForTests();
  resetAbilitiesForTests();
  await createBusiness({ name: "Duka", phone: "", industry: "retail", language: "en", owner: { name: "A", whatsapp: "254711000222", email: "" }, country: "KE" });
  shared = null;
  runtime = installFakeRuntime({ ZembroNative: { setShareTargets: () => undefined, takeShared: () => shared } }, ["share-target"]);
  globalThis.fetch = (async () => new Response(new Blob(["png"], { type: "image/png" }))) as typeof fetch;
});

afterEach(() => {
  cleanup();
  removeFakeRuntime();
});

function mount() {
  const router = createMemoryRouter([{ path: "*", element: <ShareReceiver /> }], { initialEntries: ["/app"] });
  render(<RouterProvider router={router} />);
  return router;
}

describe("ShareReceiver", () => {
  it("offers pictures for an owner and hands a shared one to the import page", async () => {
    shared = { kind: "image", path: "/cache/shared/photo.jpg" };
    const router = mount();
    await settle();
    expect(runtime.calls.find((c) => c.op === "setShareTargets")?.options).toEqual({ text: false, image: true });
    expect(router.state.location.pathname + router.state.location.search).toBe("/more/import?shared=true");
    expect(takePendingShareImage()?.size).toBe(3);
  });

  it("offers nothing to a helper", async () => {
    await setMeta("role", "helper");
    mount();
    await settle();
    expect(runtime.calls.find((c) => c.op === "setShareTargets")?.options).toEqual({ text: false, image: false });
  });
});
