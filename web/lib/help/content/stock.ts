import type { HelpChunk } from "../types";
import { article, b, problem, step } from "../write";

const chunk: HelpChunk = {
  articles: {
    "starter-products": article({
      summary: b("Start with a list of goods common in shops like yours and tick the ones you sell.", "Anza na orodha ya bidhaa za kawaida kwenye maduka kama lako na uchague unazouza."),
      steps: [
        step(b("Open {{t:navStock}}, then {{t:headStockStarter}}", "Fungua {{t:navStock}}, kisha {{t:headStockStarter}}")),
        step(b("Tick what you sell", "Weka alama kwenye unazouza"), { body: b("Ones marked {{t:starterHave}} are there already.", "Zilizoandikwa {{t:starterHave}} tayari zipo.") }),
        step(b("Add them and set your prices", "Ziongeze na uweke bei zako"), { warning: b("The list has no prices: give each product yours before selling.", "Orodha haina bei: ipe kila bidhaa bei yako kabla ya kuuza.") }),
      ],
      keywords: b("starter list ready common products quick start liste prête produits courants lista pronta produtos comuns", "orodha tayari bidhaa za kawaida anza haraka"),
    }),
    units: article({
      summary: b("Sell one product in more than one unit, such as pieces and cartons, each with its own price.", "Uza bidhaa moja kwa vipimo zaidi ya kimoja, kama vipande na katoni, kila kimoja na bei yake."),
      steps: [
        step(b("Open the product and press {{t:editProduct}}", "Fungua bidhaa na ubonyeze {{t:editProduct}}"), { body: b("{{t:soldBy}} is the smallest unit, for example pc.", "{{t:soldBy}} ni kipimo kidogo zaidi, kwa mfano pc.") }),
        step(b("Press {{t:addUnit}}", "Bonyeza {{t:addUnit}}"), { body: b("Type the {{t:unitName}}, how many small units it holds and the {{t:unitPrice}}.", "Andika {{t:unitName}}, vipimo vidogo vingapi vilivyomo na {{t:unitPrice}}.") }),
        step(b("Press {{t:save}}", "Bonyeza {{t:save}}")),
      ],
      next: [b("Stock is always counted in the smallest unit, so a carton sold takes out all its pieces.", "Stoku inahesabiwa kwa kipimo kidogo kila wakati, kwa hiyo katoni ikiuzwa vipande vyake vyote vinatoka.")],
      keywords: b("unit carton dozen box pack piece kg litre unités carton douzaine paquet unidades caixa dúzia pacote", "kipimo katoni dazeni boksi pakiti kipande kilo lita"),
    }),
    "count-stock": article({
      summary: b("Correct the amount of one product after counting it, or record goods lost or damaged.", "Sahihisha idadi ya bidhaa moja baada ya kuihesabu, au rekodi bidhaa zilizopotea au kuharibika."),
      steps: [
        step(b("Open the product in {{t:navStock}}", "Fungua bidhaa kwenye {{t:navStock}}")),
        step(b("Press {{t:countStock}}", "Bonyeza {{t:countStock}}"), { body: b("Choose {{t:countModeCount}} or {{t:countModeLoss}}.", "Chagua {{t:countModeCount}} au {{t:countModeLoss}}.") }),
        step(b("Type the number and save", "Andika idadi na uhifadhi")),
      ],
      next: [b("Every change shows under {{t:stockHistory}}.", "Kila badiliko linaonekana chini ya {{t:stockHistory}}.")],
      keywords: b("count stock adjust correct quantity lost damaged compter stock corriger perte abîmé contar stock corrigir perda danificado", "hesabu stoku sahihisha idadi potea haribika"),
    }),
    stocktake: article({
      summary: b("Count many products at once, with helpers if you like, and approve the differences in one go.", "Hesabu bidhaa nyingi kwa pamoja, hata na wasaidizi, na uidhinishe tofauti zote kwa mara moja."),
      steps: [
        step(b("Open {{t:navStock}}, then {{t:menuStocktake}}", "Fungua {{t:navStock}}, kisha {{t:menuStocktake}}")),
        step(b("Press {{t:stkStart}}", "Bonyeza {{t:stkStart}}"), { body: b("Choose {{t:stkWhat}}: {{t:stkScopeAll}}, {{t:stkWhatCategory}} or {{t:stkWhatSupplier}}.", "Chagua {{t:stkWhat}}: {{t:stkScopeAll}}, {{t:stkWhatCategory}} au {{t:stkWhatSupplier}}.") }),
        step(b("Count, then open {{t:stkTabDiff}}", "Hesabu, kisha fungua {{t:stkTabDiff}}"), { tip: b("Keep selling while you count; sales are taken into account.", "Endelea kuuza ukihesabu; mauzo yanazingatiwa.") }),
        step(b("Approve the count", "Idhinisha hesabu"), { warning: b("Products left {{t:stkNotCounted}} stay as they are unless you choose {{t:stkZero}}.", "Bidhaa {{t:stkNotCounted}} zinabaki kama zilivyo usipochagua {{t:stkZero}}.") }),
      ],
      keywords: b("stocktake inventory count audit all products inventaire comptage complet inventário contagem completa", "hesabu bidhaa zote ukaguzi stoku"),
    }),
    labels: article({
      summary: b("Print price and barcode stickers on A4 sheets or on the receipt printer.", "Chapisha lebo za bei na barcode kwenye karatasi za A4 au kwenye printa ya risiti."),
      steps: [
        step(b("Open {{t:navStock}}, then {{t:menuLabels}}", "Fungua {{t:navStock}}, kisha {{t:menuLabels}}")),
        step(b("Choose the products", "Chagua bidhaa"), { body: b("Products without a barcode can get one with {{t:lblMake}}.", "Bidhaa zisizo na barcode zinaweza kupewa kwa {{t:lblMake}}.") }),
        step(b("Choose {{t:lblShow}} and the {{t:lblPaper}}, then print", "Chagua {{t:lblShow}} na {{t:lblPaper}}, kisha chapisha")),
      ],
      keywords: b("label sticker barcode price tag print étiquettes autocollants code barres prix etiquetas autocolantes código barras preço", "lebo stika barcode bei chapisha"),
    }),
    "reorder-list": article({
      summary: b("See what is running low and how much to buy, ready to send to your supplier.", "Ona kinachokaribia kuisha na kiasi cha kununua, tayari kutumwa kwa msambazaji."),
      steps: [
        step(b("Open {{t:navStock}}, then {{t:menuReorder}}", "Fungua {{t:navStock}}, kisha {{t:menuReorder}}")),
        step(b("Check the amounts", "Kagua kiasi"), { body: b("A product shows here when it reaches its {{t:lowStockLevel}} level.", "Bidhaa inaonekana hapa ikifika kiwango cha {{t:lowStockLevel}}.") }),
        step(b("Send the list to the supplier", "Tuma orodha kwa msambazaji"), { see: "suppliers-and-purchases" }),
      ],
      keywords: b("reorder low stock buy order running out supplier réapprovisionner commander rupture stock bas encomendar repor rutura stock baixo", "agiza stoku chache nunua inaisha msambazaji"),
    }),
    "suppliers-and-purchases": article({
      summary: b("Record what you buy from each supplier; stock goes up and you see what you still owe them.", "Rekodi unachonunua kwa kila msambazaji; stoku inaongezeka na unaona unachodaiwa bado."),
      steps: [
        step(b("Open {{t:navStock}}, then {{t:menuSuppliers}}", "Fungua {{t:navStock}}, kisha {{t:menuSuppliers}}"), { body: b("Press {{t:addSupplier}} the first time.", "Bonyeza {{t:addSupplier}} mara ya kwanza.") }),
        step(b("Press {{t:recordPurchase}}", "Bonyeza {{t:recordPurchase}}"), { body: b("Add the {{t:itemsBought}} with their cost and say {{t:paymentMethod}}.", "Ongeza {{t:itemsBought}} pamoja na gharama na useme {{t:paymentMethod}}.") }),
        step(b("Press {{t:savePurchase}}", "Bonyeza {{t:savePurchase}}"), { tip: b("Pay later with {{t:paySupplier}} on the supplier's page.", "Lipa baadaye kwa {{t:paySupplier}} kwenye ukurasa wa msambazaji.") }),
      ],
      keywords: b("supplier purchase buy restock delivery owe fournisseurs achats acheter approvisionner fornecedores compras comprar abastecer", "msambazaji manunuzi nunua ongeza stoku dai"),
    }),
    "barcode-scanning": article({
      summary: b("Scan a barcode with the phone camera or a scanner to find a product at once.", "Soma barcode kwa kamera ya simu au skana ili kupata bidhaa mara moja."),
      steps: [
        step(b("Press the scan button in a sale or in {{t:navStock}}", "Bonyeza kitufe cha kusoma kwenye mauzo au {{t:navStock}}")),
        step(b("Hold the code inside the frame", "Shikilia namba ndani ya fremu"), { tip: b("Good light helps; hold the phone still.", "Mwanga mzuri unasaidia; shikilia simu bila kutikisa.") }),
        step(b("Give new products their {{t:barcode}}", "Zipe bidhaa mpya {{t:barcode}}"), { see: "add-products" }),
      ],
      keywords: b("barcode scan camera scanner code scanner code barres caméra lecteur ler código barras câmara leitor", "barcode soma kamera skana namba"),
    }),
    "expiry-dates": article({
      summary: b("Record expiry dates when goods come in and see what expires soon, so you sell it first.", "Rekodi tarehe za kuisha muda bidhaa zinapoingia na uone zinazokaribia kuisha, ili uziuze kwanza."),
      steps: [
        step(b("Switch on {{t:trackExpiry}} for the product", "Washa {{t:trackExpiry}} kwa bidhaa")),
        step(b("Type the {{t:expiryDate}} when you record a purchase", "Andika {{t:expiryDate}} unaporekodi manunuzi"), { see: "suppliers-and-purchases" }),
        step(b("Open {{t:navStock}}, then {{t:menuExpiry}}", "Fungua {{t:navStock}}, kisha {{t:menuExpiry}}")),
      ],
      keywords: b("expiry date expire medicine food batch date péremption expiration médicaments data validade expiração medicamentos", "tarehe kuisha muda dawa chakula"),
    }),
    "daftari-photo-import": article({
      summary: b("Take photos of your paper book and the app copies the debts or products into your records.", "Piga picha za daftari lako na programu inanakili madeni au bidhaa kwenye rekodi zako."),
      before: [b("It needs a network. Write clearly and photograph one page at a time.", "Inahitaji mtandao. Andika kwa uwazi na upige picha ukurasa mmoja mmoja.")],
      steps: [
        step(b("Open {{t:navMore}}, then {{t:menuPaperBook}}", "Fungua {{t:navMore}}, kisha {{t:menuPaperBook}}"), { body: b("Choose {{t:impKindDebts}} or {{t:impKindProducts}}.", "Chagua {{t:impKindDebts}} au {{t:impKindProducts}}.") }),
        step(b("Press {{t:impTakePhoto}}", "Bonyeza {{t:impTakePhoto}}"), { body: b("Add more pages with {{t:impAnotherPage}}.", "Ongeza kurasa zaidi kwa {{t:impAnotherPage}}.") }),
        step(b("Check every line", "Kagua kila mstari"), { warning: b("Lines marked {{t:impUnsure}} were hard to read: correct them before saving.", "Mistari iliyoandikwa {{t:impUnsure}} ilikuwa migumu kusoma: isahihishe kabla ya kuhifadhi.") }),
      ],
      keywords: b("paper book daftari photo copy debts old records cahier papier photo copier dettes caderno papel fotografia copiar dívidas", "daftari picha nakili madeni rekodi za zamani"),
    }),
    "photo-invoice-receipt": article({
      summary: b("Photograph a supplier's invoice or a receipt and the app fills in the purchase or the expense.", "Piga picha ya ankara ya msambazaji au risiti na programu inajaza manunuzi au matumizi."),
      before: [b("It needs a network.", "Inahitaji mtandao.")],
      steps: [
        step(b("Start a purchase or an expense", "Anza manunuzi au matumizi"), { see: "suppliers-and-purchases" }),
        step(b("Press the photo button and take the picture", "Bonyeza kitufe cha picha na upige picha")),
        step(b("{{t:billCheckTitle}}", "{{t:billCheckTitle}}"), { body: b("Lines marked {{t:billNoMatch}} need {{t:billChooseProduct}}.", "Mistari iliyoandikwa {{t:billNoMatch}} inahitaji {{t:billChooseProduct}}.") }),
      ],
      keywords: b("photo invoice bill receipt camera read supplier photo facture reçu fournisseur lire foto fatura recibo fornecedor ler", "picha ankara bili risiti kamera soma msambazaji"),
    }),
    "menu-import": article({
      summary: b("Bring in your whole menu with its prices from a photo, a file or typed text.", "Leta menyu yako yote pamoja na bei kutoka kwa picha, faili au maandishi."),
      steps: [
        step(b("Open {{t:navStock}}, then {{t:menuImport}}", "Fungua {{t:navStock}}, kisha {{t:menuImport}}")),
        step(b("Paste or choose your menu", "Bandika au chagua menyu yako"), { body: b("Or press {{t:importChooseFile}}.", "Au bonyeza {{t:importChooseFile}}.") }),
        step(b("Press {{t:importCheck}} and correct what needs it", "Bonyeza {{t:importCheck}} na usahihishe inapohitajika")),
      ],
      keywords: b("menu import food dishes prices restaurant importer menu plats prix restaurant importar ementa pratos preços restaurante", "menyu leta vyakula bei mgahawa"),
    }),
    "stock-import": article({
      summary: b("Add many products at once from an Excel file, a PDF, a picture or a typed list.", "Ongeza bidhaa nyingi kwa mara moja kutoka faili la Excel, PDF, picha au orodha iliyoandikwa."),
      steps: [
        step(b("Open {{t:navStock}}, then {{t:menuImport}}", "Fungua {{t:navStock}}, kisha {{t:menuImport}}")),
        step(b("Paste the list or {{t:importChooseFile}}", "Bandika orodha au {{t:importChooseFile}}"), { tip: b("One product a line: name and price.", "Bidhaa moja kila mstari: jina na bei.") }),
        step(b("Press {{t:importCheck}}", "Bonyeza {{t:importCheck}}"), { body: b("Lines marked {{t:importAlready}} are skipped.", "Mistari iliyoandikwa {{t:importAlready}} inarukwa.") }),
      ],
      problems: [problem(b("Prices are missing.", "Bei hazipo."), b("Lines with {{t:importNoPrice}} can be given a price before adding.", "Mistari yenye {{t:importNoPrice}} inaweza kupewa bei kabla ya kuongeza."))],
      keywords: b("import excel csv list many products upload importer liste produits excel importar lista produtos excel", "leta excel orodha bidhaa nyingi pakia"),
    }),
    "add-products": {
      summary: { en: "Put the goods you sell in the app with their prices, so a sale takes a tap.", sw: "Weka bidhaa unazouza kwenye programu pamoja na bei, ili mauzo yawe kwa kubonyeza mara moja." },
      steps: [
        { title: { en: "Open {{t:navStock}}", sw: "Fungua {{t:navStock}}" } },
        { title: { en: "Press {{t:addProduct}}", sw: "Bonyeza {{t:addProduct}}" }, body: { en: "Type the name, the price and how many you have.", sw: "Andika jina, bei na idadi uliyonayo." } },
        { title: { en: "Press {{t:save}}", sw: "Bonyeza {{t:save}}" } },
      ],
      keywords: { en: "stock item price goods inventory ajouter produits articles prix stock adicionar produtos artigos preço", sw: "bidhaa bei mali stoku" },
      checked: "2026-12-01",
    },
  },
};
export default chunk;
