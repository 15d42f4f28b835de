// One page per kind of business, written from a short source per trade.
import { industryNames, industryTitle } from "../content-index";
import type { Guide } from "./types";

interface IndustrySource {
  id: string;
  keyword: string;
  intro: string;
  needs: string[];
  faq: { q: string; a: string }[];
  related: string[];
}

const sources: IndustrySource[] = [
  {
    id: "retail",
    keyword: "app for shops and kiosks",
    intro: "A duka lives on many small sales, a few regulars on credit and a shelf that must never run empty. Tellimoro puts the till, the deni book and the stock count on the phone behind the counter.",
    needs: ["Sell in seconds, by tap or barcode, in pieces or packets.", "Record deni at the counter and remind customers on WhatsApp.", "Know the day's cash and M-Pesa at closing.", "See which products are running low before the supplier comes.", "Let a helper sell without seeing your profit."],
    faq: [
      { q: "Can I sell loose items like sugar by the kilo?", a: "Yes: set the unit to kilograms and sell fractions, or set packet sizes with their own prices." },
      { q: "Does it work on a cheap Android phone?", a: "Yes, and without internet." },
    ],
    related: ["pos-for-duka", "deni-tracking-app", "stock-management-app"],
  },
  {
    id: "wholesale",
    keyword: "app for wholesalers",
    intro: "Wholesale means bigger orders, price levels for different buyers and credit that must be watched. Tellimoro keeps retail and wholesale prices, quotes, deliveries and each buyer's balance together.",
    needs: ["Separate prices for retailers, wholesalers and walk-ins.", "Quotes that become sales with one tap.", "Credit limits and statements for every buyer.", "Stock in cartons and pieces at once.", "Purchases from suppliers and what you owe them."],
    faq: [
      { q: "Can a buyer have their own price list?", a: "Yes: give each customer a price level and the till uses it." },
      { q: "Can I record deliveries?", a: "Yes: each sale can be sent out as a delivery and marked delivered." },
    ],
    related: ["stock-management-app", "deni-tracking-app", "sales-crm-kenya"],
  },
  {
    id: "salon",
    keyword: "app for salons and barbershops",
    intro: "A salon sells time and skill, often by many hands in one room. Tellimoro records each service with the stylist who did it, keeps bookings and works out commission without arguments.",
    needs: ["Services with prices, and products for sale beside them.", "The stylist or barber recorded on each sale.", "Bookings for the day, with reminders to clients.", "Commission per stylist for the week or month.", "Client notes such as hair type or preferred style."],
    faq: [
      { q: "Can each stylist see only their own commission?", a: "Yes: helpers see what their role allows." },
      { q: "Can clients book ahead?", a: "You record bookings in the app and send the client a reminder." },
    ],
    related: ["sales-rep-commission-tracking", "whatsapp-receipts", "crm-software-kenya"],
  },
  {
    id: "clothes",
    keyword: "app for clothes shops",
    intro: "Clothes and shoes come in sizes and colours, and the one a customer wants is always the one you cannot find. Tellimoro keeps each size and colour as its own stock line under one article.",
    needs: ["Sizes and colours with their own stock.", "Lay-by: customers pay bit by bit before taking the item.", "Exchanges and returns recorded against the sale.", "Customers' sizes kept for the next visit.", "Sales by item to see what to restock."],
    faq: [
      { q: "Can a customer pay in instalments?", a: "Yes: record a layaway, take payments and hand over the item when it is paid." },
      { q: "How are exchanges recorded?", a: "As a return on the first sale and a new sale, so that stock stays right." },
    ],
    related: ["stock-management-app", "pos-for-duka", "whatsapp-receipts"],
  },
  {
    id: "electronics",
    keyword: "app for electronics and phone shops",
    intro: "Phones and electronics are high value, often sold with a warranty and tracked by serial number. Tellimoro records each serial with the sale and shows the warranty date on the receipt.",
    needs: ["Serial and IMEI numbers recorded at sale.", "Warranty dates printed on the receipt.", "Repairs and accessories alongside devices.", "Deposits and balances on ordered items.", "Stock checks by serial, so nothing walks out unseen."],
    faq: [
      { q: "Can I look up who bought a serial number?", a: "Yes: search the serial to find its sale and customer." },
      { q: "Does the receipt show the warranty?", a: "Yes, with the date it ends." },
    ],
    related: ["stock-management-app", "whatsapp-receipts", "pos-for-duka"],
  },
  {
    id: "hardware",
    keyword: "app for hardware shops",
    intro: "A hardware shop sells thousands of small items, by the piece, metre, kilo and bag, to fundis who often pay later. Tellimoro handles the units, the contractor accounts and the quotes.",
    needs: ["Units by piece, metre, kilo, bag and carton.", "Quotes for contractors that turn into sales.", "Accounts for fundis and builders on credit.", "Price lists imported from a spreadsheet.", "Reorder lists for fast-moving items like cement and nails."],
    faq: [
      { q: "Can I import my price list?", a: "Yes: from a spreadsheet file, with prices and units." },
      { q: "Can I sell wire by the metre?", a: "Yes: set the unit to metres and sell any length." },
    ],
    related: ["stock-management-app", "deni-tracking-app", "sales-crm-kenya"],
  },
  {
    id: "chemist",
    keyword: "app for chemists and agrovets",
    intro: "A chemist or agrovet must watch expiry dates, sell in small units and keep careful records. Tellimoro tracks batches and expiry, sells by tablet, strip or pack, and keeps each customer's purchases.",
    needs: ["Expiry dates with warnings before stock goes bad.", "Sell by tablet, strip and pack from one stock.", "Customer records with what they bought.", "Suppliers and purchases in one place.", "Reports for the month's sales and margins."],
    faq: [
      { q: "Does it warn me about expiring stock?", a: "Yes: the expiry list shows what expires soon so you can sell it first or return it." },
      { q: "Can I sell half a strip?", a: "Yes: set the units and their sizes, and stock counts in the smallest unit." },
    ],
    related: ["stock-management-app", "record-keeping-app", "etims-for-small-shops"],
  },
  {
    id: "food",
    keyword: "app for restaurants and food kiosks",
    intro: "A hotel or food kiosk sells fast at meal times and buys fresh every day. Tellimoro keeps the menu on the till, records daily purchases as expenses and shows whether the day made money.",
    needs: ["A menu of dishes and drinks on quick buttons.", "Daily purchases of ingredients recorded as expenses.", "Cash and M-Pesa totals for each shift.", "Customers who eat on account paid at month end.", "Profit per day, not only sales."],
    faq: [
      { q: "Can I record what I buy at the market each morning?", a: "Yes, as expenses, and the day's profit takes them into account." },
      { q: "Can staff use it at the counter?", a: "Yes, as helpers with a PIN." },
    ],
    related: ["pos-for-duka", "record-keeping-app", "offline-business-app"],
  },
  {
    id: "dental",
    keyword: "app for dental clinics",
    intro: "A dental clinic sells treatments, books appointments and follows patients over many visits. Tellimoro keeps the bookings, the treatments with their prices and each patient's balance.",
    needs: ["Appointments with reminders to patients.", "Treatments and their prices.", "Patient balances and part payments.", "Notes on each patient's visits.", "Monthly income and expenses for the clinic."],
    faq: [
      { q: "Can patients pay in parts?", a: "Yes: each payment is recorded and the balance follows." },
      { q: "Is it a medical records system?", a: "No. It keeps bookings, billing and notes for the business side of the clinic." },
    ],
    related: ["crm-software-kenya", "deni-tracking-app", "record-keeping-app"],
  },
  {
    id: "bar",
    keyword: "app for bars and lounges",
    intro: "A bar is busy at night, when stock goes missing most easily. Tellimoro records every drink sold, counts stock by bottle and crate, and shows each bartender's takings.",
    needs: ["Drinks on quick buttons for busy hours.", "Stock by bottle and crate.", "Takings per bartender and shift.", "Stocktakes that show missing bottles at once.", "Tabs for regulars paid later."],
    faq: [
      { q: "Can I see which bartender sold what?", a: "Yes: each sale carries the name of who served." },
      { q: "How do I catch missing stock?", a: "Count the shelf in a stocktake: the difference with the recorded stock shows at once." },
    ],
    related: ["stock-management-app", "sales-rep-commission-tracking", "pos-for-duka"],
  },
  {
    id: "water",
    keyword: "app for water refill businesses",
    intro: "Water refilling runs on many small sales, returnable bottles and regular home deliveries. Tellimoro records refills by size, delivery customers and who owes for last week's water.",
    needs: ["Refills by size on quick buttons.", "Delivery customers with their addresses.", "Bottle deposits and returns.", "Weekly or monthly accounts for regulars.", "Daily litres and takings."],
    faq: [
      { q: "Can I record deliveries to homes?", a: "Yes: send the sale as a delivery and mark it delivered." },
      { q: "Can customers pay at month end?", a: "Yes: record the sales on credit and send a statement." },
    ],
    related: ["deni-tracking-app", "pos-for-duka", "whatsapp-receipts"],
  },
  {
    id: "delivery",
    keyword: "app for delivery and boda businesses",
    intro: "Delivery and boda businesses earn per trip and spend on fuel every day. Tellimoro records trips, deliveries and their payments, and fuel and repairs as expenses.",
    needs: ["Trips and deliveries with their charges.", "Fuel, repairs and insurance as expenses.", "Regular clients on account.", "Earnings per rider.", "Profit per week after costs."],
    faq: [
      { q: "Can riders record their own trips?", a: "Yes, each on their own phone as a helper." },
      { q: "Does it track location?", a: "No. Tellimoro does not use your location." },
    ],
    related: ["record-keeping-app", "sales-rep-commission-tracking", "offline-business-app"],
  },
  {
    id: "manufacturer",
    keyword: "app for small manufacturers",
    intro: "Making goods means buying raw materials, producing batches and selling to shops. Tellimoro records production, turns materials into finished stock and keeps the accounts of the shops you supply.",
    needs: ["Production runs that use up materials and add finished goods.", "Raw material stock and purchases.", "Wholesale prices and customer accounts.", "Deliveries to shops.", "Costs and margins per product."],
    faq: [
      { q: "Can it record a batch of production?", a: "Yes: a production run takes materials out of stock and puts finished goods in." },
      { q: "Can I supply shops on credit?", a: "Yes, with statements and reminders." },
    ],
    related: ["stock-management-app", "sales-crm-kenya", "deni-tracking-app"],
  },
  {
    id: "market",
    keyword: "app for market vendors",
    intro: "At the market the day is long, the sales are small and the network is weak. Tellimoro works offline on a simple phone and shows at the end of the day what you sold and what you made.",
    needs: ["Quick sales with no typing.", "Works without internet all day.", "Money in and money spent on stock.", "Regular buyers on credit.", "Daily profit at a glance."],
    faq: [
      { q: "Is it hard to learn?", a: "No: a sale is a few taps, and the app speaks Kiswahili." },
      { q: "Does it cost money?", a: "You can start free." },
    ],
    related: ["offline-business-app", "record-keeping-app", "deni-tracking-app"],
  },
  {
    id: "repairs",
    keyword: "app for tailors and repair shops",
    intro: "Tailors, fundis and repair shops take jobs in, promise a date and get paid on collection. Tellimoro records each job with its deposit, its due date and the balance to collect.",
    needs: ["Jobs with a deposit and a balance.", "Pick-up dates and reminders to customers.", "Materials and parts used.", "Customer measurements and notes.", "Weekly income from finished jobs."],
    faq: [
      { q: "Can I record a deposit?", a: "Yes: the job shows what was paid and what is still due." },
      { q: "Can I keep a customer's measurements?", a: "Yes, as notes on the customer." },
    ],
    related: ["deni-tracking-app", "whatsapp-receipts", "crm-software-kenya"],
  },
  {
    id: "services",
    keyword: "app for service businesses",
    intro: "Consultants, cleaners, photographers and other service businesses sell their time. Tellimoro keeps clients, quotes, invoices and payments, so that you know who has paid and who has not.",
    needs: ["Services with prices and quotes.", "Clients with their history.", "Part payments and balances.", "Bookings for jobs.", "Income and expenses for the month."],
    faq: [
      { q: "Can I send a quote?", a: "Yes: make a quote and send it on WhatsApp; it becomes a sale when accepted." },
      { q: "Do I need stock?", a: "No: services need no stock, and products can be added if you sell some." },
    ],
    related: ["sales-crm-kenya", "free-accounting-software-kenya", "record-keeping-app"],
  },
];

