// The welcome tour's middle cards: three per kind of business, saying in plain words how a
// business like it uses the app. Cards marked `owner` speak of things only an owner does.
import type { IndustryId } from "../industries/presets";
import type { Texts } from "./step-texts";

export const tourIcons = [
  "sale", "deni", "stock", "prices", "delivery", "booking", "staff", "variants", "supplier", "receipt", "serial", "warranty",
  "quote", "expiry", "barcode", "customer", "menu", "mpesa", "bottles", "recipe", "production", "report", "settings",
] as const;
export type TourIcon = (typeof tourIcons)[number];

export interface TourCard {
  icon: TourIcon;
  title: Texts;
  body: Texts;
  owner: boolean;
}

const t = (en: string, sw: string, fr: string, pt: string): Texts => ({ en, sw, fr, pt });
const c = (icon: TourIcon, title: Texts, body: Texts, owner = false): TourCard => ({ icon, title, body, owner });

const deniBody = t(
  "Sell on credit to people you trust. The app keeps each customer's balance and reminds you who to call.",
  "Uza kwa deni kwa watu unaowaamini. Programu inatunza salio la kila mteja na kukukumbusha nani wa kumpigia.",
  "Vendez à crédit aux clients de confiance. L'appli garde le solde de chacun et vous rappelle qui relancer.",
  "Venda fiado a quem confia. A app guarda o saldo de cada cliente e lembra-lhe a quem ligar.",
);

