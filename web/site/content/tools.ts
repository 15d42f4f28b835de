// The free receipt and invoice makers' own texts: head, article and questions.
import { freeTools, type ToolEntry } from "../content-index";

export interface ToolPage extends ToolEntry {
  title: string;
  seoTitle: string;
  description: string;
  keyword: string;
  intro: string;
  steps: string[];
  sections: { h2: string; answer: string; paragraphs: string[] }[];
  faq: { q: string; a: string }[];
  related: string[];
  updated: string;
}

const entry = (slug: string) => freeTools.find((t) => t.slug === slug)!;

export const toolPages: ToolPage[] = [
  {
    ...entry("receipt-maker"),
    title: "Free receipt maker",
    seoTitle: "Free receipt maker for Kenya: print, PDF or WhatsApp | Tellimoro",
    description: "Make a receipt in a minute on your phone: your business name, items, M-Pesa or cash. Print it, save it as a PDF or picture, or send it on WhatsApp. Free.",
    keyword: "receipt maker",
    intro: "Type your business name and what you sold, and the receipt is ready to print, save or send on WhatsApp. Nothing to install, no sign-up.",
    steps: ["Type your business name and phone number; they are remembered on this phone.", "Add each item with how many and the price.", "Choose how the customer paid: cash, M-Pesa or bank.", "Print, save as a picture or send the receipt on WhatsApp."],
    sections: [
      {
        h2: "What a good receipt shows",
        answer: "Who sold, what was sold, for how much, when and how it was paid.",
        paragraphs: ["Your business name and phone number, a receipt number, the date, each item with quantity and price, the total and the payment. Add the M-Pesa code for a mobile-money payment so that the customer can match it with their message."],
      },
      {
        h2: "Receipt numbers",
        answer: "Number receipts in order, so that each is easy to find.",
        paragraphs: ["The maker suggests the next number after the last one you made on this phone: after R-009 comes R-010."],
      },
    ],
    faq: [
      { q: "Is this receipt an eTIMS invoice?", a: "No. It is a receipt for your customer. eTIMS invoices are issued through KRA's systems." },
      { q: "Where is my receipt saved?", a: "Nowhere but your phone: print it, save it as a picture or PDF, or send it. Only your business details and the last number are remembered." },
      { q: "Can I add VAT?", a: "Yes: enter the VAT rate, and the receipt shows the VAT included in your prices." },
    ],
    related: ["whatsapp-receipts", "pos-for-duka", "etims-for-small-shops"],
    updated: "2026-11-24",
  },
  {
    ...entry("invoice-maker"),
    title: "Free invoice maker",
    seoTitle: "Free invoice maker for Kenya: PDF or WhatsApp | Tellimoro",
    description: "Make an invoice on your phone in a minute: items, VAT, deposit and pay-by date. Print it, save it as a PDF or picture, or send it on WhatsApp. Free.",
    keyword: "invoice maker",
    intro: "Bill a customer for goods or work: type the items, any deposit and the date to pay by, then print the invoice, save it or send it on WhatsApp.",
    steps: ["Type your business details; they are remembered on this phone.", "Add the customer's name and each item with quantity and price.", "Enter any deposit and the date to pay by.", "Print, save as a picture or send the invoice on WhatsApp."],
    sections: [
      {
        h2: "Invoice or receipt",
        answer: "An invoice asks for payment; a receipt confirms it.",
        paragraphs: ["Send an invoice before you are paid, or when a deposit leaves a balance. When the customer pays in full, give them a receipt."],
      },
      {
        h2: "Getting paid on time",
        answer: "Put a pay-by date on every invoice and remind the customer the day before.",
        paragraphs: ["Invoices sent on WhatsApp are read quickly and easy to find again. Include your M-Pesa till or paybill in the note at the bottom so the customer can pay at once."],
      },
    ],
    faq: [
      { q: "Is this an eTIMS invoice?", a: "No. A tax invoice that a buyer can claim must be issued through eTIMS, by USSD, the web or a connected system." },
      { q: "Can I show a deposit?", a: "Yes: enter the deposit paid and the invoice shows it with the balance due." },
    ],
    related: ["etims-invoice-ussd", "cu-invoice-number", "whatsapp-receipts"],
    updated: "2026-11-24",
  },
];
