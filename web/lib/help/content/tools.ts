import type { HelpChunk } from "../types";
import { article, b, step } from "../write";

const chunk: HelpChunk = {
  articles: {
    bookings: article({
      summary: b("Keep appointments by day and time, remind the customer, and turn a visit into a sale.", "Panga miadi kwa siku na saa, mkumbushe mteja, na ugeuze ziara kuwa mauzo."),
      steps: [
        step(b("Open {{t:menuBookings}}", "Fungua {{t:menuBookings}}")),
        step(b("Press {{t:bookAdd}}", "Bonyeza {{t:bookAdd}}"), { body: b("Choose the customer, {{t:bookService}}, the time and {{t:bookStaff}}.", "Chagua mteja, {{t:bookService}}, saa na {{t:bookStaff}}.") }),
        step(b("Remind them with {{t:bookRemind}}", "Wakumbushe kwa {{t:bookRemind}}")),
        step(b("When they come, press {{t:bookStartSale}}", "Wakifika, bonyeza {{t:bookStartSale}}")),
      ],
      keywords: b("booking appointment schedule time salon client visit rendez-vous réservation agenda marcação reserva agenda", "miadi ratiba saa saluni mteja ziara"),
    }),
    "staff-commission": article({
      summary: b("Say who served each sale and the app works out every person's commission.", "Taja aliyehudumia kila mauzo na programu inahesabu kamisheni ya kila mtu."),
      steps: [
        step(b("Open {{t:navMore}}, then {{t:menuStaffPay}}", "Fungua {{t:navMore}}, kisha {{t:menuStaffPay}}"), { body: b("Press {{t:staffAdd}} and set the {{t:staffCommission}}.", "Bonyeza {{t:staffAdd}} na uweke {{t:staffCommission}}.") }),
        step(b("At each sale choose {{t:servedBy}}", "Kila mauzo chagua {{t:servedBy}}")),
        step(b("Read {{t:staffTotalPay}} for the period", "Soma {{t:staffTotalPay}} kwa kipindi")),
      ],
      keywords: b("staff commission pay worker barber stylist served personnel commission employé salaire pessoal comissão funcionário salário", "mfanyakazi kamisheni malipo kinyozi msusi"),
    }),
    deliveries: article({
      summary: b("Track orders to deliver, who takes them and whether they arrived.", "Fuatilia oda za kupeleka, nani anazipeleka na kama zimefika."),
      steps: [
        step(b("Switch on {{t:delSwitch}} at the sale", "Washa {{t:delSwitch}} wakati wa kuuza"), { body: b("Type {{t:delPlace}} and {{t:delPhone}}.", "Andika {{t:delPlace}} na {{t:delPhone}}.") }),
        step(b("Open {{t:menuDeliveries}} and choose {{t:delRider}}", "Fungua {{t:menuDeliveries}} na uchague {{t:delRider}}")),
        step(b("Press {{t:delStart}}, then {{t:delDelivered}}", "Bonyeza {{t:delStart}}, kisha {{t:delDelivered}}")),
      ],
      keywords: b("delivery rider boda order send customer address livraison livreur commande adresse entrega entregador encomenda morada", "usafirishaji mpeleka bodaboda oda tuma mteja"),
    }),
    "serials-sizes-colours": article({
      summary: b("Keep serial or IMEI numbers with each sale, and stock products by size and colour.", "Hifadhi namba za serial au IMEI kwa kila mauzo, na weka bidhaa kwa saizi na rangi."),
      steps: [
        step(b("Open the product and add its sizes or colours", "Fungua bidhaa na uongeze saizi au rangi zake"), { body: b("Use {{t:varSizes}} and {{t:varColours}}.", "Tumia {{t:varSizes}} na {{t:varColours}}.") }),
        step(b("At the sale, type the {{t:serialsLabel}}", "Wakati wa kuuza, andika {{t:serialsLabel}}"), { body: b("{{t:serialsHint}}.", "{{t:serialsHint}}.") }),
        step(b("Find a sold item with {{t:menuSerials}}", "Tafuta bidhaa iliyouzwa kwa {{t:menuSerials}}"), { tip: b("The warranty shows beside the sale.", "Dhamana inaonekana kando ya mauzo.") }),
      ],
      keywords: b("serial imei warranty size colour phone electronics numéro série imei garantie taille couleur número série imei garantia tamanho cor", "serial imei dhamana saizi rangi simu"),
    }),
    production: article({
      summary: b("Write down how a product is made; each batch takes the materials out of stock and adds the product.", "Andika jinsi bidhaa inavyotengenezwa; kila kundi linatoa malighafi kwenye stoku na kuongeza bidhaa."),
      steps: [
        step(b("Open the product and press {{t:prodRecipeSet}}", "Fungua bidhaa na ubonyeze {{t:prodRecipeSet}}"), { body: b("Add the {{t:prodMaterials}} and {{t:prodOtherCost}}.", "Ongeza {{t:prodMaterials}} na {{t:prodOtherCost}}.") }),
        step(b("Open {{t:menuProduction}} and press {{t:prodMake}}", "Fungua {{t:menuProduction}} na ubonyeze {{t:prodMake}}"), { body: b("Type how many batches were made.", "Andika makundi mangapi yametengenezwa.") }),
      ],
      keywords: b("production make manufacture recipe batch materials bakery production fabrication recette matières lot produção fabrico receita matérias lote", "uzalishaji tengeneza kiwanda malighafi kundi mkate"),
    }),
  },
};
export default chunk;
