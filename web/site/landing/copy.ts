// The landing page's own copy, one record per language with the same keys: the head, header,
// hero, downloads, closing and footer here, the other sections in copy/<language>.ts.
import { enDemo, enSections } from "./copy/en";
import { frDemo, frSections } from "./copy/fr";
import { ptDemo, ptSections } from "./copy/pt";
import { swDemo, swSections } from "./copy/sw";
import type { LandingDemoData, LandingSections } from "./copy/types";

export type LandingLanguage = "en" | "sw" | "fr" | "pt";

export interface LandingCopy extends LandingSections {
  meta: { title: string; description: string };
  nav: { how: string; features: string; business: string; faq: string; openApp: string; start: string; getApp: string; menu: string; otherLanguage: string };
  hero: { eyebrow: string; title: [string, string]; lead: string; points: string[] };
  getApp: {
    title: string;
    lead: string;
    android: { name: string; button: string; detail: string; steps: string[]; note: string; trouble: string; downloading: string; failed: string };
    ios: { name: string; lead: string; steps: string[]; note: string };
    other: {
      name: string;
      lead: string;
      windowsButton: string;
      windowsDetail: string;
      windowsSteps: string[];
      windowsNote: string;
      installLead: string;
      installButton: string;
      installed: string;
      browserLead: string;
    };
  };
  closing: { title: string; lead: string };
  footer: { whatsapp: string; partners: string; guides: string; blog: string; tools: string };
}

type LandingHeadCopy = Omit<LandingCopy, keyof LandingSections>;

