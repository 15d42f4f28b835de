// Side-by-side comparisons with the other ways small businesses keep records.
import { comparisons } from "../content-index";
import type { Guide } from "./types";

type Body = Omit<Guide, "slug" | "title" | "updated">;

function comparison(slug: string, body: Body): Guide {
  const entry = comparisons.find((c) => c.slug === slug);
  if (!entry) throw new Error(`No comparison ${slug} in the index`);
  return { slug, title: entry.title, updated: "2026-11-23", ...body };
}

export const comparisonPages: Guide[] = [
  comparison("tellimoro-vs-daftari", {
    seoTitle: "Tellimoro vs a daftari: phone records or the exercise book | Tellimoro",
    description: "The exercise book is cheap and familiar; a phone app adds up, reminds and backs up. What each does well, side by side.",
    keyword: "daftari vs app",
    intro: "Almost every duka starts with a daftari. It costs twenty shillings, needs no charging and everyone knows how to use it. So why change? This page puts the two side by side honestly.",
    sections: [
      {
        h2: "Side by side",
        table: {
          head: ["", "Daftari", "Tellimoro"],
          rows: [
            ["Cost", "A few shillings", "Free to start"],
            ["Adding up the day", "By hand, at night", "At once"],
            ["Deni reminders", "You remember", "WhatsApp or SMS in one tap"],
            ["If it is lost or wet", "The records are gone", "Backed up, back on a new phone"],
            ["Stock count", "Counted by hand", "Moves with every sale"],
            ["Works without internet", "Yes", "Yes"],
            ["A helper can use it", "And read everything", "With only the rights you give"],
          ],
        },
      },
      {
        h2: "When the daftari is enough",
        answer: "When sales are few, there is no credit and you alone handle the money.",
        paragraphs: ["If that is your business, keep the book. The moment customers take credit or a helper serves, the book starts costing money you do not see."],
      },
      {
        h2: "Moving from the book to the phone",
        steps: ["Keep the old book for old debts.", "Start recording today's sales on the phone.", "Add each debtor when they next come in, with their balance.", "After a month, the book can go on the shelf."],
      },
    ],
    faq: [
      { q: "Can I copy my book into the app?", a: "You can photograph a page and let the app read it, or type the debtors in as they come." },
      { q: "Is it harder than a book?", a: "A sale is a few taps; most owners are faster within a day." },
    ],
    related: ["record-keeping-app", "deni-tracking-app", "offline-business-app"],
  }),
  comparison("tellimoro-vs-excel", {
    seoTitle: "Tellimoro vs Excel for small business records | Tellimoro",
    description: "Spreadsheets are flexible but slow at the counter and easy to break. How a business app and Excel compare for a small shop.",
    keyword: "excel vs business app",
    intro: "Excel and Google Sheets can hold any record, and many businesses run on them. At the counter, though, a spreadsheet is slow, needs a computer or a big screen, and one wrong formula changes every total.",
    sections: [
      {
        h2: "Side by side",
        table: {
          head: ["", "Excel or Sheets", "Tellimoro"],
          rows: [
            ["Recording a sale", "Type a row", "A few taps or a scan"],
            ["On a phone", "Hard to use", "Made for it"],
            ["Stock and deni", "Your own formulas", "Built in"],
            ["Receipts", "Not really", "Print, WhatsApp or picture"],
            ["Several people at once", "Clashes and copies", "Each phone syncs"],
            ["Mistakes", "A broken formula hides them", "Totals are worked out for you"],
            ["Custom reports", "Anything you can build", "Ready reports, export to Excel"],
          ],
        },
      },
      {
        h2: "Use both",
        answer: "Record in the app, analyse in the spreadsheet.",
        paragraphs: ["Tellimoro exports sales, customers and stock to a spreadsheet file, so the accountant or the owner who loves pivot tables still gets the data."],
      },
    ],
    faq: [
      { q: "Can I import my products from Excel?", a: "Yes: import a price list from a spreadsheet file." },
      { q: "Can I export to Excel?", a: "Yes: sales, customers, stock and more." },
    ],
    related: ["record-keeping-app", "free-accounting-software-kenya", "stock-management-app"],
  }),
  comparison("tellimoro-vs-big-crms", {
    seoTitle: "Tellimoro vs big CRM suites for small businesses | Tellimoro",
    description: "Large CRM suites are built for sales teams in offices. What a small Kenyan business gains and loses with each, side by side.",
    keyword: "crm for small business",
    intro: "Big CRM suites are powerful, and priced and built for companies with sales teams, managers and office computers. A small Kenyan business that sells at a counter or in the field needs a different shape of tool.",
    sections: [
      {
        h2: "Side by side",
        table: {
          head: ["", "Big CRM suite", "Tellimoro"],
          rows: [
            ["Price", "Per user per month, often in dollars", "Free to start"],
            ["Setup", "Days or weeks, often a consultant", "An afternoon"],
            ["Works offline", "Rarely", "Yes"],
            ["Sales and receipts", "Needs another system", "Built in"],
            ["Deni and M-Pesa", "Not designed for them", "Built in"],
            ["Kiswahili", "Rarely", "Every screen"],
            ["Pipelines and campaigns", "Yes", "Simple follow-ups"],
          ],
        },
      },
      {
        h2: "When a big CRM makes sense",
        paragraphs: ["If you have a team selling to companies over months, with managers who need pipelines and forecasts, a CRM suite earns its cost. For a shop, a salon or a distributor, a till with customers, quotes and reminders covers the need."],
      },
    ],
    faq: [
      { q: "Does Tellimoro have a customer history?", a: "Yes: every sale, payment and note per customer." },
      { q: "Can my reps use it in the field?", a: "Yes, on their phones, offline." },
    ],
    related: ["crm-software-kenya", "sales-crm-kenya", "sales-rep-commission-tracking"],
  }),
];
