import { describe, expect, it } from "vitest";
import { History } from "lucide-react";
import { actionLabel as adminActionLabel, screenLabels } from "./admin/format";
import { methodRows } from "./admin/insights/AnalyticsPage";
import { reasonLabel } from "./admin/reps/labels";
import { actionLabel, entryDetails } from "./lib/activity/browse";
import { fillPlaceholders } from "./lib/ai/placeholders";
import { expenseCategoryLabel } from "./lib/expenses/categories";
import { methodLabeller } from "./lib/export/sheets";
import { ownValue } from "./lib/own";
import { sellingErrorKey } from "./lib/sales/errors";
import { saleCommission } from "./lib/staff/pay";
import { reasonLabelKey } from "./lib/stock/reasons";
import { partnerMessage } from "./portals/partners/api";
import { sanitizeHtml } from "./site/sanitize";
import { actionIcon } from "./ui/activity/ActivityScreen";
import { repErrorText } from "./ui/rep/copy";

// Records, the network and the keyboard can bring any word, and these are the words a plain
// object answers from Object.prototype.
const ODD = ["constructor", "__proto__", "toString", "valueOf", "hasOwnProperty"];
const t = (key: string) => `[${key}]`;

describe("outside text looked up in the tables of names and labels", () => {
  it.each<[string, (word: string) => unknown, (word: string) => unknown]>([
    ["an activity entry's kind, spelled out", (w) => actionLabel(t, w), (w) => w.replace(/_/g, " ")],
    ["an activity entry's icon", (w) => actionIcon(w), () => History],
    ["a changed field of an activity entry", (w) => entryDetails({ details: JSON.parse(`{"before":{"qty":1},"after":{"${w}":2}}`) }).changes[1], (w) => ({ field: w, before: undefined, after: 2 })],
    ["an expense category", (w) => expenseCategoryLabel(w), () => "expOther"],
    ["a payment method in the export", (w) => methodLabeller("M-Pesa")(w), (w) => w],
    ["a stock movement's reason", (w) => reasonLabelKey(w), () => "reasonAdjust"],
    ["a writer's refusal", (w) => sellingErrorKey(new Error(w)).key, () => "somethingWrong"],
    ["a sale line's product under commission rules", (w) => saleCommission([{ product_id: w, qty: 1, factor: 1, line_total: 100 } as never], 100, 10, {}), () => 10],
    ["a partner portal's error code", (w) => partnerMessage(w), () => "Something went wrong. Try again."],
    ["a rep portal's error code", (w) => repErrorText(t as never, new Error(w)), () => "[eOther]"],
    ["a placeholder in an assistant's text", (w) => fillPlaceholders(`Hi {${w}}, welcome`, { name: "Amina" }), () => "Hi, welcome"],
    ["an entity in a blog post's link", (w) => sanitizeHtml(`<a href="https://x.example/a&${w};b">x</a>`), (w) => (/^[a-z]/i.test(w) ? '<a href="https://x.example/ab">x</a>' : `<a href="https://x.example/a&amp;${w};b">x</a>`)],
    ["a usage event in the admin console", (w) => adminActionLabel(w), (w) => w],
    ["a screen in the admin console", (w) => screenLabels(w), (w) => w],
    ["a payment method in the admin console", (w) => methodRows(Object.fromEntries([[w, 5]]))[0].label, (w) => w],
    ["a rep's reason in the admin console", (w) => reasonLabel(w), (w) => w],
  ])("%s", (_what, look, want) => {
    for (const word of ODD) expect(look(word), word).toEqual(want(word));
  });

  it("finds only what a table holds itself", () => {
    const table = { cash: "Cash" };
    expect([ownValue(table, "cash"), ownValue(table, "constructor"), ownValue(table, 5), ownValue(null, "cash")]).toEqual(["Cash", undefined, undefined, undefined]);
  });
});