const headCopy: Record<LandingLanguage, LandingHeadCopy> = {
  en: {
    meta: {
      title: "Tellimoro | One app to run any small business in Africa",
      description:
        "Tellimoro keeps your sales, customer debts (deni), stock, receipts and money on your phone, even with no network. In English, Kiswahili, French and Portuguese, set up for shops, salons, chemists, hardware, wholesale, bars and more.",
    },
    nav: { how: "How it helps", features: "Features", business: "Your business", faq: "Questions", openApp: "Open app", start: "Start free", getApp: "Get the app", menu: "Sections", otherLanguage: "Language" },
    hero: {
      eyebrow: "For every small business in Africa",
      title: ["Run your business from your phone.", "Whatever you sell."],
      lead: "Record each sale in seconds, see who owes you, know what is running low and send receipts on WhatsApp. Your records stay on your phone and back up when there is network.",
      points: ["Works with no network", "No card needed"],
    },
    getApp: {
      title: "Get the app",
      lead: "Use Tellimoro on the phone or computer you already have. It is free to start.",
      android: {
        name: "Android",
        button: "Download for Android",
        detail: "Version {version} · {size} MB · Android {android} and later",
        steps: ["Tap Download for Android and wait for the file.", "Open the file and allow installing from this source if asked.", "Tap Install, then open Tellimoro."],
        note: "The app comes straight from us. It is the same app you can use in the browser.",
        trouble: "If the download stops, check your network and tap the button again.",
        downloading: "Downloading… {percent}%",
        failed: "The download did not finish. Check your network and try again.",
      },
      ios: {
        name: "iPhone and iPad",
        lead: "Put Tellimoro on your home screen from Safari. Nothing to download from the App Store.",
        steps: ["Open this page in Safari.", "Tap the Share button.", "Choose Add to Home Screen, then Add."],
        note: "Tellimoro then opens from its own icon, like any other app.",
      },
      other: {
        name: "Computer",
        lead: "Run your counter from a laptop or desktop with a big screen and a barcode scanner.",
        windowsButton: "Download for Windows",
        windowsDetail: "Version {version} · {size} MB · Windows {windows} and 11",
        windowsSteps: ["Download the setup file.", "Open it and follow the steps.", "Start Tellimoro from your desktop or Start menu."],
        windowsNote: "Windows may ask whether to run a program from the internet. Choose More info, then Run anyway.",
        installLead: "Your browser can also install Tellimoro as an app.",
        installButton: "Install from this browser",
        installed: "Installed. Open Tellimoro from your desktop or Start menu.",
        browserLead: "Or just use it in your browser, on any phone or computer.",
      },
    },
    closing: { title: "Open your counter today.", lead: "Start free in a minute. No e-mail, no card, no network needed." },
    footer: { whatsapp: "Talk to us on WhatsApp", partners: "Partner programme", guides: "Guides", blog: "Blog", tools: "Free tools" },
  },
  sw: {
    meta: {
      title: "Tellimoro | Programu moja ya kuendesha biashara yoyote ndogo Afrika",
      description:
        "Tellimoro inaweka mauzo, deni za wateja, stoku, risiti na pesa zako kwenye simu, hata bila mtandao. Kwa Kiingereza, Kiswahili, Kifaransa na Kireno, imeandaliwa kwa maduka, saluni, maduka ya dawa, hardware, jumla, baa na mengine.",
    },
    nav: { how: "Inavyosaidia", features: "Vipengele", business: "Biashara yako", faq: "Maswali", openApp: "Fungua programu", start: "Anza bure", getApp: "Pata programu", menu: "Sehemu", otherLanguage: "Lugha" },
    hero: {
      eyebrow: "Kwa kila biashara ndogo Afrika",
      title: ["Endesha biashara yako kwa simu.", "Chochote unachouza."],
      lead: "Andika kila mauzo kwa sekunde, ona nani anakudai, jua kinachokwisha na tuma risiti kwa WhatsApp. Rekodi zako zinabaki kwenye simu na zinahifadhiwa nakala mtandao ukiwepo.",
      points: ["Inafanya kazi bila mtandao", "Hakuna kadi inayohitajika"],
    },
    getApp: {
      title: "Pata programu",
      lead: "Tumia Tellimoro kwenye simu au kompyuta uliyonayo. Kuanza ni bure.",
      android: {
        name: "Android",
        button: "Pakua kwa Android",
        detail: "Toleo {version} · MB {size} · Android {android} na kuendelea",
        steps: ["Gusa Pakua kwa Android na usubiri faili.", "Fungua faili na ruhusu kusakinisha kutoka chanzo hiki ukiulizwa.", "Gusa Sakinisha, kisha fungua Tellimoro."],
        note: "Programu inatoka kwetu moja kwa moja. Ni ile ile unayoweza kutumia kwenye kivinjari.",
        trouble: "Upakuaji ukikatika, angalia mtandao wako na ugusa kitufe tena.",
        downloading: "Inapakua… {percent}%",
        failed: "Upakuaji haukukamilika. Angalia mtandao wako na ujaribu tena.",
      },
      ios: {
        name: "iPhone na iPad",
        lead: "Weka Tellimoro kwenye skrini ya mwanzo kupitia Safari. Hakuna cha kupakua kutoka App Store.",
        steps: ["Fungua ukurasa huu kwenye Safari.", "Gusa kitufe cha Shiriki.", "Chagua Ongeza kwenye Skrini ya Mwanzo, kisha Ongeza."],
        note: "Baada ya hapo Tellimoro inafunguka kwa alama yake, kama programu nyingine yoyote.",
      },
      other: {
        name: "Kompyuta",
        lead: "Endesha kaunta yako kwa laptop au kompyuta ya mezani yenye skrini kubwa na kisoma barcode.",
        windowsButton: "Pakua kwa Windows",
        windowsDetail: "Toleo {version} · MB {size} · Windows {windows} na 11",
        windowsSteps: ["Pakua faili ya kusakinisha.", "Ifungue na ufuate hatua.", "Anzisha Tellimoro kutoka kwenye desktop au menyu ya Start."],
        windowsNote: "Windows inaweza kuuliza kama uendeshe programu kutoka mtandaoni. Chagua More info, kisha Run anyway.",
        installLead: "Kivinjari chako kinaweza pia kusakinisha Tellimoro kama programu.",
        installButton: "Sakinisha kutoka kivinjari hiki",
        installed: "Imesakinishwa. Fungua Tellimoro kutoka kwenye desktop au menyu ya Start.",
        browserLead: "Au itumie tu kwenye kivinjari, kwa simu au kompyuta yoyote.",
      },
    },
    closing: { title: "Fungua kaunta yako leo.", lead: "Anza bure kwa dakika moja. Bila barua pepe, bila kadi, bila mtandao." },
    footer: { whatsapp: "Ongea nasi kwa WhatsApp", partners: "Mpango wa washirika", guides: "Miongozo", blog: "Blogu", tools: "Zana za bure" },
  },
  fr: {
    meta: {
      title: "Tellimoro | Une seule appli pour gérer toute petite entreprise en Afrique",
      description:
        "Tellimoro garde vos ventes, les dettes de vos clients, votre stock, vos reçus et votre argent sur votre téléphone, même sans réseau. En français, anglais, swahili et portugais, prête pour les boutiques, salons, pharmacies, quincailleries, grossistes, bars et plus encore.",
    },
    nav: { how: "Ce qu'elle change", features: "Fonctions", business: "Votre activité", faq: "Questions", openApp: "Ouvrir l'appli", start: "Commencer gratuitement", getApp: "Obtenir l'appli", menu: "Sections", otherLanguage: "Langue" },
    hero: {
      eyebrow: "Pour chaque petite entreprise en Afrique",
      title: ["Gérez votre commerce depuis votre téléphone.", "Quoi que vous vendiez."],
      lead: "Notez chaque vente en quelques secondes, voyez qui vous doit de l'argent, sachez ce qui va manquer et envoyez les reçus sur WhatsApp. Vos données restent sur votre téléphone et sont sauvegardées dès qu'il y a du réseau.",
      points: ["Fonctionne sans réseau", "Aucune carte bancaire"],
    },
    getApp: {
      title: "Obtenir l'appli",
      lead: "Utilisez Tellimoro sur le téléphone ou l'ordinateur que vous avez déjà. Le démarrage est gratuit.",
      android: {
        name: "Android",
        button: "Télécharger pour Android",
        detail: "Version {version} · {size} Mo · Android {android} et plus récent",
        steps: ["Touchez Télécharger pour Android et attendez le fichier.", "Ouvrez le fichier et autorisez l'installation depuis cette source si on vous le demande.", "Touchez Installer, puis ouvrez Tellimoro."],
        note: "L'appli vient directement de nous. C'est la même que dans le navigateur.",
        trouble: "Si le téléchargement s'arrête, vérifiez votre réseau et touchez à nouveau le bouton.",
        downloading: "Téléchargement… {percent} %",
        failed: "Le téléchargement n'a pas abouti. Vérifiez votre réseau et réessayez.",
      },
      ios: {
        name: "iPhone et iPad",
        lead: "Ajoutez Tellimoro à votre écran d'accueil depuis Safari. Rien à télécharger sur l'App Store.",
        steps: ["Ouvrez cette page dans Safari.", "Touchez le bouton Partager.", "Choisissez Sur l'écran d'accueil, puis Ajouter."],
        note: "Tellimoro s'ouvre ensuite depuis sa propre icône, comme toute autre appli.",
      },
      other: {
        name: "Ordinateur",
        lead: "Tenez votre caisse sur un portable ou un PC, avec un grand écran et un lecteur de codes-barres.",
        windowsButton: "Télécharger pour Windows",
        windowsDetail: "Version {version} · {size} Mo · Windows {windows} et 11",
        windowsSteps: ["Téléchargez le fichier d'installation.", "Ouvrez-le et suivez les étapes.", "Lancez Tellimoro depuis le bureau ou le menu Démarrer."],
        windowsNote: "Windows peut demander s'il faut exécuter un programme venu d'internet. Choisissez Informations complémentaires, puis Exécuter quand même.",
        installLead: "Votre navigateur peut aussi installer Tellimoro comme une appli.",
        installButton: "Installer depuis ce navigateur",
        installed: "Installée. Ouvrez Tellimoro depuis le bureau ou le menu Démarrer.",
        browserLead: "Ou utilisez-la simplement dans votre navigateur, sur n'importe quel téléphone ou ordinateur.",
      },
    },
    closing: { title: "Ouvrez votre caisse dès aujourd'hui.", lead: "Commencez gratuitement en une minute. Sans e-mail, sans carte, sans réseau." },
    footer: { whatsapp: "Écrivez-nous sur WhatsApp", partners: "Programme partenaires", guides: "Guides", blog: "Blog", tools: "Outils gratuits" },
  },
  pt: {
    meta: {
      title: "Tellimoro | Uma só app para gerir qualquer pequeno negócio em África",
      description:
        "A Tellimoro guarda as suas vendas, as dívidas dos clientes, o stock, os recibos e o dinheiro no seu telemóvel, mesmo sem rede. Em português, inglês, suaíli e francês, preparada para lojas, salões, farmácias, ferragens, armazéns, bares e muito mais.",
    },
    nav: { how: "Como ajuda", features: "Funções", business: "O seu negócio", faq: "Perguntas", openApp: "Abrir a app", start: "Começar grátis", getApp: "Obter a app", menu: "Secções", otherLanguage: "Idioma" },
    hero: {
      eyebrow: "Para cada pequeno negócio em África",
      title: ["Gira o seu negócio a partir do telemóvel.", "Seja o que for que venda."],
      lead: "Registe cada venda em segundos, veja quem lhe deve, saiba o que está a acabar e envie recibos pelo WhatsApp. Os seus registos ficam no telemóvel e são copiados para a nuvem quando há rede.",
      points: ["Funciona sem rede", "Sem cartão"],
    },
    getApp: {
      title: "Obter a app",
      lead: "Use a Tellimoro no telemóvel ou computador que já tem. Começar é grátis.",
      android: {
        name: "Android",
        button: "Descarregar para Android",
        detail: "Versão {version} · {size} MB · Android {android} ou mais recente",
        steps: ["Toque em Descarregar para Android e espere pelo ficheiro.", "Abra o ficheiro e permita instalar a partir desta fonte, se lhe for pedido.", "Toque em Instalar e abra a Tellimoro."],
        note: "A app vem diretamente de nós. É a mesma que pode usar no navegador.",
        trouble: "Se a transferência parar, verifique a rede e toque outra vez no botão.",
        downloading: "A descarregar… {percent}%",
        failed: "A transferência não terminou. Verifique a rede e tente outra vez.",
      },
      ios: {
        name: "iPhone e iPad",
        lead: "Ponha a Tellimoro no ecrã principal a partir do Safari. Nada para descarregar da App Store.",
        steps: ["Abra esta página no Safari.", "Toque no botão Partilhar.", "Escolha Adicionar ao ecrã principal e depois Adicionar."],
        note: "A Tellimoro passa a abrir pelo seu próprio ícone, como qualquer outra app.",
      },
      other: {
        name: "Computador",
        lead: "Trabalhe ao balcão num portátil ou computador de secretária, com ecrã grande e leitor de códigos de barras.",
        windowsButton: "Descarregar para Windows",
        windowsDetail: "Versão {version} · {size} MB · Windows {windows} e 11",
        windowsSteps: ["Descarregue o ficheiro de instalação.", "Abra-o e siga os passos.", "Abra a Tellimoro no ambiente de trabalho ou no menu Iniciar."],
        windowsNote: "O Windows pode perguntar se quer executar um programa vindo da internet. Escolha Mais informações e depois Executar mesmo assim.",
        installLead: "O seu navegador também pode instalar a Tellimoro como uma app.",
        installButton: "Instalar a partir deste navegador",
        installed: "Instalada. Abra a Tellimoro no ambiente de trabalho ou no menu Iniciar.",
        browserLead: "Ou use-a simplesmente no navegador, em qualquer telemóvel ou computador.",
      },
    },
    closing: { title: "Abra o seu balcão hoje.", lead: "Comece grátis num minuto. Sem e-mail, sem cartão, sem rede." },
    footer: { whatsapp: "Fale connosco no WhatsApp", partners: "Programa de parceiros", guides: "Guias", blog: "Blogue", tools: "Ferramentas grátis" },
  },
};

export const landingCopy: Record<LandingLanguage, LandingCopy> = {
  en: { ...headCopy.en, ...enSections },
  sw: { ...headCopy.sw, ...swSections },
  fr: { ...headCopy.fr, ...frSections },
  pt: { ...headCopy.pt, ...ptSections },
};

export const landingDemoData: Record<LandingLanguage, LandingDemoData> = { en: enDemo, sw: swDemo, fr: frDemo, pt: ptDemo };
