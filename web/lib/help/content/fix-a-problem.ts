import type { HelpChunk } from "../types";
import { article, b, problem, step } from "../write";

const chunk: HelpChunk = {
  articles: {
    "not-syncing": article({
      summary: b("Your records are safe on the phone; when the backup waits, it usually needs a network or a fresh sign-in.", "Rekodi zako ziko salama kwenye simu; nakala ikisubiri, mara nyingi inahitaji mtandao au kuingia upya."),
      steps: [
        step(b("Check the network", "Angalia mtandao"), { body: b("Open a web page to be sure there is internet.", "Fungua ukurasa wa mtandao kuhakikisha kuna intaneti.") }),
        step(b("Open {{t:navMore}}, then {{t:menuAccount}}", "Fungua {{t:navMore}}, kisha {{t:menuAccount}}"), { body: b("Press {{t:syncNow}}.", "Bonyeza {{t:syncNow}}.") }),
        step(b("If asked, {{t:signIn}} again", "Ukiombwa, {{t:signIn}} tena")),
      ],
      problems: [problem(b("It still does not send.", "Bado haitumi."), b("Keep using the app: nothing is lost. Talk to us on WhatsApp.", "Endelea kutumia programu: hakuna kinachopotea. Ongea nasi kwa WhatsApp."))],
      keywords: b("sync backup not sending stuck waiting cloud error synchronisation sauvegarde bloquée erreur sincronização cópia parada erro", "nakala haitumi imekwama inasubiri hitilafu"),
    }),
    "forgot-pin": article({
      summary: b("Forgot the app's PIN? Unlock with your account password and choose a new PIN.", "Umesahau PIN ya programu? Fungua kwa nenosiri la akaunti yako na uchague PIN mpya."),
      steps: [
        step(b("On the lock screen press {{t:forgotPin}}", "Kwenye skrini ya kufunga bonyeza {{t:forgotPin}}")),
        step(b("Type your account password", "Andika nenosiri la akaunti yako")),
        step(b("{{t:choosePin}}", "{{t:choosePin}}"), { see: "app-lock-pin" }),
      ],
      problems: [problem(b("I have no account.", "Sina akaunti."), b("Talk to us on WhatsApp and we will help.", "Ongea nasi kwa WhatsApp tutakusaidia."))],
      keywords: b("forgot pin locked out unlock oublié pin bloqué déverrouiller esqueci pin bloqueado desbloquear", "sahau pin imefungwa fungua"),
    }),
    "printer-problems": article({
      summary: b("Most printing problems are fixed by checking power, paper, Bluetooth and the paper width.", "Matatizo mengi ya kuchapisha yanatatuliwa kwa kuangalia umeme, karatasi, Bluetooth na upana wa karatasi."),
      steps: [
        step(b("Check the printer is on and has paper", "Hakikisha printa imewashwa na ina karatasi"), { tip: b("Thermal paper prints on one side only: turn the roll over.", "Karatasi ya joto inachapisha upande mmoja tu: geuza roli.") }),
        step(b("Switch Bluetooth off and on", "Zima na uwashe Bluetooth")),
        step(b("Open {{t:menuPrinter}} and press {{t:prnTest}}", "Fungua {{t:menuPrinter}} na ubonyeze {{t:prnTest}}")),
      ],
      problems: [
        problem(b("The letters are cut off.", "Herufi zimekatika."), b("Choose the right {{t:prnWidth}}.", "Chagua {{t:prnWidth}} sahihi.")),
        problem(b("The printer is not in the list.", "Printa haipo kwenye orodha."), b("Press {{t:prnPairNew}}, or pair it in the phone's Bluetooth settings first.", "Bonyeza {{t:prnPairNew}}, au iunganishe kwenye mipangilio ya Bluetooth ya simu kwanza.")),
      ],
      keywords: b("printer not printing blank paper bluetooth problem imprimante imprime pas problème impressora não imprime problema", "printa haichapishi karatasi tupu bluetooth tatizo"),
    }),
    "scanner-problems": article({
      summary: b("When a barcode will not read, check the light, the distance and the code itself.", "Barcode isiposomeka, angalia mwanga, umbali na namba yenyewe."),
      steps: [
        step(b("Clean the camera and find good light", "Safisha kamera na utafute mwanga mzuri")),
        step(b("Hold the phone a hand's width from the code", "Shikilia simu umbali wa kiganja kutoka kwenye namba")),
        step(b("Using a scanner? Check {{t:hwScannerOn}}", "Unatumia skana? Angalia {{t:hwScannerOn}}"), { body: b("In {{t:menuPrinter}} scan something and read {{t:hwScannerGot}}.", "Kwenye {{t:menuPrinter}} soma kitu na uangalie {{t:hwScannerGot}}.") }),
      ],
      problems: [problem(b("The product is not found.", "Bidhaa haipatikani."), b("Give the product this {{t:barcode}}.", "Ipe bidhaa {{t:barcode}} hii."))],
      keywords: b("scanner barcode not reading camera problem scanner lit pas code barres problème leitor não lê código barras problema", "skana barcode haisomi kamera tatizo"),
    }),
    "contact-support": article({
      summary: b("Chat with us on WhatsApp in English or Kiswahili; we answer questions and fix problems.", "Ongea nasi kwa WhatsApp kwa Kiingereza au Kiswahili; tunajibu maswali na kutatua matatizo."),
      steps: [
        step(b("Open {{t:navMore}}, then {{t:menuHelp}}", "Fungua {{t:navMore}}, kisha {{t:menuHelp}}")),
        step(b("Press the WhatsApp link at the bottom", "Bonyeza kiungo cha WhatsApp chini")),
        step(b("Say what you tried and what you see", "Eleza ulichojaribu na unachokiona"), { tip: b("A screenshot helps us help you faster.", "Picha ya skrini inatusaidia kukusaidia haraka.") }),
      ],
      keywords: b("support contact whatsapp call help problem talk contacter support aide whatsapp contactar apoio ajuda whatsapp", "msaada wasiliana whatsapp piga tatizo ongea"),
    }),
  },
};
export default chunk;
