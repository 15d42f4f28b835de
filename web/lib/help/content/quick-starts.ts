import type { HelpChunk } from "../types";

// Keyed by kind of business; a kind without its own first-day guide has null.
const chunk: HelpChunk = {
  articles: {
    retail: {
      summary: { en: "Your first day in the shop: products, a first sale and a first customer.", sw: "Siku yako ya kwanza dukani: bidhaa, mauzo ya kwanza na mteja wa kwanza." },
      steps: [
        { title: { en: "Add five products you sell most", sw: "Ongeza bidhaa tano unazouza zaidi" }, body: { en: "Press {{t:addProduct}} in {{t:navStock}}.", sw: "Bonyeza {{t:addProduct}} kwenye {{t:navStock}}." }, see: "add-products" },
        { title: { en: "Make your first sale", sw: "Fanya mauzo yako ya kwanza" }, body: { en: "Press {{t:newSale}}.", sw: "Bonyeza {{t:newSale}}." }, see: "make-a-sale" },
        { title: { en: "Add a customer who buys on credit", sw: "Ongeza mteja anayenunua kwa mkopo" }, see: "add-customers" },
      ],
      keywords: { en: "start first day shop duka", sw: "anza siku ya kwanza duka" },
      checked: "2026-12-01",
    },
  },
};
export default chunk;
