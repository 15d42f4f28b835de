import { ownValue } from "../../own";
import { currentCountry } from "../../region/current";
import type { Language } from "../languages";

type EnSw = { en: string; sw: string };

// Outside Kenya these must not name Kenya's tax authority or assume Kenyan WhatsApp numbers.
const neutral: Record<string, EnSw> = {
  taxOpen: { en: "Tax summary for your tax returns", sw: "Muhtasari wa kodi kwa ripoti za kodi" },
  taxHint: {
    en: "Sales, VAT, money received, stock bought and expenses of one month, ready for your tax return.",
    sw: "Mauzo, VAT, pesa zilizopokelewa, bidhaa zilizonunuliwa na matumizi ya mwezi mmoja, tayari kwa ripoti yako ya kodi.",
  },
  taxFootnote: {
    en: "Prepared from the records kept in this app. Check the figures with your tax office's rules before you file.",
    sw: "Imetayarishwa kutoka kwa rekodi za programu hii. Hakikisha takwimu kulingana na kanuni za ofisi ya kodi kabla ya kuwasilisha.",
  },
  whatsappRequired: {
    en: "Enter a valid WhatsApp number, as you dial it locally or starting with +",
    sw: "Weka namba sahihi ya WhatsApp, kama unavyoipiga hapa nchini au ikianza na +",
  },
};

// Texts that name M-Pesa; elsewhere `{momo}` becomes the country's own service.
const momoTemplates: Record<string, EnSw> = {
  cashUpRowHint: { en: "Count the drawer and {momo}", sw: "Hesabu droo na {momo}" },
  cashUpHelperHint: {
    en: "Count the cash and {momo} you took today before you hand over.",
    sw: "Hesabu pesa taslimu na {momo} ulizopokea leo kabla ya kukabidhi.",
  },
  cashUpCountedMpesa: { en: "{momo} counted", sw: "{momo} iliyohesabiwa" },
  cashUpCountedMpesaHint: {
    en: "What reached the shop's {momo} today, from your messages or statement",
    sw: "Kiasi kilichoingia kwenye {momo} ya duka leo, kutoka kwa jumbe au taarifa yako",
  },
  cashUpExpectedMpesa: { en: "Expected {momo}", sw: "{momo} inayotarajiwa" },
  cashUpMpesaUnrecorded: {
    en: "{amount} more {momo} than recorded: some sales may not be in the app.",
    sw: "{momo} ya {amount} zaidi ya iliyorekodiwa: huenda mauzo mengine hayako kwenye programu.",
  },
  cashUpMpesaMissing: {
    en: "{amount} less {momo} than recorded: check the codes on those payments.",
    sw: "{momo} ya {amount} pungufu ya iliyorekodiwa: hakikisha misimbo ya malipo hayo.",
  },
  sumReceived: {
    en: "Received: cash {cash}, {momo} {mpesa}, bank {bank}",
    sw: "Zilizopokelewa: taslimu {cash}, {momo} {mpesa}, benki {bank}",
  },
  recordMixValue: {
    en: "Cash {cash}%, {momo} {mpesa}%, bank {bank}%",
    sw: "Taslimu {cash}%, {momo} {mpesa}%, benki {bank}%",
  },
  taxReceivedHint: {
    en: "Cash, {momo} and bank payments received in the month, debts paid included.",
    sw: "Malipo ya taslimu, {momo} na benki yaliyopokelewa mwezi huu, pamoja na madeni yaliyolipwa.",
  },
  mpesaCode: { en: "Transaction code", sw: "Msimbo wa muamala" },
};

const noMomo: EnSw = { en: "mobile money", sw: "pesa ya simu" };

/** The current country's text for `key`, for English and Kiswahili only. */
export function regionOverride(key: string, language: Language): string | undefined {
  if (language !== "en" && language !== "sw") return undefined;
  const country = currentCountry();
  if (country.code !== "KE") {
    const text = ownValue(neutral, key)?.[language];
    if (text !== undefined) return text;
  }
  if (country.momo === "M-Pesa") return undefined;
  const template = ownValue(momoTemplates, key)?.[language];
  if (template === undefined) return undefined;
  return template.split("{momo}").join(country.momo ?? noMomo[language]);
}
