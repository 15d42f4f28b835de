import type { HelpChunk } from "../types";
import { article, b, problem, step } from "../write";

const chunk: HelpChunk = {
  articles: {
    "credit-limits": article({
      summary: b("Set how much a customer may owe; the app warns before a sale goes over it.", "Weka kiasi ambacho mteja anaweza kudaiwa; programu inaonya kabla mauzo hayajapita kiasi hicho."),
      steps: [
        step(b("Open the customer and press {{t:editCustomer}}", "Fungua mteja na ubonyeze {{t:editCustomer}}")),
        step(b("Type the {{t:creditLimit}}", "Andika {{t:creditLimit}}"), { body: b("Leave it empty for no limit.", "Acha wazi kama hakuna kikomo.") }),
        step(b("Press {{t:save}}", "Bonyeza {{t:save}}")),
      ],
      next: [b("A sale over the limit asks first; you may still {{t:creditSaveAnyway}}.", "Mauzo yanayopita kikomo yanauliza kwanza; bado unaweza {{t:creditSaveAnyway}}.")],
      keywords: b("credit limit maximum debt owe too much plafond crédit limite dette limite crédito dívida", "kikomo mkopo deni kiwango juu"),
    }),
    statements: article({
      summary: b("A statement lists a customer's sales and payments with the balance, ready to send.", "Taarifa inaorodhesha mauzo na malipo ya mteja pamoja na salio, tayari kutumwa."),
      steps: [
        step(b("Open the customer", "Fungua mteja"), { see: "customer-page" }),
        step(b("Press {{t:stmtView}}", "Bonyeza {{t:stmtView}}")),
        step(b("Press {{t:stmtSend}} or {{t:printOrPdf}}", "Bonyeza {{t:stmtSend}} au {{t:printOrPdf}}")),
      ],
      keywords: b("statement account history balance pdf send relevé compte historique solde extrato conta histórico saldo", "taarifa akaunti historia salio pdf tuma"),
    }),
    reminders: article({
      summary: b("See who should pay today and remind them on WhatsApp or by SMS with one press.", "Ona nani anapaswa kulipa leo na umkumbushe kwa WhatsApp au SMS kwa kubonyeza mara moja."),
      steps: [
        step(b("Open {{t:navMore}}, then {{t:menuDebtReminders}}", "Fungua {{t:navMore}}, kisha {{t:menuDebtReminders}}")),
        step(b("Press {{t:remindWhatsapp}} or {{t:remindSms}}", "Bonyeza {{t:remindWhatsapp}} au {{t:remindSms}}"), { body: b("The message holds the name and the amount.", "Ujumbe una jina na kiasi.") }),
        step(b("Reminded them in person? Press {{t:remMarkDone}}", "Umemkumbusha ana kwa ana? Bonyeza {{t:remMarkDone}}")),
      ],
      next: [b("Set the days in {{t:menuSettings}} under {{t:setReminders}}.", "Weka siku kwenye {{t:menuSettings}} chini ya {{t:setReminders}}.")],
      keywords: b("remind reminder debt late pay whatsapp sms rappel relance dette retard lembrete cobrança dívida atraso", "kumbusha kikumbusho deni chelewa lipa whatsapp sms"),
    }),
    "write-a-message": article({
      summary: b("Let the assistant write a polite reminder or an offer for your customers, in English or Kiswahili.", "Acha msaidizi aandike kikumbusho cha heshima au ofa kwa wateja wako, kwa Kiingereza au Kiswahili."),
      before: [b("It needs a network and a signed-in account.", "Inahitaji mtandao na akaunti iliyoingia.")],
      steps: [
        step(b("Open {{t:navMore}}, then {{t:menuMessages}}", "Fungua {{t:navMore}}, kisha {{t:menuMessages}}")),
        step(b("Say {{t:msgBrief}}", "Eleza {{t:msgBrief}}"), { body: b("Choose the {{t:msgLanguage}} and the {{t:msgTone}}.", "Chagua {{t:msgLanguage}} na {{t:msgTone}}.") }),
        step(b("Press {{t:msgWrite}}, then {{t:msgPick}}", "Bonyeza {{t:msgWrite}}, kisha {{t:msgPick}}"), { warning: b("Read the message before you send it.", "Soma ujumbe kabla ya kuutuma.") }),
      ],
      keywords: b("message write offer promotion sms whatsapp text écrire message promotion rédiger escrever mensagem promoção redigir", "ujumbe andika ofa tangazo sms whatsapp"),
    }),
    "add-customers": {
      summary: { en: "Keep your customers' names and phone numbers to sell on credit and send reminders.", sw: "Hifadhi majina na namba za simu za wateja ili kuuza kwa mkopo na kutuma vikumbusho." },
      steps: [
        { title: { en: "Open {{t:navCustomers}}", sw: "Fungua {{t:navCustomers}}" } },
        { title: { en: "Press {{t:addCustomer}}", sw: "Bonyeza {{t:addCustomer}}" }, body: { en: "Type the name and the phone number.", sw: "Andika jina na namba ya simu." } },
        { title: { en: "Press {{t:save}}", sw: "Bonyeza {{t:save}}" } },
      ],
      keywords: { en: "client buyer contact phone ajouter clients contact téléphone adicionar clientes contacto telefone", sw: "mteja mnunuzi simu namba" },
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
      keywords: { en: "pay debt settle balance enregistrer paiement régler dette solde registar pagamento pagar dívida saldo", sw: "lipa deni salio malipo" },
      checked: "2026-12-01",
    },
    "customer-page": {
      summary: { en: "A customer's page shows what they bought, what they paid and what they still owe.", sw: "Ukurasa wa mteja unaonyesha alichonunua, alicholipa na anachodaiwa bado." },
      steps: [
        { title: { en: "Open {{t:navCustomers}} and press a name", sw: "Fungua {{t:navCustomers}} na ubonyeze jina" } },
        { title: { en: "Read the balance at the top", sw: "Soma salio juu" }, see: "record-a-payment" },
      ],
      keywords: { en: "history balance statement fiche client historique solde ficha cliente histórico saldo", sw: "historia salio taarifa" },
      checked: "2026-12-01",
    },
  },
};
export default chunk;
