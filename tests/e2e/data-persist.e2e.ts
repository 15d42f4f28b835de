import { afterAll, describe, expect, it } from "vitest";
import fs from "node:fs";
import type { BrowserContext, Page } from "playwright-core";
import { launchChromium } from "./lib/chromium";
import { servedInterface } from "./lib/served-interface";

async function openHarness(context: BrowserContext, url: string): Promise<Page> {
  const page = context.pages()[0] ?? (await context.newPage());
  await page.goto(url);
  await page.waitForFunction(() => window.tellimoroDataReady === true);
  return page;
}

describe("records in real Chromium", () => {
  const cleanups: (() => Promise<void> | void)[] = [];
  afterAll(async () => {
    for (const c of cleanups.reverse()) await c();
  });

  it("are still there after the browser is closed and opened again on the same profile", async () => {
    const harness = await servedInterface();
    cleanups.push(harness.close);

    const first = await launchChromium({ persistent: true });
    cleanups.push(() => fs.rmSync(first.userDataDir, { recursive: true, force: true }));
    let page = await openHarness(first.context, harness.harnessUrl);
    const written = await page.evaluate(async () => {
      const { business, writer, db } = window.tellimoroData;
      const b = await business.createBusiness({
        name: "Duka la Amani",
        phone: "",
        industry: "retail",
        language: "sw",
        owner: { name: "Amani", whatsapp: "254711000222", email: "" },
        country: "KE",
      });
      const ctx = await writer.writeContext();
      const sale = await writer.writeTransaction(async () => {
        const s = { ...writer.baseFields(ctx), kind: "sale", number: await db.documentNumber("sale"), total: 250 };
        await writer.putRecord("sales", s);
        await writer.putRecord("payments", { ...writer.baseFields(ctx), direction: "in", sale_id: s.id, amount: 250 });
        return s;
      });
      return { businessId: b.id, saleId: sale.id, number: sale.number };
    });
    await first.context.close();

    const second = await launchChromium({ userDataDir: first.userDataDir });
    cleanups.push(() => second.context.close());
    page = await openHarness(second.context, harness.harnessUrl);
    const read = await page.evaluate(async (saleId) => {
      const { business, db } = window.tellimoroData;
      const d = db.currentDb();
      return {
        businessId: (await business.currentBusiness())?.id,
        sale: await d.sales.get(saleId),
        payments: await d.payments.where("sale_id").equals(saleId).count(),
        outbox: (await d.outbox.toArray()).map((r) => r.table),
        next: await db.documentNumber("sale"),
      };
    }, written.saleId);

    expect(read.businessId).toBe(written.businessId);
    expect(read.sale).toMatchObject({ id: written.saleId, total: 250, number: written.number });
    expect(read.payments).toBe(1);
    expect(read.outbox).toEqual(["businesses", "sales", "payments"]);
    expect(read.next).toBe(written.number.replace(/0001$/, "0002"));
  });
});
