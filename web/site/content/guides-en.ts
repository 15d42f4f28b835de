// The English guides, in the order the site lists them.
import { guideFrom, type Guide } from "./types";

const UPDATED = "2026-11-23";

export const englishGuides: Guide[] = [
  guideFrom("etims-for-small-shops", {
    alternate: "/miongozo/etims-kwa-maduka-madogo",
    seoTitle: "eTIMS for small shops in Kenya: a plain guide | Tellimoro",
    keyword: "etims for small shops",
    intro: "eTIMS is KRA's electronic invoicing system. For a small shop it mostly means one thing: when a customer, especially a business, asks for a tax invoice, you must be able to issue one that KRA can see. This guide explains who needs it, which tool suits a duka, and how to fit it into a busy day.",
    sections: [
      {
        h2: "Who needs eTIMS",
        answer: "Any business that sells goods or services and is registered with KRA is expected to issue eTIMS invoices, whether or not it is registered for VAT.",
        paragraphs: [
          "Buyers who claim their purchases as business expenses can only deduct costs backed by an eTIMS invoice, so businesses buying from you will ask for one. Walk-in customers buying bread and airtime rarely do.",
          "Rules change, so check KRA's current notices or ask at a Huduma Centre if you are unsure about your own case.",
        ],
      },
      {
        h2: "Which eTIMS tool fits a small shop",
        answer: "Most small shops start with eTIMS Lite: on the phone by USSD (*222#) or on the web through eCitizen.",
        bullets: [
          "USSD *222#: works on any phone, no data needed, best for a few invoices a day.",
          "eTIMS Lite on the web: easier for invoices with many items, needs a browser and internet.",
          "Online or virtual sales control units: for businesses with many invoices and their own system.",
        ],
      },
      {
        h2: "Fitting eTIMS into the day",
        steps: [
          "Keep your KRA PIN and eTIMS sign-in details in a safe place you can reach at the counter.",
          "Record every sale as it happens, so that the items and prices are ready when a buyer asks for an invoice.",
          "Issue the eTIMS invoice while the customer is there, or the same day, and give them the invoice number.",
          "Check at the end of each month that your invoices match your sales records.",
        ],
      },
    ],
    faq: [
      { q: "Do I need eTIMS if I am not registered for VAT?", a: "Yes. eTIMS applies to businesses whether or not they charge VAT; VAT registration only changes what the invoice shows." },
      { q: "Does every walk-in customer need an eTIMS invoice?", a: "You issue one when a sale is made and the buyer asks, and businesses buying from you will ask. Many shops issue one for every business buyer and keep a clean sales record for the rest." },
      { q: "Can Tellimoro send eTIMS invoices?", a: "Tellimoro keeps the sales and customer details an invoice needs, and in Kenya it can send invoices to eTIMS once the shop has connected it. Its free receipts are not eTIMS invoices." },
    ],
    related: ["etims-invoice-ussd", "etims-invoice-ecitizen", "cu-invoice-number"],
    updated: UPDATED,
  }),
  guideFrom("etims-invoice-ussd", {
    alternate: "/miongozo/ankara-ya-etims-kwa-222",
    seoTitle: "How to issue an eTIMS invoice by USSD *222# | Tellimoro",
    keyword: "etims invoice ussd",
    intro: "You do not need a smartphone or data to issue an eTIMS invoice. KRA's USSD service on *222# lets you send one from any phone in a few minutes. Here is what to prepare and how it goes.",
    sections: [
      {
        h2: "What you need first",
        answer: "Your KRA PIN, the phone number registered with KRA, and the buyer's details and items.",
        bullets: ["Your KRA PIN and its password or the PIN you set for the USSD service", "The buyer's KRA PIN if they are a business", "Each item's name, quantity and price", "Enough airtime is not needed: the service is free to dial"],
      },
      {
        h2: "Issuing the invoice step by step",
        steps: [
          "Dial *222# from the phone number registered with KRA.",
          "Choose eTIMS, then the option to issue an invoice.",
          "Enter the buyer's PIN, or continue without one for a buyer who has none.",
          "Add each item with its quantity and price, then confirm the total.",
          "Send: KRA replies with an SMS holding the invoice number and a link the buyer can open.",
        ],
      },
      {
        h2: "Mistakes that waste time",
        bullets: [
          "Typing the price before VAT when your prices include it: check how the menu asks for it.",
          "Letting the session time out while looking for prices: have the sale written down before you dial.",
          "Losing the SMS: forward it to the buyer at once, and keep your own record of the invoice number.",
        ],
      },
    ],
    faq: [
      { q: "Is *222# free?", a: "KRA's USSD service is free to dial for taxpayers. If your line asks for payment, check that you dialled the right code." },
      { q: "Can I cancel an invoice sent by USSD?", a: "Invoices can be corrected with a credit note rather than deleted. Use the same service or the web portal to issue one." },
    ],
    related: ["etims-for-small-shops", "etims-invoice-ecitizen", "cu-invoice-number"],
    updated: UPDATED,
  }),
  guideFrom("etims-invoice-ecitizen", {
    seoTitle: "eTIMS invoice on eCitizen and the KRA portal, step by step | Tellimoro",
    keyword: "etims invoice ecitizen",
    intro: "When an invoice has many items, the web is easier than USSD. eTIMS Lite runs in the browser: you sign in, add the buyer and the items, and the invoice is issued at once.",
    sections: [
      {
        h2: "Signing in",
        answer: "Open KRA's eTIMS Lite page and sign in with your KRA PIN and password, or through eCitizen.",
        paragraphs: ["The first time, you are asked to accept the terms and confirm your business details. Do it once, from a computer or phone with a good connection."],
      },
      {
        h2: "Issuing the invoice",
        steps: [
          "Choose to create a new sales invoice.",
          "Enter the buyer's KRA PIN and name, or mark the buyer as having no PIN.",
          "Add each item with its description, quantity, unit price and tax type.",
          "Check the totals, then submit.",
          "Download or share the invoice: it carries the control unit number and a QR code the buyer can check.",
        ],
      },
      {
        h2: "Keep your own records too",
        answer: "The portal holds the invoices; your own records hold the whole business.",
        paragraphs: ["Sales without an invoice, debts, stock and expenses are not on the portal. Keep them in an app or a book so that your monthly figures add up and the invoice totals agree with what you sold."],
      },
    ],
    faq: [
      { q: "Which is better, USSD or the web?", a: "USSD works anywhere and suits a few short invoices. The web suits long invoices and lets you download a PDF." },
      { q: "What tax type do I choose?", a: "It depends on the item and whether you are registered for VAT. If you are not, most items use the non-VAT option; ask KRA when in doubt." },
    ],
    related: ["etims-invoice-ussd", "cu-invoice-number", "etims-for-small-shops"],
    updated: UPDATED,
  }),
  guideFrom("cu-invoice-number", {
    seoTitle: "CU invoice number on eTIMS invoices explained | Tellimoro",
    keyword: "cu invoice number",
    intro: "Every eTIMS invoice carries a control unit (CU) invoice number. It is the number KRA gave the invoice when it was recorded, and it is how a buyer or an auditor knows the invoice is real.",
    sections: [
      {
        h2: "What the CU number is",
        answer: "A unique number given by KRA's control unit when the invoice is recorded, different from your own invoice number.",
        paragraphs: ["Your invoice may be number INV-104 in your books; the CU invoice number is KRA's reference for the same invoice. Buyers enter it when they claim the expense."],
      },
      {
        h2: "Where to find it",
        bullets: ["In the SMS KRA sends after a USSD invoice", "On the PDF or printout from eTIMS Lite on the web", "Beside the QR code on invoices from a system connected to eTIMS", "On a Tellimoro receipt as \"KRA CU invoice\" once the invoice has been sent"],
      },
      {
        h2: "How a buyer checks it",
        steps: ["Scan the QR code on the invoice, or", "Enter the CU invoice number on KRA's invoice checker", "Compare the seller's PIN, date and total with the invoice in hand"],
      },
    ],
    faq: [
      { q: "My invoice has no CU number. Is it valid?", a: "An invoice without one has not been recorded by eTIMS, so a buyer cannot use it for a tax claim. Issue it through eTIMS." },
      { q: "Can two invoices have the same CU number?", a: "No. Each recorded invoice gets its own number." },
    ],
    related: ["etims-for-small-shops", "etims-invoice-ussd", "etims-invoice-ecitizen"],
    updated: UPDATED,
  }),
  guideFrom("crm-software-kenya", {
    seoTitle: "CRM software in Kenya for small businesses: how to choose | Tellimoro",
    keyword: "crm software kenya",
    intro: "CRM means keeping track of your customers: who they are, what they bought, what they owe and when to call them. Big CRM suites are built for sales teams in offices. A small Kenyan business needs something simpler that works on a phone.",
    sections: [
      {
        h2: "What a small business really needs",
        answer: "Customer names and phone numbers, what each bought and owes, and reminders — all on the phone you already carry.",
        bullets: ["A customer list you can search in a second", "Each customer's purchases and payments", "Debts and reminders by WhatsApp or SMS", "Notes such as sizes, preferences or location", "Works without internet"],
      },
      {
        h2: "What to leave out",
        paragraphs: ["Pipelines, lead scoring, e-mail campaigns and dashboards for managers cost money and time to set up. If nobody in your business will use them every day, they are clutter."],
      },
      {
        h2: "Questions to ask before you pay",
        steps: ["Does it work offline?", "Is it in English and Kiswahili?", "Does it take M-Pesa into account?", "Can a helper use it without seeing everything?", "Can you export your customer list if you leave?"],
      },
    ],
    faq: [
      { q: "Is a CRM worth it for a small shop?", a: "A simple one is: knowing who owes you and who has not come back in a month pays for itself. A complex one rarely is." },
      { q: "Can I use WhatsApp as my CRM?", a: "WhatsApp is good for talking to customers but poor at keeping records: chats get lost and totals are not added up. Use it with a record of sales and debts." },
    ],
    related: ["sales-crm-kenya", "deni-tracking-app", "record-keeping-app"],
    updated: UPDATED,
  }),
  guideFrom("kra-till-and-pochi-records", {
    seoTitle: "M-Pesa till and Pochi la Biashara records for KRA | Tellimoro",
    keyword: "till number records",
    intro: "Most Kenyan shops take a large share of their money by M-Pesa, on a Buy Goods till or Pochi la Biashara. Those payments leave a record with Safaricom; your own records should agree with it, so that sales, debts and tax all add up.",
    sections: [
      {
        h2: "Why till records matter",
        answer: "Mobile money statements show money in, not what was sold or who still owes. Your records fill the gap.",
        paragraphs: ["A payment of KES 1,500 could be today's sale, last week's deni or a deposit. Record each one against the sale or customer it belongs to, and your statement will make sense to you and to anyone who checks it."],
      },
      {
        h2: "A simple routine",
        steps: ["Record every sale with how it was paid: cash, M-Pesa or credit.", "Note the M-Pesa code for larger payments.", "At closing, compare the day's M-Pesa total with your records.", "Once a month, download your statement and check it against the month's sales."],
      },
      {
        h2: "Keep business and personal money apart",
        paragraphs: ["Using one line for family money and shop money makes every statement hard to read. A separate till or Pochi for the business is the cheapest bookkeeping help there is."],
      },
    ],
    faq: [
      { q: "Does KRA see my till payments?", a: "KRA can request mobile money information as part of its work. Keeping records that match your statement protects you." },
      { q: "What is the difference between a till and Pochi la Biashara?", a: "A Buy Goods till is a separate merchant number; Pochi la Biashara is a business wallet on your own line. Both keep business payments apart from personal ones." },
    ],
    related: ["record-keeping-app", "etims-for-small-shops", "pos-for-duka"],
    updated: UPDATED,
  }),
  guideFrom("record-keeping-app", {
    alternate: "/miongozo/daftari-la-biashara-kwenye-simu",
    seoTitle: "Record keeping app for small businesses in Kenya | Tellimoro",
    keyword: "record keeping app",
    intro: "The exercise book has served dukas for decades, but it cannot add up, it cannot remind anyone and it gets wet. A record keeping app on your phone keeps the same records and does the sums for you.",
    sections: [
      {
        h2: "What to record",
        answer: "Sales, expenses, debts and stock. With those four you know whether the business makes money.",
        bullets: ["Every sale, with how it was paid", "Every expense: stock bought, rent, transport, wages", "Who owes you, and whom you owe", "What is on the shelf"],
      },
      {
        h2: "What an app does that a book cannot",
        bullets: ["Adds up the day, the week and the month at once", "Shows profit, not only money in", "Reminds customers who owe", "Keeps a copy if the phone is lost", "Lets a helper sell without seeing your profits"],
      },
      {
        h2: "Starting without stopping the shop",
        steps: ["Start with today's sales only; do not copy the old book.", "Add customers who owe you as they come in.", "Add products as you sell them, with their prices.", "After a week, look at the week's figures together."],
      },
    ],
    faq: [
      { q: "Does a record keeping app need internet?", a: "A good one does not: it records on the phone and copies to the backup when the network is back." },
      { q: "What if my phone is lost?", a: "With an account, your records are backed up and come back when you sign in on a new phone." },
    ],
    related: ["free-accounting-software-kenya", "offline-business-app", "deni-tracking-app"],
    updated: UPDATED,
  }),
  guideFrom("pos-for-duka", {
    seoTitle: "POS for a duka: a phone till for small shops in Kenya | Tellimoro",
    keyword: "pos for duka",
    intro: "A point of sale does three things: it records what you sell, works out the change and prints or sends a receipt. A small shop does not need a special machine for that; the phone in your pocket can do it.",
    sections: [
      {
        h2: "What a duka's till must do",
        answer: "Sell fast, take cash, M-Pesa and credit, and show the day's total at closing.",
        bullets: ["Find a product in two taps or by barcode", "Sell in pieces, packets or by weight", "Record M-Pesa codes and credit sales", "Print on a small receipt printer or send on WhatsApp", "Work without internet"],
      },
      {
        h2: "Phone or machine",
        table: {
          head: ["", "Phone app", "POS machine"],
          rows: [
            ["Cost to start", "The phone you have", "Tens of thousands of shillings"],
            ["Receipts", "WhatsApp, SMS or a Bluetooth printer", "Built-in printer"],
            ["If it breaks", "Sign in on another phone", "Wait for repair"],
            ["Reports", "On the phone, any time", "Often only printed at day end"],
          ],
        },
      },
      {
        h2: "Setting up in an afternoon",
        steps: ["Install the app and choose \"Shop or kiosk\".", "Add your twenty best-selling products with prices.", "Make one test sale and send the receipt to yourself.", "Add the rest of the products as they sell."],
      },
    ],
    faq: [
      { q: "Can I use a barcode scanner?", a: "Yes: the phone's camera scans barcodes, and on a computer a USB scanner works like a keyboard." },
      { q: "Can my shop assistant use it?", a: "Yes. Add them as a helper: they sell, but what they can see and change is up to you." },
    ],
    related: ["stock-management-app", "whatsapp-receipts", "offline-business-app"],
    updated: UPDATED,
  }),
  guideFrom("deni-tracking-app", {
    alternate: "/miongozo/kurekodi-deni-la-wateja",
    seoTitle: "Deni tracking app: record and collect customer debts | Tellimoro",
    keyword: "deni tracking app",
    intro: "Giving credit keeps customers loyal, but unrecorded deni is the quickest way for a shop to run out of money. A deni tracking app records every credit sale, adds up what each customer owes and helps you ask for it politely.",
    sections: [
      {
        h2: "Record every deni when it happens",
        answer: "A deni written down at the counter is a deni you can collect; one remembered later is an argument.",
        paragraphs: ["Record the customer, the items and the amount at the moment of the sale. When they pay part, record the payment; the balance follows by itself."],
      },
      {
        h2: "Collecting without losing the customer",
        steps: ["Agree a pay-by date when you give credit.", "Send a friendly reminder on WhatsApp or SMS the day before.", "Show the customer their statement: dates, items and payments.", "Stop new credit above an amount you set until the old one is paid."],
      },
      {
        h2: "Know your total deni",
        paragraphs: ["Add up everything customers owe you. If that figure is bigger than a week's takings, credit is eating your stock money, and it is time to collect before you give more."],
      },
    ],
    faq: [
      { q: "Can customers see what they owe?", a: "You can send them a statement on WhatsApp showing each sale and payment, so there is nothing to argue about." },
      { q: "What if a customer pays by M-Pesa?", a: "Record the payment with its M-Pesa code against the customer; it settles their oldest debts first." },
    ],
    related: ["record-keeping-app", "crm-software-kenya", "whatsapp-receipts"],
    updated: UPDATED,
  }),
  guideFrom("sales-crm-kenya", {
    seoTitle: "Sales CRM for Kenyan small businesses | Tellimoro",
    keyword: "sales crm kenya",
    intro: "A sales CRM helps you sell more to people who already know you: following up a quote, calling a customer who has not been back, offering the new stock to those who bought the last batch. For a small business it should come from your sales records, not from extra typing.",
    sections: [
      {
        h2: "Follow-ups that bring money",
        bullets: ["Quotes not yet turned into sales", "Regular customers who have not bought in a month", "Customers whose deni is due", "Buyers of a product that is back in stock"],
      },
      {
        h2: "Let the till fill the CRM",
        answer: "When every sale is recorded against a customer, the history is there without a separate system.",
        paragraphs: ["A customer's page then shows what they buy, how often and what they owe. That is most of what a sales CRM is for."],
      },
      {
        h2: "A weekly habit",
        steps: ["Open the list of customers who have not bought recently.", "Send three of them a short message with something new.", "Turn open quotes into sales or close them.", "Note what each customer said."],
      },
    ],
    faq: [
      { q: "Do I need a separate CRM if I use a till app?", a: "Usually not. A till app with customers, quotes and reminders covers a small business; a separate CRM means typing everything twice." },
      { q: "Can sales reps use it in the field?", a: "Yes, on their own phones, offline, with their sales shown under their names." },
    ],
    related: ["crm-software-kenya", "sales-rep-commission-tracking", "deni-tracking-app"],
    updated: UPDATED,
  }),
  guideFrom("stock-management-app", {
    seoTitle: "Stock management app with barcode scanning in Kenya | Tellimoro",
    keyword: "stock management app",
    intro: "Running out of a best seller loses sales; too much slow stock ties up money. A stock management app counts what comes in and what goes out with every sale, so you know what is on the shelf without counting it every day.",
    sections: [
      {
        h2: "Stock that moves by itself",
        answer: "Record purchases when stock arrives and sales at the till; the app keeps the count.",
        paragraphs: ["Sell by the piece and buy by the carton: the app converts units, so a carton of 24 adds 24 pieces."],
      },
      {
        h2: "Barcodes and counts",
        bullets: ["Scan a product's barcode with the phone camera to find or add it", "Print your own labels for goods without a barcode", "Do a stocktake by scanning the shelf, and see the difference at once"],
      },
      {
        h2: "Reorder before you run out",
        steps: ["Set a low-stock level for each product you care about.", "Check the reorder list before you go to the supplier.", "Record the purchase when the goods arrive.", "Watch expiry dates on food and medicine."],
      },
    ],
    faq: [
      { q: "Can I track stock in two shops?", a: "Yes: each shop keeps its own stock, and you can move stock between them." },
      { q: "What about items sold by weight?", a: "Set the unit to kilograms or litres and sell in fractions such as 0.5 kg." },
    ],
    related: ["pos-for-duka", "record-keeping-app", "offline-business-app"],
    updated: UPDATED,
  }),
  guideFrom("sales-rep-commission-tracking", {
    seoTitle: "Sales rep commission tracking for small businesses | Tellimoro",
    keyword: "sales rep commission tracking",
    intro: "When staff or reps earn a share of what they sell, arguments about the figures cost more than the commission. Record who made each sale when it is made, and the commission is a sum, not a debate.",
    sections: [
      {
        h2: "Record the seller with the sale",
        answer: "Choose who served the customer at the till; the sale carries their name from then on.",
        paragraphs: ["At the end of the week or month, each person's sales are already added up, returns taken out."],
      },
      {
        h2: "Commission rules that are easy to check",
        bullets: ["A percentage of sales", "A fixed amount per service or item", "Only on paid sales, not on deni still owed", "Returns taken back from the next payment"],
      },
      {
        h2: "Paying out",
        steps: ["Open the period's report by staff member.", "Check it with each person; they see only their own figures.", "Pay, and record the payment as an expense."],
      },
    ],
    faq: [
      { q: "Can staff see each other's commission?", a: "Not unless you let them: helpers see only what their role allows." },
      { q: "Does it work for salons?", a: "Yes: salons record the stylist on each service and pay commission per service." },
    ],
    related: ["sales-crm-kenya", "record-keeping-app", "pos-for-duka"],
    updated: UPDATED,
  }),
  guideFrom("whatsapp-receipts", {
    seoTitle: "WhatsApp receipts for small businesses in Kenya | Tellimoro",
    keyword: "whatsapp receipts",
    intro: "Most customers would rather have a receipt on WhatsApp than a slip of paper they will lose. Sending one takes seconds, costs almost nothing and puts your shop's name in their chats.",
    sections: [
      {
        h2: "What a receipt should show",
        bullets: ["Your business name and phone number", "The receipt number and date", "Each item with quantity and price", "The total, what was paid and how", "Any balance still owed", "A thank-you line"],
      },
      {
        h2: "Sending it",
        steps: ["Finish the sale with the customer's phone number.", "Tap Send on WhatsApp: the receipt text opens ready in a chat.", "Press Send in WhatsApp.", "For a printed look, send the receipt as a picture instead."],
      },
      {
        h2: "Why customers like it",
        paragraphs: ["A receipt in a chat is easy to find when a product needs returning or a warranty claim comes up, and it shows the balance of a deni without argument."],
      },
    ],
    faq: [
      { q: "Is a WhatsApp receipt an eTIMS invoice?", a: "No. It is a receipt for the customer. An eTIMS invoice is issued through KRA's systems and carries a CU invoice number." },
      { q: "Can I make one without an app?", a: "Yes: the free receipt maker on this site makes a receipt you can send on WhatsApp, print or save as a picture." },
    ],
    related: ["pos-for-duka", "deni-tracking-app", "etims-for-small-shops"],
    updated: UPDATED,
  }),
  guideFrom("offline-business-app", {
    seoTitle: "Offline business app: sell without internet in Kenya | Tellimoro",
    keyword: "offline business app",
    intro: "Bundles run out, networks drop and power goes. An app that needs the internet to record a sale stops the shop when that happens. An offline business app keeps working and catches up later.",
    sections: [
      {
        h2: "What offline should mean",
        answer: "Every sale, payment and stock change is saved on the phone first, and sent to the backup when the network is back.",
        bullets: ["Selling, receipts and deni work with no network", "Nothing is lost if the phone switches off", "Figures on the phone are up to date at once"],
      },
      {
        h2: "What still needs the network",
        bullets: ["Backing up and copying to your other phones", "WhatsApp and e-mail messages", "eTIMS invoices, which go to KRA"],
        paragraphs: ["These wait and go out by themselves when the phone is online again."],
      },
      {
        h2: "Two phones in one shop",
        paragraphs: ["When the owner and a helper both sell, each phone keeps its own sales offline; when they go online, each gets the other's sales and the stock adds up on both."],
      },
    ],
    faq: [
      { q: "How long can it stay offline?", a: "As long as you like; the records wait on the phone. Go online now and then so that they are backed up." },
      { q: "Does offline use less data?", a: "Yes: only changes are sent, not whole pages." },
    ],
    related: ["record-keeping-app", "pos-for-duka", "stock-management-app"],
    updated: UPDATED,
  }),
  guideFrom("free-accounting-software-kenya", {
    seoTitle: "Free accounting software in Kenya for small businesses | Tellimoro",
    keyword: "free accounting software kenya",
    intro: "Free accounting software sounds ideal for a small business. Some of it is; some is a trial that ends when your records are inside. Here is what free tools give, where they stop, and what to check before you trust one with your books.",
    sections: [
      {
        h2: "What free tools usually include",
        bullets: ["Sales and expense records", "Simple reports: sales, expenses and profit", "Customer lists and debts", "Receipts"],
      },
      {
        h2: "Where they usually stop",
        bullets: ["Several users or helpers", "Stock in more than one place", "Tax invoices", "Full accounts such as a balance sheet, which an accountant still prepares"],
      },
      {
        h2: "What to check first",
        steps: ["Can you export your records if you leave?", "Does it work offline?", "Is the free part free for good, or for a month?", "Who keeps your data, and where?"],
      },
    ],
    faq: [
      { q: "Is bookkeeping the same as accounting?", a: "Bookkeeping is recording the daily transactions; accounting turns them into statements and tax returns. Good bookkeeping makes an accountant's work quick and cheap." },
      { q: "Is Tellimoro free?", a: "You can start free on your phone, with sales, deni, stock and receipts." },
    ],
    related: ["record-keeping-app", "offline-business-app", "crm-software-kenya"],
    updated: UPDATED,
  }),
];
