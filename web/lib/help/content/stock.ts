import type { HelpChunk } from "../types";

const chunk: HelpChunk = {
  articles: {
    "add-products": {
      summary: { en: "Put the goods you sell in the app with their prices, so a sale takes a tap.", sw: "Weka bidhaa unazouza kwenye programu pamoja na bei, ili mauzo yawe kwa kubonyeza mara moja." },
      steps: [
        { title: { en: "Open {{t:navStock}}", sw: "Fungua {{t:navStock}}" } },
        { title: { en: "Press {{t:addProduct}}", sw: "Bonyeza {{t:addProduct}}" }, body: { en: "Type the name, the price and how many you have.", sw: "Andika jina, bei na idadi uliyonayo." } },
        { title: { en: "Press {{t:save}}", sw: "Bonyeza {{t:save}}" } },
      ],
      keywords: { en: "stock item price goods inventory", sw: "bidhaa bei mali stoku" },
      checked: "2026-12-01",
    },
  },
};
export default chunk;
