// The frame texts of the public site pages, in English and Kiswahili.
import { siteConfig } from "../config";

export type SiteLanguage = "en" | "sw";

export interface SiteCopy {
  guides: string;
  guidesPath: string;
  blog: string;
  start: string;
  tryFree: string;
  points: [string, string];
  getApp: string;
  homePath: string;
  updated: string;
  faq: string;
  readNext: string;
}

export const siteCopy: Record<SiteLanguage, SiteCopy> = {
  en: {
    guides: "Guides",
    guidesPath: "/guides",
    blog: "Blog",
    start: "Start free",
    tryFree: `Try ${siteConfig.name} free`,
    points: ["Sales, deni, stock and receipts on your phone", "Works without internet, in English and Kiswahili"],
    getApp: "Get the app",
    homePath: "/",
    updated: "Updated",
    faq: "Questions people ask",
    readNext: "Read next",
  },
  sw: {
    guides: "Miongozo",
    guidesPath: "/miongozo",
    blog: "Blogu",
    start: "Anza bure",
    tryFree: `Jaribu ${siteConfig.name} bure`,
    points: ["Mauzo, deni, stoku na risiti kwenye simu yako", "Inafanya kazi bila intaneti, kwa Kiingereza na Kiswahili"],
    getApp: "Pata programu",
    homePath: "/sw",
    updated: "Imesasishwa",
    faq: "Maswali yanayoulizwa",
    readNext: "Soma pia",
  },
};
