import type { HelpChunk } from "../types";
import { article, b, problem, step } from "../write";

const chunk: HelpChunk = {
  articles: {
    "bluetooth-printer": article({
      summary: b("Connect a small receipt printer over Bluetooth or the network and print every sale.", "Unganisha printa ndogo ya risiti kwa Bluetooth au mtandao na uchapishe kila mauzo."),
      before: [b("Switch the printer on and put paper in.", "Washa printa na uweke karatasi.")],
      steps: [
        step(b("Open {{t:navMore}}, then {{t:menuPrinter}}", "Fungua {{t:navMore}}, kisha {{t:menuPrinter}}")),
        step(b("Press {{t:prnChoose}}", "Bonyeza {{t:prnChoose}}"), { body: b("Pick your printer from the list.", "Chagua printa yako kwenye orodha.") }),
        step(b("Choose the {{t:prnWidth}}", "Chagua {{t:prnWidth}}"), { body: b("{{t:prnWidth58}} or {{t:prnWidth80}}.", "{{t:prnWidth58}} au {{t:prnWidth80}}.") }),
        step(b("Press {{t:prnTest}}", "Bonyeza {{t:prnTest}}")),
      ],
      keywords: b("printer bluetooth receipt print thermal paper connect imprimante bluetooth ticket papier connecter impressora bluetooth talão papel ligar", "printa bluetooth risiti chapisha karatasi unganisha"),
    }),
    "phone-check": article({
      summary: b("Check that this phone can run the app well: storage, camera, printer and network.", "Kagua kama simu hii inaweza kutumia programu vizuri: nafasi, kamera, printa na mtandao."),
      steps: [
        step(b("Open {{t:navMore}}, then {{t:headMorePhoneCheck}}", "Fungua {{t:navMore}}, kisha {{t:headMorePhoneCheck}}")),
        step(b("Read each line", "Soma kila mstari"), { body: b("A line in red says what to fix.", "Mstari mwekundu unasema cha kurekebisha.") }),
      ],
      keywords: b("phone check test storage camera slow device vérifier téléphone test stockage caméra verificar telemóvel teste armazenamento câmara", "kagua simu jaribu nafasi kamera polepole"),
    }),
    etims: article({
      summary: b("Send your sales to KRA eTIMS so each receipt carries its tax invoice number.", "Tuma mauzo yako kwa KRA eTIMS ili kila risiti iwe na namba ya ankara ya kodi."),
      before: [b("Register for eTIMS with KRA and keep your {{t:kraPin}} at hand.", "Jisajili eTIMS kwa KRA na uwe na {{t:kraPin}} yako.")],
      steps: [
        step(b("Open {{t:navMore}}, then {{t:menuEtims}}", "Fungua {{t:navMore}}, kisha {{t:menuEtims}}")),
        step(b("Switch on {{t:etimsOn}}", "Washa {{t:etimsOn}}"), { body: b("Give each product its {{t:etimsProductTax}}.", "Ipe kila bidhaa {{t:etimsProductTax}}.") }),
        step(b("Sales waiting to go show as {{t:etimsWaiting}}", "Mauzo yanayosubiri yanaonekana kama {{t:etimsWaiting}}"), { body: b("Press {{t:etimsSendNow}} when there is a network.", "Bonyeza {{t:etimsSendNow}} kukiwa na mtandao.") }),
      ],
      problems: [problem(b("A sale stays waiting.", "Mauzo yanabaki yakisubiri."), b("Check the network and the KRA PIN in {{t:menuBusiness}}, then try again.", "Angalia mtandao na KRA PIN kwenye {{t:menuBusiness}}, kisha ujaribu tena."))],
      keywords: b("etims kra tax invoice vat tims kra taxe facture fiscale tva imposto fatura fiscal iva", "etims kra kodi ankara vat"),
    }),
  },
};
export default chunk;
