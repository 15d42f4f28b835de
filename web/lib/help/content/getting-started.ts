import type { HelpChunk } from "../types";

const chunk: HelpChunk = {
  articles: {
    "today-screen": {
      summary: {
        en: "The {{t:navToday}} screen shows how the day is going: money in, sales and who owes you.",
        sw: "Skrini ya {{t:navToday}} inaonyesha siku inavyoenda: pesa zilizoingia, mauzo na wanaokudai.",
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
      keywords: { en: "home dashboard summary day figures", sw: "mwanzo muhtasari siku takwimu leo" },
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
      keywords: { en: "menu search settings where page", sw: "menyu tafuta mipangilio wapi ukurasa" },
      checked: "2026-12-01",
    },
  },
};
export default chunk;