const capitalise = (s: string) => s.charAt(0).toUpperCase() + s.slice(1);
const firstSentence = (intro: string) => {
  const at = intro.indexOf(". ");
  return at < 0 ? intro.replace(/\.$/, "") : intro.slice(0, at);
};

export function industryPage(source: IndustrySource, name: string): Guide {
  return {
    slug: source.id,
    title: industryTitle(name),
    seoTitle: `App for ${capitalise(name)} in Kenya | Tellimoro`.slice(0, 70),
    description: `${firstSentence(source.intro)}. Works offline, in English and Kiswahili.`.slice(0, 160),
    keyword: source.keyword,
    intro: source.intro,
    sections: [
      { h2: `What ${name} need from a business app`, bullets: source.needs },
      {
        h2: "Set up for your business at sign-up",
        answer: "Choose your kind of business when you start and Tellimoro switches on the right tools, words and customer details.",
        paragraphs: ["Everything else stays the same: it works offline, every screen is in English and Kiswahili, and helpers work with a restricted role."],
      },
    ],
    faq: source.faq,
    related: source.related,
    updated: "2026-11-23",
  };
}

export const industryPageList: Guide[] = industryNames.map(([id, name]) => {
  const source = sources.find((s) => s.id === id);
  if (!source) throw new Error(`No industry page source for ${id}`);
  return industryPage(source, name);
});
