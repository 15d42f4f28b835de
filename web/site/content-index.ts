// What the public site holds: guides (English and Kiswahili), industry pages, comparisons and
// free tools, by name only. The landing page and the frame's footer list them from here; the
// pages' whole texts live in web/site/content and are loaded only with those pages.
export interface GuideEntry {
  slug: string;
  title: string;
  description: string;
  language: "en" | "sw";
}
export interface ContentEntry {
  slug: string;
  title: string;
}
export interface ToolEntry {
  slug: string;
  short: string;
  kind: "receipt" | "invoice";
}

const en = (slug: string, title: string, description: string): GuideEntry => ({ slug, title, description, language: "en" });
const sw = (slug: string, title: string, description: string): GuideEntry => ({ slug, title, description, language: "sw" });

export const guides: GuideEntry[] = [
  en("etims-for-small-shops", "eTIMS for small shops: what a duka in Kenya has to do", "Who must issue eTIMS invoices, which KRA tool fits a small shop, and how to keep up without slowing the counter."),
  en("etims-invoice-ussd", "eTIMS invoice by USSD: sending a KRA invoice with *222#", "How to issue an eTIMS invoice from any phone with *222#, what you need first and the mistakes that waste time."),
  en("etims-invoice-ecitizen", "eTIMS invoice on the web: issuing from eCitizen and the KRA portal", "Sign in, add your items and issue an eTIMS invoice on the web, step by step, with the details buyers ask for."),
  en("cu-invoice-number", "CU invoice number: what it is and where to find it", "The control unit invoice number on an eTIMS invoice: what it proves, where it appears and how buyers check it."),
  en("crm-software-kenya", "CRM software in Kenya: how a small business should choose", "What a small Kenyan business really needs from CRM software, what it should cost and what to leave out."),
  en("kra-till-and-pochi-records", "Till number and Pochi records: keeping M-Pesa sales in order", "Keep a clean record of Buy Goods till and Pochi la Biashara payments, so that sales, debts and tax add up."),
  en("record-keeping-app", "Record keeping app: your business books on your phone", "Replace the exercise book with a record keeping app: sales, expenses, debts and stock, even without internet."),
  en("pos-for-duka", "POS for a duka: a till on the phone you already have", "A point of sale for a small shop without buying a machine: sell fast, take M-Pesa, print or send receipts."),
  en("deni-tracking-app", "Deni tracking app: know who owes you and collect it", "Record every deni, see who owes what, and send polite reminders on WhatsApp or SMS that get you paid."),
  en("sales-crm-kenya", "Sales CRM in Kenya: follow up customers without a big system", "Track customers, quotes and follow-ups on your phone, with the sales history already there from the till."),
  en("stock-management-app", "Stock management app: count, scan barcodes and reorder in time", "Know what is on the shelf: stock that moves with every sale, barcode scanning, stocktakes and reorder lists."),
  en("sales-rep-commission-tracking", "Sales rep commission tracking: pay your team fairly", "Record who made each sale, work out commission by the rules you set, and pay without arguments."),
  en("whatsapp-receipts", "WhatsApp receipts: send a customer a receipt in seconds", "Send a clear receipt on WhatsApp after every sale: what it should show, how to send it and why customers like it."),
  en("offline-business-app", "Offline business app: keep selling when the network is down", "Why an app that works without internet matters in Kenya, and how offline records stay safe and sync later."),
  en("free-accounting-software-kenya", "Free accounting software in Kenya: what you really get", "What free accounting and bookkeeping tools give a small business, where they stop, and what to check first."),
  sw("ankara-ya-etims-kwa-222", "Ankara ya eTIMS kwa *222#: hatua kwa hatua", "Jinsi ya kutoa ankara ya eTIMS kwa simu yoyote kupitia *222#, unachohitaji kwanza na makosa ya kuepuka."),
  sw("etims-kwa-maduka-madogo", "eTIMS kwa maduka madogo: mwenye duka afanye nini", "Nani anapaswa kutoa ankara za eTIMS, njia ipi ya KRA inafaa duka dogo, na jinsi ya kuendelea bila kuchelewesha wateja."),
  sw("kurekodi-deni-la-wateja", "Kurekodi deni la wateja: jua nani anadaiwa na ulipwe", "Andika kila deni, ona nani anadaiwa kiasi gani, na tuma vikumbusho vya heshima kwa WhatsApp au SMS."),
  sw("daftari-la-biashara-kwenye-simu", "Daftari la biashara kwenye simu: rekodi zako kwa urahisi", "Badilisha daftari la karatasi kwa simu: mauzo, matumizi, madeni na stoku, hata bila intaneti."),
];

/** The trade each industry page speaks to, in the plural ("shops, kiosks and mini-markets"). */
export const industryNames: [string, string][] = [
  ["retail", "shops, kiosks and mini-markets"],
  ["wholesale", "wholesalers and distributors"],
  ["salon", "salons, barbers and beauty parlours"],
  ["clothes", "clothes and shoe shops"],
  ["electronics", "electronics and phone shops"],
  ["hardware", "hardware and building supply shops"],
  ["chemist", "chemists and agrovets"],
  ["food", "hotels, restaurants and food kiosks"],
  ["dental", "dentists and dental clinics"],
  ["bar", "bars, clubs and lounges"],
  ["water", "water refill and delivery businesses"],
  ["delivery", "delivery businesses and boda riders"],
  ["manufacturer", "manufacturers and suppliers"],
  ["market", "market vendors and mama mbogas"],
  ["repairs", "tailors, fundis and repair shops"],
  ["services", "service businesses and freelancers"],
];

export const industryTitle = (name: string) => `Tellimoro for ${name}`;
export const industryPages: ContentEntry[] = industryNames.map(([slug, name]) => ({ slug, title: industryTitle(name) }));

export const comparisons: ContentEntry[] = [
  { slug: "tellimoro-vs-daftari", title: "Tellimoro vs a daftari for Kenyan small businesses: the phone or the exercise book" },
  { slug: "tellimoro-vs-excel", title: "Tellimoro vs Excel for Kenyan small businesses: an app or a spreadsheet" },
  { slug: "tellimoro-vs-big-crms", title: "Tellimoro vs big CRMs for Kenyan small businesses: a shop app or a CRM suite" },
];

export const freeTools: ToolEntry[] = [
  { kind: "receipt", slug: "receipt-maker", short: "Free receipt maker" },
  { kind: "invoice", slug: "invoice-maker", short: "Free invoice maker" },
];

export const guidesIn = (language: "en" | "sw") => guides.filter((g) => g.language === language);
export const guidePath = (guide: Pick<GuideEntry, "slug" | "language">) => `${guide.language === "sw" ? "/miongozo" : "/guides"}/${guide.slug}`;
export const guideEntry = (slug: string) => guides.find((g) => g.slug === slug);
