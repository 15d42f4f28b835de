// @vitest-environment happy-dom
// A viewing copy writes nothing of the administrator's device: the colours, the scanner switch
// and the desk's side menu chosen in it last the page, while the device's own choices stay.
import { beforeEach, describe, expect, it } from "vitest";
import { installMemoryStorage } from "../data/testing/memory-storage";
import { resetViewSessionForTests, VIEW_SESSION_KEY } from "../data/view-session";
import { setWedgeOn, wedgeOn } from "../lib/scanning/wedge";
import { readNarrow, readOpenGroups, writeNarrow, writeOpenGroups } from "./desk/storage";
import { getTheme, setTheme } from "./theme";

let storage: ReturnType<typeof installMemoryStorage>;

beforeEach(() => {
  storage = installMemoryStorage();
  resetViewSessionForTests();
});

const choose = () => {
  setTheme("light");
  setWedgeOn(false);
  writeNarrow(true);
  writeOpenGroups(["stock"]);
};

describe("device settings", () => {
  it("are kept on the device by its own pages", () => {
    choose();
    expect(Object.fromEntries(["pembrix.theme", "tellimoro.scanner-off", "tellimoro.desk-menu-narrow", "tellimoro.desk-groups"].map((k) => [k, storage.local.getItem(k)]))).toEqual({
      "pembrix.theme": "light",
      "tellimoro.scanner-off": "1",
      "tellimoro.desk-menu-narrow": "1",
      "tellimoro.desk-groups": '["stock"]',
    });
  });

  it("chosen in a viewing copy hold for its page and leave the device's storage untouched", () => {
    const started = Date.now();
    storage.session.setItem(VIEW_SESSION_KEY, JSON.stringify({ db: `tellimoro-view-${started}`, user_id: "u1", email: "", role: "owner", business_id: "b1", business_name: "Duka", language: "en", started_at: started }));
    storage.local.setItem("pembrix.theme", "dark");
    choose();
    expect(storage.local.length).toBe(1);
    expect(storage.local.getItem("pembrix.theme")).toBe("dark");
    expect([getTheme(), wedgeOn(), readNarrow(), readOpenGroups()]).toEqual(["light", false, true, ["stock"]]);
  });
});
