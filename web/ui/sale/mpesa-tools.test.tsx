// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from "vitest";

const on = vi.hoisted(() => new Set<string>());
vi.mock("../../data/sync-hook", () => ({ scheduleSync: () => {} }));
vi.mock("../../data/remote-config", async (real) => ({ ...(await real<object>()), useFeature: (key: string) => on.has(key) }));

import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { currentDb, setMeta } from "../../data/db";
import { resetLiveQueriesForTests } from "../../data/live";
import { installMemoryStorage } from "../../data/testing/memory-storage";
import { resetDataForTests } from "../../data/testing/reset";
import { PaymentBlock, type PaymentState } from "./PaymentBlock";

const state: PaymentState = { mode: "full", paidText: "", method: "mpesa", reference: "", dueDay: "" };

async function block(features: string[]) {
  on.clear();
  for (const f of features) on.add(f);
  resetLiveQueriesForTests();
  await resetDataForTests();
  installMemoryStorage();
  await setMeta("business_id", "biz");
  const onChange = vi.fn();
  render(<PaymentBlock value={state} mayCredit toPay={1000} onChange={onChange} />);
  return onChange;
}

afterEach(() => {
  cleanup();
  resetLiveQueriesForTests();
});

describe("the payment block's M-Pesa helpers", () => {
  it("are not offered while their features are off", async () => {
    await block([]);
    expect(screen.getByLabelText(/M-Pesa code/)).toBeTruthy();
    expect(screen.queryByText("Paste M-Pesa SMS")).toBeNull();
    expect(screen.queryByRole("group", { name: "M-Pesa payments received" })).toBeNull();
  });

  it("read a pasted SMS as text: a message that is not one says so, a payment fills the code and a part payment", async () => {
    const onChange = await block(["mpesa_sms_paste"]);
    fireEvent.click(screen.getByText("Paste M-Pesa SMS"));
    const box = await screen.findByLabelText("M-Pesa message");
    fireEvent.change(box, { target: { value: "<img src=x onerror=alert(1)> Ksh500 from <b>JOHN</b>" } });
    fireEvent.click(screen.getByText("Use this payment"));
    expect((await screen.findByRole("alert")).textContent).toBe("This is not an M-Pesa payment message. Check that you copied all of it.");
    expect(document.querySelector("img, b")).toBeNull();
    expect(onChange).not.toHaveBeenCalled();

    fireEvent.change(box, { target: { value: "QK12AB34CD Confirmed. You have received Ksh500.00 from JOHN KAMAU 0712345678 on 14/12/24 at 3:45 PM" } });
    fireEvent.click(screen.getByText("Use this payment"));
    expect(onChange).toHaveBeenCalledWith({ method: "mpesa", reference: "QK12AB34CD", mode: "part", paidText: "500" });
  });

  it("offer the inbox payments not yet recorded, and a pick fills its code", async () => {
    const onChange = await block(["mpesa_inbox"]);
    const row = (id: string, receipt: string, amount: number, paid_at: number) => ({ id, business_id: "biz", created_at: 1, updated_at: 1, deleted_at: null, receipt, amount, name: "JOHN KAMAU", phone: "", paid_at });
    await currentDb().mpesa_inbox.bulkPut([row("r1", "QK12AB34CD", 1200, 2), row("r2", "RB45CD67EF", 300, 1)]);
    await currentDb().payments.put({ id: "p1", business_id: "biz", created_at: 1, updated_at: 1, deleted_at: null, direction: "in", amount: 300, method: "mpesa", reference: "RB45CD67EF", paid_at: 1 });
    const chips = await waitFor(() => {
      const found = screen.getByRole("group", { name: "M-Pesa payments received" }).querySelectorAll("button");
      expect(found).toHaveLength(1);
      return found;
    });
    expect(chips[0].textContent).toMatch(/^KES\s1,200 · JOHN KAMAU · QK12AB34CD$/);
    fireEvent.click(chips[0]);
    expect(onChange).toHaveBeenCalledWith({ method: "mpesa", reference: "QK12AB34CD" });
  });
});
