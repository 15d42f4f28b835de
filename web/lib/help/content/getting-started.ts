import type { HelpChunk } from "../types";
import { article, b, problem, step } from "../write";

const chunk: HelpChunk = {
  articles: {
    "set-up-your-shop": article({
      summary: b("Give the app your shop's name, phone and receipt details once; every receipt and message uses them.", "Weka jina la duka, simu na maelezo ya risiti mara moja; kila risiti na ujumbe utayatumia."),
      steps: [
        step(b("Open {{t:navMore}}, then {{t:menuBusiness}}", "Fungua {{t:navMore}}, kisha {{t:menuBusiness}}")),
        step(b("Type the shop's name and phone", "Andika jina la duka na namba ya simu"), { body: b("Add the {{t:address}} and the {{t:kraPin}} if you have one.", "Ongeza {{t:address}} na {{t:kraPin}} kama unayo.") }),
        step(b("Write a {{t:receiptFooter}}", "Andika {{t:receiptFooter}}"), { body: b("For example: Thank you, come again.", "Kwa mfano: Asante, karibu tena."), tip: b("Keep it to one short line so it fits on a small printer.", "Iwe mstari mmoja mfupi ili itoshe kwenye printa ndogo.") }),
        step(b("Press {{t:save}}", "Bonyeza {{t:save}}")),
      ],
      next: [b("Your next receipts show the new details.", "Risiti zinazofuata zitaonyesha maelezo mapya.")],
      keywords: b("setup settings shop name address phone receipt footer start configurer boutique nom adresse reçu configurar loja nome endereço recibo", "weka mipangilio jina duka anwani simu risiti anza"),
    }),
    "choose-your-business-type": article({
      summary: b("The business type chooses the words the app uses and the parts it shows, such as menu, bookings or deliveries.", "Aina ya biashara inachagua maneno ya programu na sehemu zinazoonekana, kama menyu, miadi au usafirishaji."),
      steps: [
        step(b("Open {{t:navMore}}, then {{t:menuBusiness}}", "Fungua {{t:navMore}}, kisha {{t:menuBusiness}}")),
        step(b("Press {{t:industryChange}}", "Bonyeza {{t:industryChange}}"), { body: b("Pick the type closest to how you work.", "Chagua aina iliyo karibu zaidi na kazi yako.") }),
        step(b("Check {{t:features}}", "Angalia {{t:features}}"), { body: b("Switch on or off the parts you need, such as {{t:moduleStock}} or {{t:moduleDeliveries}}.", "Washa au zima sehemu unazohitaji, kama {{t:moduleStock}} au {{t:moduleDeliveries}}.") }),
      ],
      next: [b("Your records stay as they are; only names and pages change.", "Rekodi zako zinabaki kama zilivyo; majina na kurasa tu ndivyo vinabadilika.")],
      keywords: b("business type kind industry restaurant salon shop modules type activité commerce modules tipo negócio atividade módulos", "aina biashara mgahawa saluni duka sehemu"),
    }),
    "language-and-colours": article({
      summary: b("Read the app in English, Kiswahili, French or Portuguese, and choose light or dark colours.", "Tumia programu kwa Kiingereza, Kiswahili, Kifaransa au Kireno, na uchague rangi nyeupe au nyeusi."),
      steps: [
        step(b("Open {{t:navMore}}", "Fungua {{t:navMore}}")),
        step(b("Choose a {{t:language}}", "Chagua {{t:language}}"), { body: b("The app changes at once; your records do not.", "Programu inabadilika mara moja; rekodi zako hazibadiliki.") }),
        step(b("Choose {{t:appearance}}", "Chagua {{t:appearance}}"), { body: b("{{t:themeLight}}, {{t:themeDark}} or {{t:themeSystem}}.", "{{t:themeLight}}, {{t:themeDark}} au {{t:themeSystem}}."), tip: b("Dark colours save battery on many phones.", "Rangi nyeusi zinaokoa betri kwenye simu nyingi.") }),
      ],
      keywords: b("language kiswahili english french portuguese dark theme colour langue couleurs thème sombre français portugais idioma cores tema escuro português francês", "lugha kiswahili kiingereza rangi giza mwanga"),
    }),
    "install-the-app": article({
      summary: b("Put Tellimoro on your home screen so it opens like any app and works without internet.", "Weka Tellimoro kwenye skrini ya mwanzo ili ifunguke kama programu nyingine na ifanye kazi bila intaneti."),
      steps: [
        step(b("Open Tellimoro in Chrome", "Fungua Tellimoro kwenye Chrome")),
        step(b("Press Install when the phone offers it", "Bonyeza Install simu ikikuonyesha"), { body: b("Or open the browser menu and choose Add to home screen.", "Au fungua menyu ya kivinjari na uchague Add to home screen.") }),
        step(b("Open it from the new icon", "Ifungue kwa aikoni mpya")),
      ],
      next: [b("From now on it opens even without a network.", "Kuanzia sasa inafunguka hata bila mtandao.")],
      problems: [problem(b("There is no Install button.", "Hakuna kitufe cha Install."), b("Update Chrome, or use the browser menu. On an iPhone use Share, then Add to Home Screen.", "Sasisha Chrome, au tumia menyu ya kivinjari. Kwenye iPhone tumia Share, kisha Add to Home Screen."))],
      keywords: b("install download home screen icon apk phone computer installer application écran accueil télécharger instalar aplicação ecrã transferir", "sakinisha pakua skrini aikoni simu kompyuta"),
    }),
    "offline-and-backup": article({
      summary: b("Everything works without internet. Sign in with an account and your records are copied to the internet whenever there is a network.", "Kila kitu kinafanya kazi bila intaneti. Ingia kwa akaunti na rekodi zako zinanakiliwa mtandaoni kila kunapokuwa na mtandao."),
      steps: [
        step(b("Open {{t:navMore}}, then {{t:menuAccount}}", "Fungua {{t:navMore}}, kisha {{t:menuAccount}}")),
        step(b("Press {{t:createAccount}} or {{t:signIn}}", "Bonyeza {{t:createAccount}} au {{t:signIn}}"), { body: b("Use an email and a password you will remember.", "Tumia barua pepe na nenosiri utakalokumbuka.") }),
        step(b("Check {{t:syncStatus}}", "Angalia {{t:syncStatus}}"), { body: b("Press {{t:syncNow}} to send the latest records at once.", "Bonyeza {{t:syncNow}} kutuma rekodi za mwisho mara moja.") }),
      ],
      next: [b("If the phone is lost, sign in on a new one and your records come back.", "Simu ikipotea, ingia kwenye simu mpya na rekodi zako zitarudi.")],
      keywords: b("offline internet backup cloud sync lost phone account hors ligne sauvegarde compte téléphone perdu sem internet cópia segurança conta telemóvel perdido", "bila mtandao intaneti nakala hifadhi simu imepotea akaunti"),
    }),
    "ask-a-question": article({
      summary: b("Type a question in the help search and press Ask: the answer is written from these guides.", "Andika swali kwenye utafutaji wa msaada na ubonyeze Uliza: jibu linaandikwa kutoka kwa maelezo haya."),
      before: [b("Asking needs a network and a signed-in account.", "Kuuliza kunahitaji mtandao na akaunti iliyoingia.")],
      steps: [
        step(b("Open {{t:navMore}}, then {{t:menuHelp}}", "Fungua {{t:navMore}}, kisha {{t:menuHelp}}")),
        step(b("Type your question", "Andika swali lako"), { body: b("For example: how do I give a discount?", "Kwa mfano: nitatoaje punguzo?") }),
        step(b("Press the Ask button", "Bonyeza kitufe cha Uliza"), { tip: b("Open the guides it lists to see every step.", "Fungua maelezo inayoorodhesha kuona kila hatua.") }),
      ],
      problems: [problem(b("No Ask button shows.", "Kitufe cha Uliza hakionekani."), b("Type at least three letters, check the network and sign in.", "Andika herufi tatu au zaidi, angalia mtandao na uingie kwenye akaunti."))],
      keywords: b("ask question ai answer assistant chat poser question réponse assistant perguntar pergunta resposta assistente", "uliza swali jibu msaidizi"),
    }),
    "today-screen": {
      summary: {
        en: "The {{t:navToday}} screen shows how the day is going: money in, sales and who owes you.",
        sw: "Skrini ya {{t:navToday}} inaonyesha siku inavyoenda: pesa zilizoingia, mauzo na wateja unaowadai.",
      },
      steps: [
        { title: { en: "Open {{t:navToday}}", sw: "Fungua {{t:navToday}}" }, body: { en: "It is the first tab at the bottom of the screen.", sw: "Ni kichupo cha kwanza chini ya skrini." } },
        { title: { en: "Read {{t:salesToday}}", sw: "Soma {{t:salesToday}}" }, body: { en: "The figure counts every sale made since midnight.", sw: "Kiasi hiki kinahesabu kila mauzo tangu saa sita usiku." } },
        {
          title: { en: "Start a sale from here", sw: "Anza mauzo hapa" },
          body: { en: "Press {{t:newSale}} to open the till.", sw: "Bonyeza {{t:newSale}} kufungua sehemu ya kuuza." },
          see: "make-a-sale",
        },
      ],
      next: [{ en: "The figures change as soon as you save a sale, even without internet.", sw: "Takwimu hubadilika mara tu unapohifadhi mauzo, hata bila intaneti." }],
      keywords: { en: "home dashboard summary day figures aujourd'hui accueil tableau résumé hoje início painel resumo", sw: "mwanzo muhtasari siku takwimu leo" },
      checked: "2026-12-01",
    },
    "find-a-page": {
      summary: {
        en: "Every page of the app is in {{t:navMore}}, and you can search for it by name.",
        sw: "Kila ukurasa wa programu uko kwenye {{t:navMore}}, na unaweza kuutafuta kwa jina.",
      },
      steps: [
        { title: { en: "Open {{t:navMore}}", sw: "Fungua {{t:navMore}}" } },
        {
          title: { en: "Type what you want", sw: "Andika unachotaka" },
          body: { en: "Words like expenses, printer or helper find the page.", sw: "Maneno kama matumizi, printa au msaidizi yanapata ukurasa." },
          tip: { en: "Kiswahili and English words both work.", sw: "Maneno ya Kiswahili na Kiingereza yote yanafanya kazi." },
        },
      ],
      keywords: { en: "menu search settings where page trouver page menu chercher paramètres encontrar página procurar definições", sw: "menyu tafuta mipangilio wapi ukurasa" },
      checked: "2026-12-01",
    },
  },
};
export default chunk;
