import { beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../../data/sync-hook", () => ({ scheduleSync: () => {} }));

import { currentDb, getMeta, setMeta } from "../../data/db";
import { installMemoryStorage } from "../../data/testing/memory-storage";
import { resetDataForTests } from "../../data/testing/reset";
import { customerBalances } from "../money";
import {
  autoMatchCustomer,
  ignoreMpesaCode,
  IGNORED_KEY,
  incomingPayments,
  matchPaymentCustomers,
  nameOverlap,
  parseMpesaSms,
  phonesMatch,
  phoneTail,
  recordMpesaPayment,
  usedReferences,
} from ".";

// East Africa Time is UTC+3: a message's 15:45 is 12:45 UTC.
const eat = (y: number, mo: number, d: number, h: number, mi: number) => Date.UTC(y, mo - 1, d, h - 3, mi);

describe("parseMpesaSms", () => {
  it.each([
    [
      "received from a person, name then number",
      "QK12AB34CD Confirmed.You have received Ksh1,250.00 from JOHN KAMAU 0712345678 on 14/12/24 at 3:45 PM  New M-PESA balance is Ksh5,430.00. Transaction cost, Ksh0.00.",
      { code: "QK12AB34CD", amount: 1250, name: "JOHN KAMAU", phone: "0712345678", incoming: true, channel: "personal", at: eat(2024, 12, 14, 15, 45) },
    ],
    [
      "received, number masked, lower-case code",
      "rb45cd67ef confirmed. You have received Ksh. 500 from MARY WANJIRU 254722***456 on 3/1/25 at 10:05 AM New M-PESA balance is Ksh2,000.00.",
      { code: "RB45CD67EF", amount: 500, name: "MARY WANJIRU", phone: "254722***456", incoming: true, channel: "personal", at: eat(2025, 1, 3, 10, 5) },
    ],
    [
      "till: number before the name, noon stays noon",
      "SC12DE34FG Confirmed. on 5/2/25 at 12:15 PM Ksh350.00 received from 254712***678 PETER OTIENO. New Account balance is Ksh12,350.00",
      { code: "SC12DE34FG", amount: 350, name: "PETER OTIENO", phone: "254712***678", incoming: true, channel: "till", at: eat(2025, 2, 5, 12, 15) },
    ],
    [
      "Pochi la Biashara, name - number, half past midnight is the previous UTC day",
      "TD98XY76ZW Confirmed. You have received Ksh200.00 from ALICE NJERI - 0711***999 on 20/3/25 at 12:30 AM to your Pochi la Biashara.",
      { code: "TD98XY76ZW", amount: 200, name: "ALICE NJERI", phone: "0711***999", incoming: true, channel: "pochi", at: Date.UTC(2025, 2, 19, 21, 30) },
    ],
    [
      "paybill received on the business side, no date",
      "QO11RS22TU Confirmed. Ksh1,500.00 received from 254733444555 SAMUEL KIPROTICH. Account Number INV42 New Utility balance is Ksh20,000.00",
      { code: "QO11RS22TU", amount: 1500, name: "SAMUEL KIPROTICH", phone: "254733444555", incoming: true, channel: "till", at: null },
    ],
    [
      "received from a bank: a name and no number",
      "QP22UV33WX Confirmed.You have received Ksh10,000.00 from EQUITY BULK ACCOUNT on 1/12/2024 at 8:00 AM New M-PESA balance is Ksh15,430.00.",
      { code: "QP22UV33WX", amount: 10000, name: "EQUITY BULK ACCOUNT", phone: "", incoming: true, channel: "personal", at: eat(2024, 12, 1, 8, 0) },
    ],
    [
      "sent to a person",
      "QL34GH56IJ Confirmed. Ksh1,000.00 sent to JANE WANJIKU 0722123456 on 14/12/24 at 9:30 AM. New M-PESA balance is Ksh4,430.00. Transaction cost, Ksh13.00.",
      { code: "QL34GH56IJ", amount: 1000, name: "", phone: "", incoming: false, channel: "personal", at: eat(2024, 12, 14, 9, 30) },
    ],
    [
      "paid to a till",
      "QM56KL78MN Confirmed. Ksh450.00 paid to NAIVAS SUPERMARKET. on 14/12/24 at 6:10 PM.New M-PESA balance is Ksh3,980.00.",
      { code: "QM56KL78MN", amount: 450, name: "", phone: "", incoming: false, channel: "personal", at: eat(2024, 12, 14, 18, 10) },
    ],
    [
      "sent to a paybill",
      "QN78OP90QR Confirmed. Ksh2,500.00 sent to KPLC PREPAID for account 54321678901 on 14/12/24 at 7:00 PM New M-PESA balance is Ksh1,480.00.",
      { code: "QN78OP90QR", amount: 2500, name: "", phone: "", incoming: false, channel: "personal", at: eat(2024, 12, 14, 19, 0) },
    ],
    [
      "says received and sent to: not incoming",
      "QV88ST99UV Confirmed. Ksh700.00 sent to JANE WANJIKU 0722123456 has been received back by you on 14/12/24 at 9:40 AM.",
      { code: "QV88ST99UV", amount: 700, incoming: false },
    ],
    [
      "Swahili, received",
      "QR44CD55EF Imethibitishwa. Umepokea Ksh750.00 kutoka kwa HAMISI JUMA 0733123456 tarehe 2/4/25 saa 4:20 PM. Salio lako jipya la M-PESA ni Ksh2,100.00.",
      { code: "QR44CD55EF", amount: 750, name: "HAMISI JUMA", phone: "0733123456", incoming: true, channel: "personal", at: eat(2025, 4, 2, 16, 20) },
    ],
    [
      "Swahili, sent",
      "QS55GH66IJ Imethibitishwa. Umetuma Ksh300.00 kwa PETER MWANGI 0711222333 tarehe 2/4/25 saa 5:00 PM.",
      { code: "QS55GH66IJ", amount: 300, incoming: false, at: eat(2025, 4, 2, 17, 0) },
    ],
    [
      "a date that does not exist",
      "QW12AB34CD Confirmed. You have received Ksh100.00 from JOHN KAMAU 0712345678 on 31/2/25 at 10:00 AM.",
      { code: "QW12AB34CD", amount: 100, at: null },
    ],
  ])("%s", (_what, message, expected) => {
    expect(parseMpesaSms(message)).toMatchObject(expected);
  });

  it.each([
    ["empty", ""],
    ["no code", "You have received Ksh500.00 from JOHN KAMAU 0712345678 on 14/12/24 at 3:45 PM"],
    ["a code not followed by Confirmed", "Ref QK12AB34CD Ksh100.00 received from JOHN"],
    ["a code of nine characters", "QK12AB34C Confirmed. You have received Ksh100.00 from JOHN"],
    ["a code of eleven characters", "QK12AB34CDE Confirmed. You have received Ksh100.00 from JOHN"],
    ["no amount", "QK12AB34CD Confirmed. You have received money from JOHN KAMAU 0712345678"],
    ["an amount of 0", "QK12AB34CD Confirmed. You have received Ksh 0 from JOHN KAMAU 0712345678"],
    // Tanzania's and Uganda's mobile money give their amounts in other currencies (and MTN has no
    // such code): they are not M-Pesa Kenya messages and are not read as payments.
    ["Vodacom M-Pesa Tanzania", "9AB1CD2EF3 Confirmed. You have received Tsh10,000 from 255754123456 - JUMA HAMISI on 14/12/24 at 3:00 PM"],
    ["MTN Mobile Money Uganda", "You have received 50,000 UGX from JOHN DOE (256772123456) on 2024-12-14 15:00:00. Financial Transaction Id: 12345678901."],
  ])("refuses a message with %s", (_what, message) => {
    expect(parseMpesaSms(message)).toBeNull();
  });
});

describe("phone and name comparison", () => {
  it.each([
    ["0712 345 678", "712345678"],
    ["+254 712-345-678", "712345678"],
    ["254712***678", "712***678"],
    ["12345678", ""],
  ])("the tail of %s is %s", (number, tail) => expect(phoneTail(number)).toBe(tail));

  it.each([
    ["0712345678", "254712345678", true],
    ["254712***678", "0712345678", true],
    ["0712***678", "0712999678", true],
    ["2547*****678", "0712345678", false],
    ["0712345678", "0712345679", false],
    ["12345678", "12345678", false],
    ["", "0712345678", false],
  ])("%s and %s match: %s", (a, b, same) => expect(phonesMatch(a, b)).toBe(same));

  it.each([
    ["Kamau", "John Kamau", 1],
    ["John Kamau", "KAMAU", 1],
    ["John Peter Kamau", "John Kamau Mwangi", 2 / 3],
    ["J. O'Brien", "o'brien", 1],
    ["Mary Wanjiru", "Peter Otieno", 0],
    ["", "John", 0],
  ])("%s and %s overlap %d", (a, b, share) => expect(nameOverlap(a, b)).toBeCloseTo(share));
});

describe("matching a payment to customers", () => {
  const customer = (id: string, name: string, phone = "", deleted_at: number | null = null) => ({ id, name, phone, deleted_at });
  const customers = [
    customer("achieng", "Achieng Otieno", "0712345678"),
    customer("gone", "John Kamau", "0712345678", 1),
    customer("john", "John Kamau", "0722000111"),
    customer("njoroge", "Kamau Njoroge"),
    customer("wanjiru", "Wanjiru Mwangi", "0733000222"),
  ];
  const balances = { customers: new Map([["achieng", 500], ["njoroge", 1250]].map(([id, balance]) => [id as string, { billed: 0, paid: 0, balance: balance as number }])) };

  it("ranks a phone hit first, then names, with a bonus for a debt and more for the exact debt", () => {
    const found = matchPaymentCustomers({ code: "QK12AB34CD", amount: 1250, name: "JOHN KAMAU", phone: "254712***678", at: null }, customers, balances);
    expect(found.map((m) => [m.customer.id, m.score, m.reason, m.owed])).toEqual([
      ["achieng", 105, "phone", 500],
      ["john", 60, "name", 0],
      ["njoroge", 50, "name", 1250],
    ]);
  });

  it("keeps the customers' order on equal scores and offers five at most", () => {
    const same = ["a", "b", "c", "d", "e", "f"].map((id) => customer(id, "John Kamau"));
    const found = matchPaymentCustomers({ code: "X", amount: 1, name: "John Kamau", phone: "", at: null }, same, null);
    expect(found.map((m) => m.customer.id)).toEqual(["a", "b", "c", "d", "e"]);
  });

  it.each([
    ["the same phone whatever the name", { name: "Peter", phone: "0712 345 678" }, "achieng"],
    ["the same words of the name, in any order, when the phone matches nobody", { name: "kamau john", phone: "0799999999" }, "john"],
    ["nobody for a name with fewer words", { name: "Kamau", phone: "" }, undefined],
    ["nobody for a stranger", { name: "Grace Akinyi", phone: "0700111222" }, undefined],
  ])("automatic match: %s", (_what, person, id) => {
    expect(autoMatchCustomer(person, customers)?.id).toBe(id);
  });
});

describe("incoming payments", () => {
  beforeEach(async () => {
    await resetDataForTests();
    installMemoryStorage();
    await setMeta("business_id", "biz");
  });

  const row = (id: string, receipt: string, paid_at: number, deleted_at: number | null = null) => ({ id, receipt, amount: 100, name: "JOHN", phone: "0712345678", paid_at, deleted_at });

  it("lists the live rows not yet recorded or ignored, newest first", () => {
    const rows = [row("r1", "qk12ab34cd", 1000), row("r2", "RB45CD67EF", 3000), row("r3", "SC12DE34FG", 2000), row("r4", "UU11VV22WW", 5000, 9), row("r5", "TD98XY76ZW", 4000)];
    const payments = [
      { reference: " QK12AB34CD ", deleted_at: null },
      // A cancelled payment no longer records its code.
      { reference: "TD98XY76ZW", deleted_at: 7 },
      { reference: "", deleted_at: null },
    ];
    expect([...usedReferences(payments)]).toEqual(["QK12AB34CD"]);
    expect(incomingPayments(rows, payments, ["sc12de34fg"])).toEqual([
      { code: "TD98XY76ZW", amount: 100, name: "JOHN", phone: "0712345678", at: 4000 },
      { code: "RB45CD67EF", amount: 100, name: "JOHN", phone: "0712345678", at: 3000 },
    ]);
  });

  it("keeps the last 500 ignored codes, each once", async () => {
    await setMeta(IGNORED_KEY, Array.from({ length: 500 }, (_, i) => `CODE${String(i).padStart(6, "0")}`));
    await ignoreMpesaCode("code000499");
    expect(await getMeta<string[]>(IGNORED_KEY)).toHaveLength(500);
    await ignoreMpesaCode("QK12AB34CD");
    const kept = (await getMeta<string[]>(IGNORED_KEY))!;
    expect([kept.length, kept[0], kept.at(-1)]).toEqual([500, "CODE000001", "QK12AB34CD"]);
  });

  it("records a payment on the customer's account under its code, settling the oldest debt, and lists it no more", async () => {
    const base = (id: string, t: number) => ({ id, business_id: "biz", created_at: t, updated_at: t, deleted_at: null });
    const sale = (id: string, t: number) => ({ ...base(id, t), kind: "sale", status: "open", customer_id: "achieng", items: [], total: 300, sold_at: t });
    await currentDb().sales.bulkPut([sale("newer", 2000), sale("older", 1000)]);
    const candidate = incomingPayments([row("r1", "qk12ab34cd", 1500)], [], [])[0];
    await recordMpesaPayment({ ...candidate, amount: 300 }, { customer_id: "achieng" });
    const payments = await currentDb().payments.toArray();
    expect(payments.map((p) => [p.customer_id, p.sale_id, p.amount, p.method, p.reference])).toEqual([["achieng", null, 300, "mpesa", "QK12AB34CD"]]);
    const { outstanding } = customerBalances((await currentDb().sales.toArray()) as never, payments as never);
    expect([...outstanding]).toEqual([["newer", 300]]);
    expect(incomingPayments([row("r1", "qk12ab34cd", 1500)], payments, [])).toEqual([]);
  });
});
