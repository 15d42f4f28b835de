import type { HelpChunk } from "../types";

const chunk: HelpChunk = {
  articles: {
    "add-customers": {
      summary: { en: "Keep your customers' names and phone numbers to sell on credit and send reminders.", sw: "Hifadhi majina na namba za simu za wateja ili kuuza kwa mkopo na kutuma vikumbusho." },
      steps: [
        { title: { en: "Open {{t:navCustomers}}", sw: "Fungua {{t:navCustomers}}" } },
        { title: { en: "Press {{t:addCustomer}}", sw: "Bonyeza {{t:addCustomer}}" }, body: { en: "Type the name and the phone number.", sw: "Andika jina na namba ya simu." } },
        { title: { en: "Press {{t:save}}", sw: "Bonyeza {{t:save}}" } },
      ],
      keywords: { en: "client buyer contact phone", sw: "mteja mnunuzi simu namba" },
      checked: "2026-12-01",
    },
    "record-a-payment": {
      summary: { en: "When a customer pays a debt, record it so their balance goes down.", sw: "Mteja akilipa deni, lirekodi ili salio lake lipungue." },
      steps: [
        { title: { en: "Open the customer", sw: "Fungua mteja" }, see: "customer-page" },
        { title: { en: "Press {{t:receivePayment}}", sw: "Bonyeza {{t:receivePayment}}" }, body: { en: "Type the amount and how it was paid.", sw: "Andika kiasi na jinsi kilivyolipwa." } },
      ],
      next: [{ en: "The payment settles the oldest sales first.", sw: "Malipo yanalipa mauzo ya zamani kwanza." }],
      problems: [{ problem: { en: "I typed the wrong amount.", sw: "Niliandika kiasi kisicho sahihi." }, fix: { en: "Open the payment and correct it; the old one is kept in the history.", sw: "Fungua malipo na uyasahihishe; ya zamani yanabaki kwenye historia." } }],
      keywords: { en: "pay debt settle balance", sw: "lipa deni salio malipo" },
      checked: "2026-12-01",
    },
    "customer-page": {
      summary: { en: "A customer's page shows what they bought, what they paid and what they still owe.", sw: "Ukurasa wa mteja unaonyesha alichonunua, alicholipa na anachodaiwa bado." },
      steps: [
        { title: { en: "Open {{t:navCustomers}} and press a name", sw: "Fungua {{t:navCustomers}} na ubonyeze jina" } },
        { title: { en: "Read the balance at the top", sw: "Soma salio juu" }, see: "record-a-payment" },
      ],
      keywords: { en: "history balance statement", sw: "historia salio taarifa" },
      checked: "2026-12-01",
    },
  },
};
export default chunk;
