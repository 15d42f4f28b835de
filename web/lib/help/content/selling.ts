import type { HelpChunk } from "../types";
import { article, b, problem, step } from "../write";

const chunk: HelpChunk = {
  articles: {
    "park-a-sale": article({
      summary: b("Put a sale aside while a customer fetches money or chooses more, and serve the next one.", "Weka mauzo kando mteja akienda kuleta pesa au akichagua zaidi, kisha umhudumie anayefuata."),
      steps: [
        step(b("Add the items as usual", "Ongeza bidhaa kama kawaida"), { see: "make-a-sale" }),
        step(b("Press {{t:parkButton}}", "Bonyeza {{t:parkButton}}"), { body: b("Give it a {{t:parkLabel}}, such as the customer's name.", "Ipe {{t:parkLabel}}, kama jina la mteja.") }),
        step(b("Come back to it from {{t:parkedTitle}}", "Irudie kutoka {{t:parkedTitle}}"), { body: b("Press {{t:parkContinue}} and finish the sale.", "Bonyeza {{t:parkContinue}} na umalize mauzo.") }),
      ],
      next: [b("A parked sale does not take stock or money until you save it.", "Mauzo yaliyowekwa kando hayapunguzi bidhaa wala pesa hadi uyahifadhi.")],
      keywords: b("park hold wait later queue pause mettre attente vente suspendre pausar venda espera suspender", "weka kando subiri baadaye foleni simamisha"),
    }),
    quotes: article({
      summary: b("Give a customer a price offer without selling yet; turn it into a sale when they agree.", "Mpe mteja makadirio ya bei bila kuuza bado; yageuze kuwa mauzo akikubali."),
      steps: [
        step(b("Press {{t:newQuote}}", "Bonyeza {{t:newQuote}}"), { body: b("Add the items and the customer as for a sale.", "Ongeza bidhaa na mteja kama kwenye mauzo.") }),
        step(b("Press {{t:saveQuote}}", "Bonyeza {{t:saveQuote}}"), { body: b("Send it on WhatsApp or print it.", "Itume kwa WhatsApp au uichapishe.") }),
        step(b("When they agree, press {{t:convertToSale}}", "Akikubali, bonyeza {{t:convertToSale}}")),
      ],
      next: [b("Stock goes down only when the quote becomes a sale.", "Bidhaa zinapungua tu makadirio yanapokuwa mauzo.")],
      keywords: b("quote quotation estimate proforma offer price devis proforma offre prix orçamento cotação proposta preço", "makadirio nukuu bei ofa proforma"),
    }),
    invoices: article({
      summary: b("A sale on credit can be sent as an invoice that shows what is still owed and when to pay.", "Mauzo ya mkopo yanaweza kutumwa kama ankara inayoonyesha kinachodaiwa na tarehe ya kulipa."),
      steps: [
        step(b("Make the sale {{t:onCredit}}", "Fanya mauzo {{t:onCredit}}"), { body: b("Set {{t:dueDate}} so the invoice shows it.", "Weka {{t:dueDate}} ili ankara ionyeshe tarehe hiyo."), see: "sell-on-credit" }),
        step(b("Open the sale in {{t:navSales}}", "Fungua mauzo kwenye {{t:navSales}}")),
        step(b("Share it", "Ishiriki"), { body: b("Press {{t:share}} or {{t:print}}; the paper reads {{t:docInvoice}} while money is owed.", "Bonyeza {{t:share}} au {{t:print}}; karatasi inasomeka {{t:docInvoice}} wakati bado kuna deni.") }),
      ],
      keywords: b("invoice bill owed due date send customer facture échéance dette fatura vencimento dívida", "ankara bili deni tarehe tuma mteja"),
    }),
    receipts: article({
      summary: b("Every sale has a receipt you can print, send on WhatsApp or share as a link.", "Kila mauzo yana risiti unayoweza kuchapisha, kutuma kwa WhatsApp au kushiriki kama kiungo."),
      steps: [
        step(b("Open the sale", "Fungua mauzo"), { body: b("Right after saving, or later from {{t:navSales}}.", "Mara baada ya kuhifadhi, au baadaye kutoka {{t:navSales}}.") }),
        step(b("Print or send", "Chapisha au tuma"), { body: b("Press {{t:prnPrint}}, {{t:sharePicture}} or {{t:receiptCopyLink}}.", "Bonyeza {{t:prnPrint}}, {{t:sharePicture}} au {{t:receiptCopyLink}}."), see: "bluetooth-printer" }),
      ],
      next: [b("A receipt link opens in any browser, so the customer needs no app.", "Kiungo cha risiti kinafunguka kwenye kivinjari chochote, kwa hiyo mteja hahitaji programu.")],
      problems: [problem(b("The receipt shows the wrong shop name.", "Risiti inaonyesha jina lisilo sahihi."), b("Correct it in {{t:menuBusiness}}.", "Lisahihishe kwenye {{t:menuBusiness}}."))],
      keywords: b("receipt print send whatsapp link copy reçu ticket imprimer envoyer lien recibo talão imprimir enviar ligação", "risiti chapisha tuma whatsapp kiungo nakala"),
    }),
    returns: article({
      summary: b("When a customer brings goods back, record the return so stock and money stay right.", "Mteja akirudisha bidhaa, rekodi ili bidhaa na pesa zibaki sahihi."),
      steps: [
        step(b("Open the sale in {{t:navSales}}", "Fungua mauzo kwenye {{t:navSales}}")),
        step(b("Press {{t:returnItems}}", "Bonyeza {{t:returnItems}}"), { body: b("Choose what comes back and how many.", "Chagua kinachorudishwa na idadi yake.") }),
        step(b("Choose {{t:returnHow}}", "Chagua {{t:returnHow}}"), { body: b("{{t:returnRefund}} or {{t:returnCredit}}.", "{{t:returnRefund}} au {{t:returnCredit}}."), warning: b("Give back money only once the return is saved.", "Rudisha pesa tu baada ya kuhifadhi bidhaa iliyorudishwa.") }),
        step(b("Press {{t:returnSave}}", "Bonyeza {{t:returnSave}}")),
      ],
      next: [b("The goods go back into stock and the sale shows the return.", "Bidhaa zinarudi stokuni na mauzo yanaonyesha zilizorudishwa.")],
      keywords: b("return refund money back exchange faulty retour rembourser échange retourner devolução reembolso troca devolver", "rudisha rejesha pesa badilisha mbovu"),
    }),
    "wholesale-prices": article({
      summary: b("Keep a second price, such as wholesale, for chosen customers; their sales use it by themselves.", "Weka bei ya pili, kama ya jumla, kwa wateja uliowachagua; mauzo yao yanaitumia yenyewe."),
      steps: [
        step(b("Open {{t:menuSettings}} and {{t:setAddLevel}}", "Fungua {{t:menuSettings}} na {{t:setAddLevel}}"), { body: b("Name it, for example {{t:setLevelExample}}.", "Ipe jina, kwa mfano {{t:setLevelExample}}.") }),
        step(b("Give products their {{t:levelPricesTitle}}", "Zipe bidhaa {{t:levelPricesTitle}}"), { see: "add-products" }),
        step(b("Set the customer's {{t:priceLevel}}", "Weka {{t:priceLevel}} ya mteja"), { see: "add-customers" }),
      ],
      keywords: b("wholesale price level bulk trade customer cheaper prix gros revendeur niveau preço grosso revendedor nível", "jumla bei ngazi wingi mteja rahisi"),
    }),
    "voice-entry": article({
      summary: b("Say the sale out loud, such as two sugar and one bread, and the app fills in the items.", "Taja mauzo kwa sauti, kama sukari mbili na mkate mmoja, na programu inajaza bidhaa."),
      before: [b("It needs a network and permission to use the microphone.", "Inahitaji mtandao na ruhusa ya kutumia kipaza sauti.")],
      steps: [
        step(b("Press {{t:newSale}}, then {{t:voiceSpeak}}", "Bonyeza {{t:newSale}}, kisha {{t:voiceSpeak}}")),
        step(b("Speak clearly", "Ongea kwa uwazi"), { body: b("Kiswahili, English or a mix both work.", "Kiswahili, Kiingereza au mchanganyiko vyote vinafanya kazi.") }),
        step(b("Check the items before saving", "Kagua bidhaa kabla ya kuhifadhi"), { warning: b("Words it could not place are shown to you; add those by hand.", "Maneno isiyoyaelewa yanaonyeshwa; yaongeze kwa mkono.") }),
      ],
      keywords: b("voice speak talk microphone say voix parler dicter micro voz falar ditar microfone", "sauti ongea taja kipaza"),
    }),
    "sell-sizes-colours": article({
      summary: b("When a product comes in sizes or colours, choose the right one at the sale so each keeps its own stock.", "Bidhaa ikiwa na saizi au rangi, chagua sahihi wakati wa kuuza ili kila moja ibaki na stoku yake."),
      steps: [
        step(b("Add the product to the sale", "Ongeza bidhaa kwenye mauzo")),
        step(b("{{t:varPickSize}} or {{t:varPickColour}}", "{{t:varPickSize}} au {{t:varPickColour}}"), { body: b("Ones marked {{t:varSoldOut}} have none left.", "Zilizoandikwa {{t:varSoldOut}} zimeisha.") }),
      ],
      keywords: b("size colour variant shoes clothes small large taille couleur pointure tamanho cor número", "saizi rangi viatu nguo ndogo kubwa"),
    }),
    "discounts-at-sale": article({
      summary: b("Take money off one item or off the whole sale, as a percent or an amount.", "Punguza bei ya bidhaa moja au ya mauzo yote, kwa asilimia au kwa kiasi."),
      steps: [
        step(b("Press {{t:discAddLine}} on an item, or {{t:discOnSale}}", "Bonyeza {{t:discAddLine}} kwenye bidhaa, au {{t:discOnSale}}")),
        step(b("Choose {{t:discPercent}} or {{t:discAmount}}", "Chagua {{t:discPercent}} au {{t:discAmount}}"), { body: b("Add a {{t:discReason}} if you want it on record.", "Ongeza {{t:discReason}} kama unataka ibaki kwenye rekodi.") }),
        step(b("Press {{t:discApply}}", "Bonyeza {{t:discApply}}")),
      ],
      next: [b("Reports show the discounts given, so you see what they cost.", "Ripoti zinaonyesha punguzo zilizotolewa, ili uone gharama yake.")],
      keywords: b("discount reduce price off percent offer cheaper remise réduction rabais promotion desconto abatimento promoção", "punguzo punguza bei asilimia ofa"),
    }),
    "saved-discounts": article({
      summary: b("Set up an offer once, with its days and items, and it is ready at every sale.", "Weka ofa mara moja, pamoja na siku zake na bidhaa, na itakuwa tayari kila mauzo."),
      steps: [
        step(b("Open {{t:navMore}}, then {{t:menuDiscounts}}", "Fungua {{t:navMore}}, kisha {{t:menuDiscounts}}")),
        step(b("Press {{t:discAddSaved}}", "Bonyeza {{t:discAddSaved}}"), { body: b("Give it a {{t:discName}}, choose {{t:discAppliesTo}}, {{t:discFirstDay}} and {{t:discLastDay}}.", "Ipe {{t:discName}}, chagua {{t:discAppliesTo}}, {{t:discFirstDay}} na {{t:discLastDay}}.") }),
        step(b("Press {{t:save}}", "Bonyeza {{t:save}}"), { tip: b("Helpers can only give discounts up to the limit you set.", "Wasaidizi wanaweza kutoa punguzo hadi kikomo ulichoweka tu.") }),
      ],
      keywords: b("offer promotion saved discount happy hour sale remises enregistrées offre promotion descontos guardados oferta promoção", "ofa promosheni punguzo hifadhi"),
    }),
    layaway: article({
      summary: b("Keep goods aside for a customer who pays bit by bit; they take them when fully paid.", "Weka bidhaa kando kwa mteja anayelipa kidogo kidogo; anazichukua akimaliza kulipa."),
      steps: [
        step(b("Add the items to a sale and choose the customer", "Ongeza bidhaa kwenye mauzo na uchague mteja")),
        step(b("Choose {{t:lgSheetTitle}}", "Chagua {{t:lgSheetTitle}}"), { body: b("Type the {{t:lgDeposit}} and {{t:lgEndDate}}.", "Andika {{t:lgDeposit}} na {{t:lgEndDate}}.") }),
        step(b("Each time they pay, press {{t:lgTakePayment}}", "Kila anapolipa, bonyeza {{t:lgTakePayment}}"), { body: b("Find the layaway in {{t:menuLayaway}}.", "Itafute kwenye {{t:menuLayaway}}.") }),
      ],
      next: [b("With the last payment the sale is saved and the goods can go.", "Malipo ya mwisho yakifika mauzo yanahifadhiwa na bidhaa zinaweza kuchukuliwa.")],
      keywords: b("layaway lipa pole pole deposit installments set aside paiement échelonné acompte réserver prestações sinal reservar", "lipa kidogo kidogo amana awamu weka kando"),
    }),
    "gift-cards": article({
      summary: b("Sell or give a gift card with a code; the holder pays with it at any sale until it runs out.", "Uza au toa kadi ya zawadi yenye namba; mwenye kadi analipa nayo mpaka iishe."),
      steps: [
        step(b("Open {{t:navMore}}, then {{t:menuGiftCards}}", "Fungua {{t:navMore}}, kisha {{t:menuGiftCards}}")),
        step(b("Press {{t:lgGiftSell}}", "Bonyeza {{t:lgGiftSell}}"), { body: b("Type the value and send the code with {{t:lgGiftShare}}.", "Andika thamani na utume namba kwa {{t:lgGiftShare}}.") }),
        step(b("At a sale, press {{t:lgGiftPayButton}}", "Wakati wa kuuza, bonyeza {{t:lgGiftPayButton}}"), { body: b("Type the {{t:giftCardCode}}.", "Andika {{t:giftCardCode}}.") }),
      ],
      keywords: b("gift card voucher present code balance carte cadeau bon code solde cartão presente vale código saldo", "kadi zawadi vocha namba salio"),
    }),
    "make-a-sale": {
      summary: {
        en: "Record what a customer buys and how they pay. The sale is saved on the phone at once.",
        sw: "Andika anachonunua mteja na jinsi anavyolipa. Mauzo yanahifadhiwa kwenye simu mara moja.",
      },
      before: [{ en: "Add the products you sell, or type items by hand.", sw: "Ongeza bidhaa unazouza, au andika bidhaa kwa mkono." }],
      steps: [
        { title: { en: "Press {{t:newSale}}", sw: "Bonyeza {{t:newSale}}" }, body: { en: "You find it on {{t:navToday}} and {{t:navSales}}.", sw: "Utakiona kwenye {{t:navToday}} na {{t:navSales}}." } },
        {
          title: { en: "Add the items", sw: "Ongeza bidhaa" },
          body: { en: "Press {{t:addItem}}, then {{t:chooseProduct}}. Press a product again to sell more.", sw: "Bonyeza {{t:addItem}}, kisha {{t:chooseProduct}}. Bonyeza bidhaa tena kuuza zaidi." },
          see: "add-products",
        },
        {
          title: { en: "Choose how they pay", sw: "Chagua jinsi anavyolipa" },
          body: { en: "{{t:paidInFull}}, {{t:partPayment}} or {{t:onCredit}}.", sw: "{{t:paidInFull}}, {{t:partPayment}} au {{t:onCredit}}." },
          tip: { en: "Cash, M-Pesa and card are all recorded.", sw: "Pesa taslimu, M-Pesa na kadi zote zinarekodiwa." },
        },
        { title: { en: "Save the sale", sw: "Hifadhi mauzo" }, body: { en: "Press {{t:save}}. A receipt can be printed or sent.", sw: "Bonyeza {{t:save}}. Risiti inaweza kuchapishwa au kutumwa." } },
      ],
      next: [{ en: "Stock goes down and the sale shows in {{t:navSales}}.", sw: "Bidhaa zinapungua na mauzo yanaonekana kwenye {{t:navSales}}." }],
      problems: [
        {
          problem: { en: "A product is missing from the list.", sw: "Bidhaa haipo kwenye orodha." },
          fix: { en: "Use {{t:otherItem}} and type its name and price.", sw: "Tumia {{t:otherItem}} na uandike jina na bei yake." },
        },
      ],
      keywords: { en: "sell till checkout cash receipt vendre vente caisse encaisser reçu vender venda caixa cobrar", sw: "uza mauzo lipa risiti taslimu" },
      checked: "2026-12-01",
    },
    "sell-on-credit": {
      summary: { en: "Let a customer take goods now and pay later. The debt is kept for you.", sw: "Mruhusu mteja achukue sasa alipe baadaye. Deni linahifadhiwa kwa ajili yako." },
      steps: [
        { title: { en: "Start a sale", sw: "Anza mauzo" }, see: "make-a-sale" },
        { title: { en: "Press {{t:chooseCustomer}}", sw: "Bonyeza {{t:chooseCustomer}}" }, body: { en: "A sale on credit needs a customer.", sw: "Mauzo ya mkopo yanahitaji mteja." }, see: "add-customers" },
        {
          title: { en: "Choose {{t:onCredit}}", sw: "Chagua {{t:onCredit}}" },
          body: { en: "Or {{t:partPayment}} when they pay some now.", sw: "Au {{t:partPayment}} anapolipa sehemu sasa." },
          warning: { en: "Check the customer's name before you save.", sw: "Hakikisha jina la mteja kabla ya kuhifadhi." },
        },
      ],
      next: [{ en: "The debt shows on the customer's page until it is paid.", sw: "Deni linaonekana kwenye ukurasa wa mteja hadi lilipwe." }],
      keywords: { en: "debt credit owe later vendre crédit dette payer plus tard vender fiado crédito dívida pagar depois", sw: "deni mkopo dai baadaye" },
      checked: "2026-12-01",
    },
  },
};
export default chunk;
