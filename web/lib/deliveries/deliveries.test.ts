import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../../data/sync-hook", () => ({ scheduleSync: () => {} }));

import { currentDb } from "../../data/db";
import { makeSale } from "../selling";
import { base, customer, openShop, T } from "../selling/testing/fixture";
import { containersOwed, deleteDelivery, isLate, riderMessage, riderNames, saveDelivery, setDeliveryStatus, type Delivery } from "./records";

beforeEach(async () => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(T);
  await openShop();
});
afterEach(() => vi.useRealTimers());

const read = async (id: string) => (await currentDb().deliveries.get(id)) as Delivery;
const at = (ms: number) => vi.setSystemTime(T + ms);

describe("delivery records", () => {
  it("saves trimmed fields with whole container counts and keeps its maker on edits", async () => {
    const id = await saveDelivery({ place: " Kondele ", customer_name: " Achieng ", rider: " ", containers_out: 2.6, containers_in: -1, summary: "" });
    expect(await read(id)).toMatchObject({ status: "pending", place: "Kondele", customer_name: "Achieng", rider: "", containers_out: 3, containers_in: 0, created_by: "Wanjiru", delivered_at: null, sale_id: null });
    await currentDb().meta.put({ key: "user_name", value: "Otieno" });
    at(1000);
    await saveDelivery({ place: "Manyatta", customer_name: "Achieng" }, id);
    expect(await read(id)).toMatchObject({ place: "Manyatta", created_by: "Wanjiru", updated_at: T + 1000 });
  });

  it("keeps the first delivery time while delivered and records the next one after a put back", async () => {
    const id = await saveDelivery({ place: "Kondele" });
    at(1000);
    await setDeliveryStatus(id, "out", "Juma");
    at(2000);
    await setDeliveryStatus(id, "delivered");
    at(3000);
    await setDeliveryStatus(id, "delivered");
    expect(await read(id)).toMatchObject({ status: "delivered", rider: "Juma", delivered_at: T + 2000 });
    at(4000);
    await setDeliveryStatus(id, "pending");
    expect((await read(id)).delivered_at).toBeNull();
    at(5000);
    await setDeliveryStatus(id, "delivered");
    expect((await read(id)).delivered_at).toBe(T + 5000);
  });

  it("leaves a delivery deleted meanwhile alone", async () => {
    const id = await saveDelivery({ place: "Kondele" });
    at(1000);
    await deleteDelivery(id);
    at(2000);
    await setDeliveryStatus(id, "out");
    await saveDelivery({ place: "Elsewhere" }, id);
    expect(await read(id)).toMatchObject({ status: "pending", place: "Kondele", deleted_at: T + 1000 });
  });

  it("counts the bottles a customer still holds over delivered deliveries only", async () => {
    const sale = await makeSale({
      kind: "sale", customer_id: customer.id, customer_name: "Achieng", paid: 0, method: "cash",
      items: [{ product_id: "p-tray", name: "Tray", unit: "pc", factor: 1, qty: 3, price: 200, line_total: 600 }],
      delivery: { place: "Kondele", rider: "", phone: "", due_at: null, containers_out: 3 },
    });
    const [d] = (await currentDb().deliveries.toArray()) as Delivery[];
    expect(d).toMatchObject({ sale_id: sale.id, status: "pending", summary: "3 pc Tray" });
    await saveDelivery({ ...d, containers_in: 2 }, d.id);
    expect(containersOwed((await currentDb().deliveries.toArray()) as Delivery[]).get(customer.id)).toBeUndefined();
    await setDeliveryStatus(d.id, "delivered");
    expect(containersOwed((await currentDb().deliveries.toArray()) as Delivery[]).get(customer.id)).toBe(1);
  });
});

describe("delivery helpers", () => {
  const d = (over: Partial<Delivery>): Delivery => ({
    ...base("d"), status: "pending", delivered_at: null, sale_id: "", sale_number: "", customer_id: null, customer_name: "", phone: "",
    place: "Kondele", rider: "", due_at: null, summary: "", containers_out: 0, containers_in: 0, note: "", created_by: "", ...over,
  });
  const t = (key: string, vars?: Record<string, unknown>) => `${key}${vars ? JSON.stringify(vars) : ""}`;

  it("offers riders newest first, each once whatever its case, then the extra names", () => {
    const list = [d({ rider: "juma", updated_at: 1 }), d({ rider: " Juma ", updated_at: 5 }), d({ rider: "", updated_at: 9 }), d({ rider: "Baraka", updated_at: 3 })];
    expect(riderNames(list, ["Wanjiru", "BARAKA", " "])).toEqual(["Juma", "Baraka", "Wanjiru"]);
  });

  it("is late past its due time only while still to deliver", () => {
    const due = T;
    expect([isLate(d({ due_at: due }), due + 60_000), isLate(d({ due_at: due, status: "out" }), due + 1), isLate(d({ due_at: due, status: "delivered" }), due + 1), isLate(d({}), due)]).toEqual([true, true, false, false]);
  });

  it.each([
    ["a sale still owed", { sale_id: "s1", customer_name: "Achieng", phone: "0712", summary: "2 bag Sugar", due_at: T, note: "Gate B" }, "KES 300", ["*delMsgTitle{\"business\":\"Duka\"}*", 'delMsgCustomer{"name":"Achieng"}', 'delMsgPhone{"phone":"0712"}', 'delMsgPlace{"place":"Kondele"}', 'delMsgTake{"items":"2 bag Sugar"}', "delMsgBy", 'delMsgCollect{"amount":"KES 300"}', "Gate B"]],
    ["a paid sale", { sale_id: "s1" }, null, ["*delMsgTitle{\"business\":\"Duka\"}*", 'delMsgPlace{"place":"Kondele"}', "delMsgPaid"]],
    ["no sale", {}, null, ["*delMsgTitle{\"business\":\"Duka\"}*", 'delMsgPlace{"place":"Kondele"}']],
  ])("writes the rider's message for %s", (_, over, collect, lines) => {
    const text = riderMessage(d(over), "Duka", collect, t, "en").split("\n");
    expect(text.map((line) => (line.startsWith("delMsgBy") ? "delMsgBy" : line))).toEqual(lines);
  });
});
