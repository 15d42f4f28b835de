import type { HelpChunk } from "../types";
import { article, b, step } from "../write";

// Keyed by kind of business; a kind without its own first-day guide has null.
const chunk: HelpChunk = {
  articles: {
    wholesale: article({
      summary: b("Your first day in wholesale: products in cartons, a trade price, and a first customer on credit.", "Siku yako ya kwanza kwenye jumla: bidhaa kwa katoni, bei ya jumla, na mteja wa kwanza wa mkopo."),
      steps: [
        step(b("Add your products with their cartons", "Ongeza bidhaa zako pamoja na katoni"), { body: b("Press {{t:addProduct}}, then {{t:addUnit}}.", "Bonyeza {{t:addProduct}}, kisha {{t:addUnit}}."), see: "units" }),
        step(b("Set up a wholesale price", "Weka bei ya jumla"), { see: "wholesale-prices" }),
        step(b("Sell to a shop on credit", "Muuzie duka kwa mkopo"), { see: "sell-on-credit" }),
      ],
      keywords: b("start first day wholesale distributor carton premier jour démarrer primeiro dia começar grossiste distribution grosso distribuição", "anza siku ya kwanza jumla msambazaji katoni"),
    }),
    salon: article({
      summary: b("Your first day in the salon: your services and prices, a first booking and a first sale.", "Siku yako ya kwanza saluni: huduma na bei zako, miadi ya kwanza na mauzo ya kwanza."),
      steps: [
        step(b("Add the services you offer", "Ongeza huduma unazotoa"), { body: b("Press {{t:addProduct}} for each, with its price.", "Bonyeza {{t:addProduct}} kwa kila moja, pamoja na bei yake."), see: "add-products" }),
        step(b("Add your stylists", "Ongeza wasusi wako"), { see: "staff-commission" }),
        step(b("Take a first booking", "Weka miadi ya kwanza"), { see: "bookings" }),
        step(b("Charge the customer", "Mlipishe mteja"), { see: "make-a-sale" }),
      ],
      keywords: b("start first day salon barber beauty premier jour démarrer primeiro dia começar salon coiffure beauté salão cabeleireiro beleza", "anza siku ya kwanza saluni kinyozi urembo"),
    }),
    clothes: article({
      summary: b("Your first day selling clothes and shoes: products with sizes and colours, and a first sale.", "Siku yako ya kwanza kuuza nguo na viatu: bidhaa zenye saizi na rangi, na mauzo ya kwanza."),
      steps: [
        step(b("Add a product and its sizes and colours", "Ongeza bidhaa pamoja na saizi na rangi zake"), { see: "serials-sizes-colours" }),
        step(b("Sell the right size", "Uza saizi sahihi"), { see: "sell-sizes-colours" }),
        step(b("Keep an item aside for a customer who pays bit by bit", "Mwekee mteja anayelipa kidogo kidogo bidhaa kando"), { see: "layaway" }),
      ],
      keywords: b("start first day clothes shoes boutique premier jour démarrer primeiro dia começar vêtements chaussures roupa calçado", "anza siku ya kwanza nguo viatu"),
    }),
    electronics: article({
      summary: b("Your first day in electronics: phones with their IMEI numbers, warranties and a first sale.", "Siku yako ya kwanza kwenye elektroniki: simu na namba zao za IMEI, dhamana na mauzo ya kwanza."),
      steps: [
        step(b("Add your products with a warranty", "Ongeza bidhaa zako pamoja na dhamana"), { body: b("Fill in {{t:serWarranty}}.", "Jaza {{t:serWarranty}}."), see: "add-products" }),
        step(b("Type the serial or IMEI at each sale", "Andika serial au IMEI kila mauzo"), { see: "serials-sizes-colours" }),
        step(b("Print or send the receipt", "Chapisha au tuma risiti"), { see: "receipts" }),
      ],
      keywords: b("start first day electronics phones imei premier jour démarrer primeiro dia começar électronique téléphones eletrónica telemóveis", "anza siku ya kwanza elektroniki simu imei"),
    }),
    hardware: article({
      summary: b("Your first day in hardware: goods in many units, quotes for builders and sales on credit.", "Siku yako ya kwanza kwenye hardware: bidhaa kwa vipimo vingi, makadirio kwa mafundi na mauzo ya mkopo."),
      steps: [
        step(b("Add products in pieces, metres or bags", "Ongeza bidhaa kwa vipande, mita au mifuko"), { see: "units" }),
        step(b("Give a builder a quote", "Mpe fundi makadirio ya bei"), { see: "quotes" }),
        step(b("Sell on credit to regular customers", "Uza kwa mkopo kwa wateja wa kawaida"), { see: "sell-on-credit" }),
      ],
      keywords: b("start first day hardware building materials premier jour démarrer primeiro dia começar quincaillerie matériaux ferragens construção", "anza siku ya kwanza hardware ujenzi vifaa"),
    }),
    chemist: article({
      summary: b("Your first day in the chemist or agrovet: products with expiry dates, suppliers and a first sale.", "Siku yako ya kwanza kwenye duka la dawa au agrovet: bidhaa zenye tarehe za kuisha, wasambazaji na mauzo ya kwanza."),
      steps: [
        step(b("Add your products and track their expiry", "Ongeza bidhaa zako na ufuatilie tarehe za kuisha"), { see: "expiry-dates" }),
        step(b("Record what you buy from suppliers", "Rekodi unachonunua kwa wasambazaji"), { see: "suppliers-and-purchases" }),
        step(b("Make your first sale", "Fanya mauzo yako ya kwanza"), { see: "make-a-sale" }),
      ],
      keywords: b("start first day chemist pharmacy agrovet medicine premier jour démarrer primeiro dia começar pharmacie intrants farmácia insumos", "anza siku ya kwanza dawa famasia agrovet"),
    }),
    dental: article({
      summary: b("Your first day in the clinic: your treatments and prices, appointments and a first payment.", "Siku yako ya kwanza kliniki: matibabu na bei zako, miadi na malipo ya kwanza."),
      steps: [
        step(b("Add your treatments with their prices", "Ongeza matibabu yako pamoja na bei"), { body: b("Press {{t:addProduct}}.", "Bonyeza {{t:addProduct}}."), see: "add-products" }),
        step(b("Book a patient", "Weka miadi ya mgonjwa"), { see: "bookings" }),
        step(b("Record the payment, in part if they pay later", "Rekodi malipo, hata sehemu kama watalipa baadaye"), { see: "sell-on-credit" }),
      ],
      keywords: b("start first day dentist dental clinic patient premier jour démarrer primeiro dia começar dentiste cabinet dentista clínica", "anza siku ya kwanza meno kliniki mgonjwa"),
    }),
    food: article({
      summary: b("Your first day in the restaurant: your menu, a first order and the day's cash-up.", "Siku yako ya kwanza mgahawani: menyu yako, oda ya kwanza na kuhesabu pesa jioni."),
      steps: [
        step(b("Bring in your menu", "Leta menyu yako"), { body: b("Or press {{t:addProduct}} for each dish.", "Au bonyeza {{t:addProduct}} kwa kila chakula."), see: "menu-import" }),
        step(b("Take a first order", "Chukua oda ya kwanza"), { body: b("Press {{t:newSale}}; park a table's order while they eat.", "Bonyeza {{t:newSale}}; weka kando oda ya meza wanapokula."), see: "park-a-sale" }),
        step(b("Count the money at closing", "Hesabu pesa wakati wa kufunga"), { see: "cash-up" }),
      ],
      keywords: b("start first day restaurant hotel food menu premier jour démarrer primeiro dia começar restaurant hôtel restaurante hotel comida", "anza siku ya kwanza mgahawa hoteli chakula menyu"),
    }),
    bar: article({
      summary: b("Your first day in the bar: drinks by bottle and crate, open tabs and the night's cash-up.", "Siku yako ya kwanza baa: vinywaji kwa chupa na kreti, bili zilizo wazi na kuhesabu pesa usiku."),
      steps: [
        step(b("Add your drinks with bottles and crates", "Ongeza vinywaji vyako kwa chupa na kreti"), { see: "units" }),
        step(b("Keep a customer's tab open", "Acha bili ya mteja wazi"), { see: "park-a-sale" }),
        step(b("Count the money when you close", "Hesabu pesa unapofunga"), { see: "cash-up" }),
      ],
      keywords: b("start first day bar club lounge drinks premier jour démarrer primeiro dia começar bar club boissons bar discoteca bebidas", "anza siku ya kwanza baa klabu vinywaji"),
    }),
    water: article({
      summary: b("Your first day in water: refills and bottles, deliveries to homes and customers who pay monthly.", "Siku yako ya kwanza kwenye maji: kujaza na chupa, kupeleka nyumbani na wateja wanaolipa kila mwezi."),
      steps: [
        step(b("Add refills and bottles", "Ongeza kujaza na chupa"), { see: "add-products" }),
        step(b("Send a delivery", "Tuma usafirishaji"), { see: "deliveries" }),
        step(b("Sell on credit to regular homes", "Uza kwa mkopo kwa nyumba za kawaida"), { see: "sell-on-credit" }),
      ],
      keywords: b("start first day water refill delivery bottle premier jour démarrer primeiro dia começar eau recharge livraison água recarga entrega", "anza siku ya kwanza maji kujaza kupeleka chupa"),
    }),
    delivery: article({
      summary: b("Your first day in delivery: your trips and prices, riders and who paid.", "Siku yako ya kwanza kwenye usafirishaji: safari na bei zako, wapeleka mizigo na nani amelipa."),
      steps: [
        step(b("Add the trips you charge for", "Ongeza safari unazotoza"), { see: "add-products" }),
        step(b("Track each delivery and its rider", "Fuatilia kila usafirishaji na mpelekaji wake"), { see: "deliveries" }),
        step(b("Record payments from customers", "Rekodi malipo ya wateja"), { see: "record-a-payment" }),
      ],
      keywords: b("start first day delivery boda rider courier premier jour démarrer primeiro dia começar livraison moto entregas mototáxi", "anza siku ya kwanza usafirishaji bodaboda mpelekaji"),
    }),
    manufacturer: article({
      summary: b("Your first day as a maker: materials, how each product is made, and sales to shops.", "Siku yako ya kwanza kama mtengenezaji: malighafi, jinsi kila bidhaa inavyotengenezwa, na mauzo kwa maduka."),
      steps: [
        step(b("Add your materials and your products", "Ongeza malighafi na bidhaa zako"), { see: "add-products" }),
        step(b("Write down how a product is made", "Andika jinsi bidhaa inavyotengenezwa"), { see: "production" }),
        step(b("Sell to shops at a trade price", "Uza kwa maduka kwa bei ya jumla"), { see: "wholesale-prices" }),
      ],
      keywords: b("start first day manufacturer maker factory supplier premier jour démarrer primeiro dia começar fabricant fournisseur fabricante fornecedor", "anza siku ya kwanza mtengenezaji kiwanda msambazaji"),
    }),
    market: article({
      summary: b("Your first day at the market: a few products, quick sales and the day's count.", "Siku yako ya kwanza sokoni: bidhaa chache, mauzo ya haraka na hesabu ya siku."),
      steps: [
        step(b("Add what you sell most", "Ongeza unachouza zaidi"), { body: b("Kilos, bunches or pieces.", "Kilo, mafungu au vipande."), see: "add-products" }),
        step(b("Sell with a few taps", "Uza kwa kubonyeza mara chache"), { see: "make-a-sale" }),
        step(b("See the day on {{t:navToday}}", "Ona siku kwenye {{t:navToday}}"), { see: "today-screen" }),
      ],
      keywords: b("start first day market vendor mama mboga premier jour démarrer primeiro dia começar marché vendeur mercado vendedor", "anza siku ya kwanza soko mfanyabiashara mama mboga"),
    }),
    repairs: article({
      summary: b("Your first day as a fundi: your jobs and prices, a deposit on each job and what is still owed.", "Siku yako ya kwanza kama fundi: kazi na bei zako, malipo ya awali kwa kila kazi na kinachodaiwa bado."),
      steps: [
        step(b("Add the jobs you do", "Ongeza kazi unazofanya"), { body: b("Press {{t:addProduct}}.", "Bonyeza {{t:addProduct}}."), see: "add-products" }),
        step(b("Take a deposit and keep the rest as owed", "Pokea malipo ya awali na salio libaki deni"), { see: "sell-on-credit" }),
        step(b("Record the payment when the job is collected", "Rekodi malipo kazi ikichukuliwa"), { see: "record-a-payment" }),
      ],
      keywords: b("start first day tailor fundi repairs jobs premier jour démarrer primeiro dia começar couture réparations alfaiate reparações", "anza siku ya kwanza fundi ushonaji ukarabati kazi"),
    }),
    services: article({
      summary: b("Your first day offering services: your services and prices, customers and a first payment.", "Siku yako ya kwanza ukitoa huduma: huduma na bei zako, wateja na malipo ya kwanza."),
      steps: [
        step(b("Add your services", "Ongeza huduma zako"), { see: "add-products" }),
        step(b("Add your customers", "Ongeza wateja wako"), { see: "add-customers" }),
        step(b("Record your first payment", "Rekodi malipo yako ya kwanza"), { see: "make-a-sale" }),
      ],
      keywords: b("start first day services consultant premier jour démarrer primeiro dia começar services serviços", "anza siku ya kwanza huduma"),
    }),
    custom: article({
      summary: b("Your first day: choose the parts of the app you need, add what you sell and make a first sale.", "Siku yako ya kwanza: chagua sehemu za programu unazohitaji, ongeza unachouza na ufanye mauzo ya kwanza."),
      steps: [
        step(b("Choose the parts you need", "Chagua sehemu unazohitaji"), { see: "choose-your-business-type" }),
        step(b("Add what you sell", "Ongeza unachouza"), { see: "add-products" }),
        step(b("Make your first sale", "Fanya mauzo yako ya kwanza"), { see: "make-a-sale" }),
      ],
      keywords: b("start first day other business premier jour démarrer primeiro dia começar autre outro", "anza siku ya kwanza biashara nyingine"),
    }),
    retail: {
      summary: { en: "Your first day in the shop: products, a first sale and a first customer.", sw: "Siku yako ya kwanza dukani: bidhaa, mauzo ya kwanza na mteja wa kwanza." },
      steps: [
        { title: { en: "Add five products you sell most", sw: "Ongeza bidhaa tano unazouza zaidi" }, body: { en: "Press {{t:addProduct}} in {{t:navStock}}.", sw: "Bonyeza {{t:addProduct}} kwenye {{t:navStock}}." }, see: "add-products" },
        { title: { en: "Make your first sale", sw: "Fanya mauzo yako ya kwanza" }, body: { en: "Press {{t:newSale}}.", sw: "Bonyeza {{t:newSale}}." }, see: "make-a-sale" },
        { title: { en: "Add a customer who buys on credit", sw: "Ongeza mteja anayenunua kwa mkopo" }, see: "add-customers" },
      ],
      keywords: { en: "start first day shop duka premier jour démarrer primeiro dia começar boutique kiosque loja quiosque", sw: "anza siku ya kwanza duka" },
      checked: "2026-12-01",
    },
  },
};
export default chunk;
