import { afterEach, describe, expect, it, vi } from "vitest";

const loadRemoteConfig = vi.fn(() => Promise.resolve(null));
vi.mock("../data/remote-config", () => ({ loadRemoteConfig }));

import { startHooks } from "./start-hooks";

afterEach(() => loadRemoteConfig.mockClear());

describe("start hooks", () => {
  it("load the remote configuration through the real loader, with its default age", async () => {
    await startHooks.loadRemoteConfig();
    expect(loadRemoteConfig).toHaveBeenCalledTimes(1);
    expect(loadRemoteConfig).toHaveBeenCalledWith();
  });
});
