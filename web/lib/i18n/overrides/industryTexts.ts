import type { OverrideMap } from "./industry";

export const industryTables: {
  wording: Record<"goods" | "services" | "menu", OverrideMap>;
  notShop: OverrideMap;
  kinds: Record<string, OverrideMap>;
} = {
  wording: {
    goods: {},
    services: {
      navStock: { en: "Services", sw: "Huduma", fr: "Services", pt: "Serviços" },
    },
    menu: {
      navStock: { en: "Menu", sw: "Menyu", fr: "Menu", pt: "Menu" },
    },
  },
  notShop: {},
  kinds: {
    bar: { navStock: { en: "Drinks", sw: "Vinywaji", fr: "Boissons", pt: "Bebidas" } },
    repairs: { navStock: { en: "Services", sw: "Huduma", fr: "Services", pt: "Serviços" } },
  },
};
