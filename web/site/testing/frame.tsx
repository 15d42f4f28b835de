// A content page in the site frame on its own (the content pages come later), for browser tests:
// ?lang=sw shows the Kiswahili page.
import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { ContentArticle, type ContentPage } from "../frame/ContentArticle";
import "../../styles/app.css";

const en: ContentPage = {
  title: "Keeping a deni book on your phone: a guide for shop owners",
  description: "How to record credit sales, remind customers and see who owes what.",
  keyword: "deni tracking",
  intro: "Most shops give credit. This guide shows how to keep every deni in order.",
  sections: [
    {
      heading: "Why write every deni down",
      short: "Because a lost book is lost money.",
      paragraphs: ["Customers forget, and so do we. A record with a date settles every question."],
      bullets: ["Who took the goods", "How much is still owed", "When it is due"],
    },
    { heading: "Three steps to start", steps: ["Add the customer", "Record the sale on credit", "Send a reminder on the due day"] },
    { heading: "What a reminder costs", table: { head: ["Way", "Cost"], rows: [["WhatsApp", "Data only"], ["SMS", "One SMS"]] } },
  ],
  faq: [{ q: "Can I send reminders without internet?", a: "SMS reminders go out without data; WhatsApp waits for the network." }],
  related: ["record-keeping-app"],
  updated: "2026-01-05",
  language: "en",
  alternate: "/miongozo/daftari-la-deni",
};

const sw: ContentPage = {
  ...en,
  title: "Daftari la deni kwenye simu: mwongozo kwa wenye maduka",
  description: "Jinsi ya kuandika mauzo ya deni, kuwakumbusha wateja na kuona nani anadaiwa nini.",
  intro: "Maduka mengi yanakopesha. Mwongozo huu unaonyesha jinsi ya kuweka kila deni sawa.",
  faq: [{ q: "Naweza kutuma ukumbusho bila intaneti?", a: "Ukumbusho wa SMS unaenda bila data; WhatsApp inasubiri mtandao." }],
  language: "sw",
  alternate: "/guides/deni-book",
};

const page = new URLSearchParams(location.search).get("lang") === "sw" ? sw : en;
const crumbs: [string, string][] =
  page.language === "sw"
    ? [["Nyumbani", "/sw"], ["Miongozo", "/miongozo"], [page.title, "/miongozo/daftari-la-deni"]]
    : [["Home", "/"], ["Guides", "/guides"], [page.title, "/guides/deni-book"]];

createRoot(document.getElementById("root")!).render(
  <StrictMode>
    <ContentArticle page={page} crumbs={crumbs} />
  </StrictMode>,
);