export const tourCards: Record<IndustryId, [TourCard, TourCard, TourCard]> = {
  retail: [
    c("sale", t("Sell in a few taps", "Uza kwa kugusa mara chache", "Vendez en quelques touches", "Venda em poucos toques"),
      t("Tap the items, take cash or M-Pesa, and the receipt is ready.", "Gusa bidhaa, pokea taslimu au M-Pesa, na risiti iko tayari.", "Touchez les articles, encaissez en espèces ou M-Pesa, et le reçu est prêt.", "Toque nos artigos, receba em dinheiro ou M-Pesa e o recibo fica pronto.")),
    c("deni", t("Keep track of deni", "Fuatilia madeni", "Suivez les crédits", "Controle o fiado"), deniBody),
    c("stock", t("Never run out", "Bidhaa zisiishe", "Jamais en rupture", "Nunca fique sem stock"),
      t("Each sale takes the item off your stock. You see what is running low before it is gone.", "Kila mauzo yanapunguza bidhaa. Unaona kinachokaribia kuisha kabla hakijaisha.", "Chaque vente retire l'article du stock. Vous voyez ce qui baisse avant la rupture.", "Cada venda tira o artigo do stock. Vê o que está a acabar antes de acabar.")),
  ],
  wholesale: [
    c("prices", t("Two prices, one list", "Bei mbili, orodha moja", "Deux prix, une liste", "Dois preços, uma lista"),
      t("Keep a retail and a wholesale price on each item; choose the price when you sell.", "Weka bei ya rejareja na ya jumla kwa kila bidhaa; chagua bei unapouza.", "Gardez un prix de détail et un prix de gros par article ; choisissez à la vente.", "Tenha preço a retalho e por grosso em cada artigo; escolha ao vender.")),
    c("delivery", t("Deliver to shops", "Peleka mzigo madukani", "Livrez les boutiques", "Entregue às lojas"),
      t("Send an order out and mark it delivered when the shop receives it.", "Tuma oda na iwekee alama imefika duka likiipokea.", "Envoyez une commande et marquez-la livrée à réception.", "Envie uma encomenda e marque-a entregue quando a loja a receber.")),
    c("deni", t("Credit limits and statements", "Kikomo cha deni na taarifa", "Plafonds de crédit et relevés", "Limites de crédito e extratos"),
      t("See what each shop owes and send them a statement on WhatsApp.", "Ona kila duka linadaiwa kiasi gani na litumie taarifa kwa WhatsApp.", "Voyez ce que doit chaque boutique et envoyez-lui un relevé par WhatsApp.", "Veja quanto deve cada loja e envie-lhe o extrato por WhatsApp."), true),
  ],
  dental: [
    c("booking", t("Your day in appointments", "Siku yako kwa miadi", "Votre journée en rendez-vous", "O seu dia em consultas"),
      t("See who is coming today and at what time.", "Ona nani anakuja leo na saa ngapi.", "Voyez qui vient aujourd'hui et à quelle heure.", "Veja quem vem hoje e a que horas.")),
    c("booking", t("Fewer missed visits", "Miadi michache inayokosekana", "Moins de rendez-vous manqués", "Menos faltas às consultas"),
      t("Send the patient a reminder before the visit.", "Mtumie mgonjwa ukumbusho kabla ya miadi.", "Envoyez un rappel au patient avant la visite.", "Envie um lembrete ao doente antes da consulta.")),
    c("quote", t("Treatment plans and balances", "Mipango ya matibabu na salio", "Plans de traitement et soldes", "Planos de tratamento e saldos"),
      t("Give the price first, take payments visit by visit, and see what is still due.", "Toa bei kwanza, pokea malipo kila ziara, na uone kilichobaki.", "Donnez le prix d'abord, encaissez à chaque visite et voyez le reste dû.", "Dê o preço primeiro, receba por consulta e veja o que falta.")),
  ],
  salon: [
    c("booking", t("Book your clients", "Wapangie wateja miadi", "Prenez les rendez-vous", "Marque os seus clientes"),
      t("Write who comes, when and for which service.", "Andika nani anakuja, lini na kwa huduma gani.", "Notez qui vient, quand et pour quel service.", "Escreva quem vem, quando e para que serviço.")),
    c("sale", t("They came: make the sale", "Wamefika: fanya mauzo", "Le client est venu : vendez", "Veio o cliente: faça a venda"),
      t("Turn the booking into a sale in one tap.", "Geuza miadi kuwa mauzo kwa kugusa mara moja.", "Transformez le rendez-vous en vente d'une touche.", "Transforme a marcação em venda com um toque.")),
    c("staff", t("Staff pay without arguments", "Malipo ya wafanyakazi bila ubishi", "La paie sans disputes", "Pagamentos sem discussões"),
      t("Each sale records who did the work, so commission adds itself up.", "Kila mauzo yanarekodi nani alifanya kazi, hivyo kamisheni inajihesabu.", "Chaque vente note qui a travaillé ; la commission se calcule seule.", "Cada venda regista quem fez o trabalho; a comissão soma-se sozinha.")),
  ],
  clothes: [
    c("variants", t("Sizes and colours", "Saizi na rangi", "Tailles et couleurs", "Tamanhos e cores"),
      t("One item, with stock for each size and colour.", "Bidhaa moja, na idadi kwa kila saizi na rangi.", "Un article, avec un stock par taille et couleur.", "Um artigo, com stock por tamanho e cor.")),
    c("supplier", t("Stock from your supplier", "Mzigo kutoka kwa msambazaji", "Le stock de votre fournisseur", "Stock do seu fornecedor"),
      t("Record each bale or order you buy and what you still owe for it.", "Rekodi kila robota au oda unayonunua na deni lake.", "Notez chaque balle ou commande achetée et ce que vous devez encore.", "Registe cada fardo ou encomenda e quanto ainda deve."), true),
    c("receipt", t("Sell and send the receipt", "Uza na tuma risiti", "Vendez et envoyez le reçu", "Venda e envie o recibo"),
      t("The customer gets the receipt on WhatsApp.", "Mteja anapata risiti kwa WhatsApp.", "Le client reçoit le reçu sur WhatsApp.", "O cliente recebe o recibo no WhatsApp.")),
  ],
  electronics: [
    c("serial", t("A number on every unit", "Namba kwa kila kipande", "Un numéro par appareil", "Um número em cada unidade"),
      t("Record the serial or IMEI of each phone you sell.", "Rekodi namba ya utambulisho au IMEI ya kila simu unayouza.", "Notez le numéro de série ou l'IMEI de chaque téléphone vendu.", "Registe o número de série ou IMEI de cada telemóvel vendido.")),
    c("warranty", t("Warranty you can prove", "Dhamana unayoweza kuthibitisha", "Une garantie prouvée", "Garantia com prova"),
      t("Find the sale by its number and see if the warranty still runs.", "Tafuta mauzo kwa namba yake na uone kama dhamana bado ipo.", "Retrouvez la vente par le numéro et voyez si la garantie court.", "Encontre a venda pelo número e veja se a garantia está válida.")),
    c("quote", t("Quotes for big buyers", "Nukuu za bei kwa wanunuzi wakubwa", "Des devis pour les gros clients", "Orçamentos para grandes clientes"),
      t("Send a price first; it becomes a sale when they agree.", "Tuma bei kwanza; inakuwa mauzo wakikubali.", "Envoyez un prix d'abord ; il devient une vente s'ils acceptent.", "Envie o preço primeiro; vira venda quando aceitarem.")),
  ],
  hardware: [
    c("quote", t("Quotes for fundis and sites", "Nukuu kwa mafundi na saiti", "Devis pour artisans et chantiers", "Orçamentos para obras e mestres"),
      t("Price the whole job, then sell it in parts as they come.", "Weka bei ya kazi nzima, kisha uuze kidogo kidogo wanapokuja.", "Chiffrez tout le chantier, puis vendez par parties.", "Orce a obra toda e venda por partes quando vierem.")),
    c("prices", t("Contractor prices", "Bei za wakandarasi", "Prix pour entrepreneurs", "Preços para empreiteiros"),
      t("Keep a lower price for your regular builders.", "Weka bei ya chini kwa mafundi wako wa kudumu.", "Gardez un prix plus bas pour vos artisans fidèles.", "Tenha um preço mais baixo para os construtores habituais."), true),
    c("delivery", t("Deliver to the site", "Peleka saiti", "Livrez sur le chantier", "Entregue na obra"),
      t("Send the load and mark it delivered when it arrives.", "Tuma mzigo na uweke alama umefika.", "Envoyez le chargement et marquez-le livré à l'arrivée.", "Envie a carga e marque-a entregue quando chegar.")),
  ],
  chemist: [
    c("expiry", t("Expiry dates on every batch", "Tarehe ya kuisha kwa kila kundi", "Péremption de chaque lot", "Validade de cada lote"),
      t("You are warned before medicine expires on the shelf.", "Unaonywa kabla dawa haijaisha muda kwenye rafu.", "Vous êtes prévenu avant qu'un médicament ne se périme.", "É avisado antes de um medicamento passar de validade.")),
    c("barcode", t("Scan to sell faster", "Skani uuze haraka", "Scannez pour vendre vite", "Leia o código e venda mais rápido"),
      t("Point the camera at the barcode and the item is added.", "Elekeza kamera kwenye msimbo na bidhaa inaongezwa.", "Visez le code-barres avec la caméra : l'article est ajouté.", "Aponte a câmara ao código e o artigo é adicionado.")),
    c("customer", t("Know your regular customers", "Wajue wateja wako wa kudumu", "Connaissez vos clients fidèles", "Conheça os clientes habituais"),
      t("See what each one bought before.", "Ona kila mmoja alinunua nini awali.", "Voyez ce que chacun a déjà acheté.", "Veja o que cada um já comprou.")),
  ],
  food: [
    c("menu", t("Your menu, with prices", "Menyu yako, na bei", "Votre menu, avec les prix", "O seu menu, com preços"),
      t("Put your dishes and drinks in once, then just tap them.", "Weka vyakula na vinywaji mara moja, kisha uvigusa tu.", "Saisissez plats et boissons une fois, puis touchez-les.", "Ponha os pratos e bebidas uma vez e depois é só tocar.")),
    c("mpesa", t("Fast at the counter", "Haraka kaunta", "Rapide au comptoir", "Rápido ao balcão"),
      t("Cash or M-Pesa, and the next customer is served.", "Taslimu au M-Pesa, na mteja anayefuata anahudumiwa.", "Espèces ou M-Pesa, et le client suivant est servi.", "Dinheiro ou M-Pesa, e o próximo cliente é atendido.")),
    c("delivery", t("Orders to deliver", "Oda za kupeleka", "Commandes à livrer", "Pedidos para entregar"),
      t("Keep track of what goes out and what has arrived.", "Fuatilia kinachotoka na kilichofika.", "Suivez ce qui part et ce qui est arrivé.", "Acompanhe o que sai e o que chegou.")),
  ],
  bar: [
    c("stock", t("Every bottle counted", "Kila chupa imehesabiwa", "Chaque bouteille comptée", "Cada garrafa contada"),
      t("Each sale takes the bottle off stock, so you see what is missing.", "Kila mauzo yanapunguza chupa, hivyo unaona kinachokosekana.", "Chaque vente retire la bouteille du stock : vous voyez ce qui manque.", "Cada venda tira a garrafa do stock, e vê o que falta.")),
    c("staff", t("Each waiter's sales", "Mauzo ya kila mhudumu", "Les ventes de chaque serveur", "As vendas de cada empregado"),
      t("See what every waiter sold tonight.", "Ona kila mhudumu ameuza nini usiku huu.", "Voyez ce que chaque serveur a vendu ce soir.", "Veja o que cada empregado vendeu esta noite.")),
    c("deni", t("Tabs for regulars", "Deni kwa wateja wa kudumu", "L'ardoise des habitués", "Contas dos clientes habituais"), deniBody),
  ],
  water: [
    c("sale", t("Refills and bottles", "Kujaza maji na chupa", "Recharges et bouteilles", "Recargas e garrafões"),
      t("Sell a refill or a new bottle in a tap.", "Uza ujazaji au chupa mpya kwa kugusa mara moja.", "Vendez une recharge ou une bouteille d'une touche.", "Venda uma recarga ou um garrafão novo num toque.")),
    c("delivery", t("Delivery to the house", "Kupeleka nyumbani", "Livraison à domicile", "Entrega em casa"),
      t("Note where the water goes and mark it delivered.", "Andika maji yanapelekwa wapi na uweke alama yamefika.", "Notez où va l'eau et marquez-la livrée.", "Anote para onde vai a água e marque-a entregue.")),
    c("bottles", t("Bottles out, bottles back", "Chupa zinatoka, chupa zinarudi", "Bouteilles sorties, bouteilles rendues", "Garrafões que saem, garrafões que voltam"),
      t("Know which customer still has your bottles.", "Jua mteja yupi bado ana chupa zako.", "Sachez quel client a encore vos bouteilles.", "Saiba que cliente ainda tem os seus garrafões.")),
  ],
  delivery: [
    c("prices", t("Price your trips", "Weka bei za safari", "Fixez le prix des courses", "Defina o preço das viagens"),
      t("Set a price for each area or kind of parcel.", "Weka bei kwa kila eneo au aina ya kifurushi.", "Un prix par zone ou type de colis.", "Um preço por zona ou tipo de encomenda.")),
    c("delivery", t("The delivery board", "Ubao wa usafirishaji", "Le tableau des livraisons", "O quadro das entregas"),
      t("See every trip: waiting, on the road, delivered.", "Ona kila safari: inasubiri, iko njiani, imefika.", "Voyez chaque course : en attente, en route, livrée.", "Veja cada viagem: à espera, a caminho, entregue.")),
    c("deni", t("Get paid for every trip", "Lipwa kwa kila safari", "Soyez payé pour chaque course", "Receba por cada viagem"),
      t("See which customers still owe for trips.", "Ona wateja wapi bado wanadaiwa safari.", "Voyez quels clients doivent encore des courses.", "Veja que clientes ainda devem viagens.")),
  ],
  manufacturer: [
    c("recipe", t("Write the recipe once", "Andika mapishi mara moja", "Écrivez la recette une fois", "Escreva a receita uma vez"),
      t("List the materials of one batch and the app works out the cost.", "Orodhesha malighafi za kundi moja na programu inakokotoa gharama.", "Listez les matières d'un lot et l'appli calcule le coût.", "Indique os materiais de um lote e a app calcula o custo."), true),
    c("production", t("Record production", "Rekodi uzalishaji", "Enregistrez la production", "Registe a produção"),
      t("Say how many batches you made; the materials go down and the goods go up.", "Sema umetengeneza makundi mangapi; malighafi hupungua na bidhaa huongezeka.", "Indiquez le nombre de lots ; les matières baissent et les produits montent.", "Diga quantos lotes fez; os materiais descem e os produtos sobem."), true),
    c("delivery", t("Sell to distributors", "Uza kwa wasambazaji", "Vendez aux distributeurs", "Venda a distribuidores"),
      t("Send their orders and keep track of what they owe.", "Tuma oda zao na ufuatilie wanachodaiwa.", "Envoyez leurs commandes et suivez ce qu'ils doivent.", "Envie as encomendas e acompanhe quanto devem.")),
  ],
  market: [
    c("sale", t("Sell by the kilo", "Uza kwa kilo", "Vendez au kilo", "Venda ao quilo"),
      t("Type the weight and the price works itself out.", "Andika uzito na bei inajihesabu.", "Tapez le poids et le prix se calcule.", "Escreva o peso e o preço calcula-se.")),
    c("deni", t("Deni made simple", "Deni kwa urahisi", "Le crédit en toute simplicité", "Fiado sem complicações"), deniBody),
    c("report", t("Know your day", "Jua siku yako", "Connaissez votre journée", "Conheça o seu dia"),
      t("See what you sold today and what you earned.", "Ona ulichouza leo na faida uliyopata.", "Voyez ce que vous avez vendu et gagné aujourd'hui.", "Veja o que vendeu hoje e quanto ganhou."), true),
  ],
  repairs: [
    c("booking", t("Book the job", "Panga kazi", "Planifiez le travail", "Marque o trabalho"),
      t("Write what is to be done and when it will be ready.", "Andika kinachotakiwa kufanywa na lini kitakuwa tayari.", "Notez le travail à faire et quand il sera prêt.", "Escreva o que há a fazer e quando fica pronto.")),
    c("quote", t("Quote first", "Toa bei kwanza", "Le devis d'abord", "Orçamento primeiro"),
      t("Agree the price before you start, and take a deposit.", "Kubalianeni bei kabla ya kuanza, na pokea malipo ya awali.", "Fixez le prix avant de commencer et prenez un acompte.", "Acertem o preço antes de começar e receba um sinal.")),
    c("customer", t("Measurements and details kept", "Vipimo na taarifa vimehifadhiwa", "Mesures et détails gardés", "Medidas e detalhes guardados"),
      t("Each customer's details are there the next time they come.", "Taarifa za kila mteja zipo atakapokuja tena.", "Les détails de chaque client sont là à sa prochaine visite.", "Os dados de cada cliente estão lá na próxima visita.")),
  ],
  services: [
    c("quote", t("Quote the job", "Toa bei ya kazi", "Chiffrez le travail", "Orce o trabalho"),
      t("Send the price before you start.", "Tuma bei kabla ya kuanza.", "Envoyez le prix avant de commencer.", "Envie o preço antes de começar.")),
    c("booking", t("Book the day", "Panga siku", "Réservez la date", "Marque o dia"),
      t("Keep each job on the day you agreed.", "Weka kila kazi kwenye siku mliyokubaliana.", "Gardez chaque travail au jour convenu.", "Guarde cada trabalho no dia combinado.")),
    c("deni", t("Deposits and balances", "Malipo ya awali na salio", "Acomptes et soldes", "Sinais e saldos"),
      t("Take a deposit and see what each customer still owes.", "Pokea malipo ya awali na uone kila mteja bado anadaiwa nini.", "Prenez un acompte et voyez ce que doit encore chaque client.", "Receba um sinal e veja quanto falta a cada cliente.")),
  ],
  custom: [
    c("settings", t("Choose your parts", "Chagua sehemu zako", "Choisissez vos modules", "Escolha as suas partes"),
      t("Switch on only what your business needs, in Settings.", "Washa tu kile biashara yako inahitaji, kwenye Mipangilio.", "N'activez que ce dont vous avez besoin, dans les Réglages.", "Ative só o que o negócio precisa, nas Definições."), true),
    c("sale", t("Sell and get paid", "Uza na ulipwe", "Vendez et encaissez", "Venda e receba"),
      t("Cash, M-Pesa or card, with a receipt every time.", "Taslimu, M-Pesa au kadi, pamoja na risiti kila mara.", "Espèces, M-Pesa ou carte, avec un reçu à chaque fois.", "Dinheiro, M-Pesa ou cartão, sempre com recibo.")),
    c("deni", t("Know who owes you", "Jua nani unamdai", "Sachez qui vous doit", "Saiba quem lhe deve"), deniBody),
  ],
};
