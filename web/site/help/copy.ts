// The public help pages' own texts, in English and Kiswahili.
import type { HelpLang } from "../../lib/help/types";

export interface HelpSiteCopy {
  title: string;
  seoTitle: string;
  description: string;
  intro: string;
  help: string;
  home: string;
  other: string;
  before: string;
  steps: string;
  next: string;
  problems: string;
  related: string;
  tip: string;
  warning: string;
  video: string;
  see: string;
  updated: string;
  startTitle: string;
  start: string;
  points: [string, string];
}

export const helpSiteCopy: Record<HelpLang, HelpSiteCopy> = {
  en: {
    title: "Tellimoro help: step-by-step guides",
    seoTitle: "Tellimoro Help: How to Use the App",
    description: "Step-by-step guides for Tellimoro: selling, credit and debts, M-Pesa, stock, helpers, printers and fixing problems. Each guide names the buttons you see on your screen.",
    intro: "Short guides for every part of the app. Pick a topic, follow the steps, and you are done.",
    help: "Help",
    home: "Home",
    other: "Kiswahili",
    before: "Before you start",
    steps: "Steps",
    next: "What happens next",
    problems: "If something goes wrong",
    related: "Related guides",
    tip: "Tip",
    warning: "Be careful",
    video: "Video",
    see: "How to do this",
    updated: "Checked",
    startTitle: "Try Tellimoro free",
    start: "Start free",
    points: ["Sales, deni, stock and receipts on your phone", "Works without internet, in English and Kiswahili"],
  },
  sw: {
    title: "Msaada wa Tellimoro: maelezo ya hatua kwa hatua",
    seoTitle: "Msaada wa Tellimoro: Jinsi ya Kutumia Programu",
    description: "Maelezo ya hatua kwa hatua ya Tellimoro: kuuza, mkopo na madeni, M-Pesa, bidhaa, wasaidizi, printa na kutatua matatizo. Kila maelezo yanataja vitufe unavyoviona kwenye skrini yako.",
    intro: "Maelezo mafupi kwa kila sehemu ya programu. Chagua mada, fuata hatua, umemaliza.",
    help: "Msaada",
    home: "Mwanzo",
    other: "English",
    before: "Kabla hujaanza",
    steps: "Hatua",
    next: "Kinachofuata",
    problems: "Kama kuna tatizo",
    related: "Maelezo yanayohusiana",
    tip: "Dokezo",
    warning: "Kuwa mwangalifu",
    video: "Video",
    see: "Jinsi ya kufanya hivi",
    updated: "Imekaguliwa",
    startTitle: "Jaribu Tellimoro bure",
    start: "Anza bure",
    points: ["Mauzo, deni, stoku na risiti kwenye simu yako", "Inafanya kazi bila intaneti, kwa Kiingereza na Kiswahili"],
  },
};

export const helpPath = (lang: HelpLang) => (lang === "sw" ? "/help/sw" : "/help");
export const helpArticlePath = (lang: HelpLang, slug: string) => `${helpPath(lang)}/${slug}`;
export const homePath = (lang: HelpLang) => (lang === "sw" ? "/sw" : "/");
