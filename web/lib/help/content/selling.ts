import type { HelpChunk } from "../types";

const chunk: HelpChunk = {
  articles: {
    "make-a-sale": {
      summary: {
        en: "Record what a customer buys and how they pay. The sale is saved on the phone at once.",
        sw: "Andika anachonunua mteja na jinsi anavyolipa. Mauzo yanahifadhiwa kwenye simu mara moja.",
      },
      before: [{ en: "Add the products you sell, or type items by hand.", sw: "Ongeza bidhaa unazouza, au andika bidhaa kwa mkono." }],
      steps: [
        { title: { en: "Press {{t:newSale}}", sw: "Bonyeza {{t:newSale}}" }, body: { en: "You find it on {{t:navToday}} and {{t:navSales}}.", sw: "Utakiona kwenye {{t:navToday}} na {{t:navSales}}." } },
        {
          title: { en: "Add the items", sw: "Ongeza bidhaa" },
          body: { en: "Press {{t:addItem}}, then {{t:chooseProduct}}. Press a product again to sell more.", sw: "Bonyeza {{t:addItem}}, kisha {{t:chooseProduct}}. Bonyeza bidhaa tena kuuza zaidi." },
          see: "add-products",
        },
        {
          title: { en: "Choose how they pay", sw: "Chagua jinsi anavyolipa" },
          body: { en: "{{t:paidInFull}}, {{t:partPayment}} or {{t:onCredit}}.", sw: "{{t:paidInFull}}, {{t:partPayment}} au {{t:onCredit}}." },
          tip: { en: "Cash, M-Pesa and card are all recorded.", sw: "Pesa taslimu, M-Pesa na kadi zote zinarekodiwa." },
        },
        { title: { en: "Save the sale", sw: "Hifadhi mauzo" }, body: { en: "Press {{t:save}}. A receipt can be printed or sent.", sw: "Bonyeza {{t:save}}. Risiti inaweza kuchapishwa au kutumwa." } },
      ],
      next: [{ en: "Stock goes down and the sale shows in {{t:navSales}}.", sw: "Bidhaa zinapungua na mauzo yanaonekana kwenye {{t:navSales}}." }],
      problems: [
        {
          problem: { en: "A product is missing from the list.", sw: "Bidhaa haipo kwenye orodha." },
          fix: { en: "Use {{t:otherItem}} and type its name and price.", sw: "Tumia {{t:otherItem}} na uandike jina na bei yake." },
        },
      ],
      keywords: { en: "sell till checkout cash receipt", sw: "uza mauzo lipa risiti taslimu" },
      checked: "2026-12-01",
    },
    "sell-on-credit": {
      summary: { en: "Let a customer take goods now and pay later. The debt is kept for you.", sw: "Mruhusu mteja achukue sasa alipe baadaye. Deni linahifadhiwa kwa ajili yako." },
      steps: [
        { title: { en: "Start a sale", sw: "Anza mauzo" }, see: "make-a-sale" },
        { title: { en: "Press {{t:chooseCustomer}}", sw: "Bonyeza {{t:chooseCustomer}}" }, body: { en: "A sale on credit needs a customer.", sw: "Mauzo ya mkopo yanahitaji mteja." }, see: "add-customers" },
        {
          title: { en: "Choose {{t:onCredit}}", sw: "Chagua {{t:onCredit}}" },
          body: { en: "Or {{t:partPayment}} when they pay some now.", sw: "Au {{t:partPayment}} anapolipa sehemu sasa." },
          warning: { en: "Check the customer's name before you save.", sw: "Hakikisha jina la mteja kabla ya kuhifadhi." },
        },
      ],
      next: [{ en: "The debt shows on the customer's page until it is paid.", sw: "Deni linaonekana kwenye ukurasa wa mteja hadi lilipwe." }],
      keywords: { en: "debt credit owe later", sw: "deni mkopo dai baadaye" },
      checked: "2026-12-01",
    },
  },
};
export default chunk;
