import { describe, expect, it } from "vitest";
import { applyIndustryPreset } from "./apply";
import { industryIds, industryPreset, industryPresets, isIndustryId, moduleIds, moduleOn } from "./presets";

// id | English name | English examples | modules on | wording | shop | count new | expiry new | fields | levels
const KINDS = [
  "retail | Shop or kiosk | General shop, groceries, mini-market | stock suppliers quotes barcode expiry | goods | yes | yes | no | – | –",
  "wholesale | Wholesale and distribution | You sell in bulk to shops | stock suppliers quotes barcode expiry deliveries | goods | yes | yes | no | Shop location | Retail",
  "salon | Salon, barber and beauty | Hair, nails, spa, cosmetics | stock bookings staff | services | no | no | no | Preferred style; Birthday | –",
  "clothes | Clothes and shoes | Boutique, mitumba, uniforms | stock suppliers variants | goods | yes | yes | no | Size | –",
  "electronics | Electronics and phones | Phones, accessories, home appliances | stock suppliers quotes barcode serials | goods | yes | yes | no | – | –",
  "hardware | Hardware and building | Cement, paint, tools, plumbing | stock suppliers quotes deliveries | goods | yes | yes | no | Site location | Contractor",
  "chemist | Chemist and agrovet | Medicines, farm inputs, animal feeds | stock suppliers barcode expiry | goods | yes | yes | yes | – | –",
  "dental | Dentist and dental clinic | Dental clinic, orthodontist, dental lab | stock suppliers quotes bookings staff | services | no | no | no | Date of birth; Insurance or medical cover; Next check-up due | –",
  "food | Food, hotel and restaurant | Restaurant, café, fast food, kibanda, bakery, butchery | deliveries | menu | no | no | no | – | –",
  "bar | Bar, club and lounge | Pub, nightclub, lounge, wines and spirits | stock suppliers barcode staff | menu | no | yes | no | – | –",
  "water | Water refill and delivery | Refills, bottles, home delivery | stock deliveries | goods | yes | yes | no | Estate and house number | –",
  "delivery | Delivery and boda riders | Parcels, errands, courier | quotes deliveries | services | no | no | no | Location or landmark | –",
  "manufacturer | Manufacturer and supplier | You make or supply goods to businesses | stock suppliers quotes deliveries production | goods | no | yes | no | Company or shop name; Location | Distributor",
  "market | Market vendor | Mama mboga, fruits, cereals, fish | – | goods | no | no | no | – | –",
  "repairs | Tailor, fundi and repairs | Tailoring, phone repair, garage, carpentry | stock quotes bookings | services | no | no | no | Measurements or item details | –",
  "services | Other services | Cleaning, events, photography, laundry | quotes bookings | services | no | no | no | Location | –",
  "custom | Other | Choose the parts of the app yourself | stock suppliers quotes barcode expiry | goods | no | yes | no | – | –",
];

// id | en | sw | fr | pt
const NAMES = [
  "retail | Shop or kiosk | Duka au kioski | Boutique ou kiosque | Loja ou quiosque",
  "wholesale | Wholesale and distribution | Jumla na usambazaji | Gros et distribution | Grosso e distribuição",
  "salon | Salon, barber and beauty | Saluni, kinyozi na urembo | Salon, coiffure et beauté | Salão, barbearia e beleza",
  "clothes | Clothes and shoes | Nguo na viatu | Vêtements et chaussures | Roupa e calçado",
  "electronics | Electronics and phones | Elektroniki na simu | Électronique et téléphones | Eletrónica e telemóveis",
  "hardware | Hardware and building | Hardware na ujenzi | Quincaillerie et matériaux | Ferragens e construção",
  "chemist | Chemist and agrovet | Duka la dawa na agrovet | Pharmacie et intrants agricoles | Farmácia e insumos agrícolas",
  "dental | Dentist and dental clinic | Kliniki ya meno | Dentiste et cabinet dentaire | Dentista e clínica dentária",
  "food | Food, hotel and restaurant | Chakula, hoteli na mgahawa | Restauration, hôtel et restaurant | Comida, hotel e restaurante",
  "bar | Bar, club and lounge | Baa, klabu na lounge | Bar, club et lounge | Bar, discoteca e lounge",
  "water | Water refill and delivery | Maji: kujaza na kupeleka | Eau : recharge et livraison | Água: recarga e entrega",
  "delivery | Delivery and boda riders | Usafirishaji na bodaboda | Livraison et moto-taxis | Entregas e mototáxis",
  "manufacturer | Manufacturer and supplier | Mtengenezaji na msambazaji | Fabricant et fournisseur | Fabricante e fornecedor",
  "market | Market vendor | Mfanyabiashara wa sokoni | Vendeur au marché | Vendedor de mercado",
  "repairs | Tailor, fundi and repairs | Fundi, ushonaji na ukarabati | Couture, artisans et réparations | Alfaiate, artesãos e reparações",
  "services | Other services | Huduma nyingine | Autres services | Outros serviços",
  "custom | Other | Nyingine | Autre | Outro",
];

const PIECE = "pc / pc / pce / un";
const UNITS: Record<string, string> = {
  salon: "service / huduma / service / serviço",
  dental: "treatment / matibabu / soin / tratamento",
  bar: "bottle / chupa / bouteille / garrafa",
  delivery: "trip / safari / course / viagem",
  market: "kg / kg / kg / kg",
  repairs: "job / kazi / travail / trabalho",
  services: "job / kazi / travail / trabalho",
};

const yn = (b: boolean) => (b ? "yes" : "no");
const list = (items: string[], sep: string) => (items.length ? items.join(sep) : "–");

describe("business kinds", () => {
  it("holds the 17 kinds in picker order with their switches, wording and starting fields", () => {
    const rows = industryPresets.map((p) =>
      [
        p.id,
        p.name.en,
        p.examples.en,
        list(moduleIds.filter((m) => p.modules[m]), " "),
        p.wording,
        yn(p.shop),
        yn(p.count_new_items),
        yn(p.expiry_new_items),
        list(p.customer_fields.map((f) => f.en), "; "),
        list(p.price_levels.map((l) => l.en), "; "),
      ].join(" | "),
    );
    expect(rows).toEqual(KINDS);
  });

  it("names every kind in the four languages, with its default unit", () => {
    expect(industryPresets.map((p) => [p.id, p.name.en, p.name.sw, p.name.fr, p.name.pt].join(" | "))).toEqual(NAMES);
    for (const p of industryPresets) {
      expect([p.unit.en, p.unit.sw, p.unit.fr, p.unit.pt].join(" / "), p.id).toBe(UNITS[p.id] ?? PIECE);
    }
  });

  it("gives every text of every kind in all four languages, and all 11 switches", () => {
    for (const p of industryPresets) {
      expect(Object.keys(p.modules)).toEqual([...moduleIds]);
      for (const texts of [p.name, p.examples, p.unit, ...p.customer_fields, ...p.price_levels]) {
        for (const language of ["en", "sw", "fr", "pt"] as const) expect(texts[language]?.trim(), `${p.id} ${texts.en}`).toBeTruthy();
      }
    }
    expect(industryPresets.find((p) => p.id === "wholesale")!.customer_fields[0].sw).toBe("Mahali duka lilipo");
    expect(industryPresets.find((p) => p.id === "wholesale")!.price_levels[0].sw).toBe("Rejareja");
  });

  it.each([["bakery"], [""], [undefined], [null], ["toString"]])("industryPreset(%j) is the custom kind", (id) => {
    expect(industryPreset(id).id).toBe("custom");
    expect(isIndustryId(id)).toBe(false);
  });

  it("knows exactly the 17 ids", () => {
    expect(industryIds.filter(isIndustryId)).toHaveLength(17);
  });

  it.each([
    [{ preset: "market" }, "stock", false],
    [{ preset: "market", modules: {} }, "stock", false],
    [{ preset: "market", modules: { stock: true } }, "stock", true],
    [{ preset: "retail", modules: { stock: false } }, "stock", false],
    [{ preset: "retail" }, "stock", true],
    [{ preset: "food" }, "deliveries", true],
    [{ preset: "bakery" }, "barcode", true],
    [null, "stock", true],
    [undefined, "production", false],
  ] as const)("moduleOn(%j, %s) is %s", (business, module, expected) => {
    expect(moduleOn(business, module)).toBe(expected);
  });
});

describe("applyIndustryPreset", () => {
  const ids = () => {
    let n = 0;
    return () => `id${++n}`;
  };

  it("adds the kind's fields and levels in the chosen language, with fresh ids", () => {
    const result = applyIndustryPreset("wholesale", "sw", [], [], ids());
    expect(result).toEqual({
      preset: "wholesale",
      modules: industryPreset("wholesale").modules,
      customer_fields: [{ id: "id1", label: "Mahali duka lilipo" }],
      price_levels: [{ id: "id2", name: "Rejareja" }],
    });
    expect(result.modules).not.toBe(industryPreset("wholesale").modules);
  });

  it.each([
    // existing field labels, existing level names, language → added fields, added levels
    [["shop location "], [], "en", [], ["Retail"]],
    [[], ["retail"], "en", ["Shop location"], []],
    [[], [" REJAREJA"], "en", ["Shop location"], []],
    [["Emplacement de la boutique"], ["Détail"], "fr", [], []],
    [["Localização da loja"], ["Retalho"], "pt", [], []],
    [["Localização da loja"], [], "fr", [], ["Détail"]],
    [["Phone model"], ["VIP"], "pt", ["Localização da loja"], ["Retalho"]],
  ])("fields %j levels %j in %s", (fieldLabels, levelNames, language, addedFields, addedLevels) => {
    const fields = fieldLabels.map((label, i) => ({ id: `f${i}`, label }));
    const levels = levelNames.map((name, i) => ({ id: `l${i}`, name }));
    const result = applyIndustryPreset("wholesale", language as "en", fields, levels, ids());
    expect(result.customer_fields.slice(0, fields.length)).toEqual(fields);
    expect(result.customer_fields.slice(fields.length).map((f) => f.label)).toEqual(addedFields);
    expect(result.price_levels.slice(levels.length).map((l) => l.name)).toEqual(addedLevels);
  });

  it.each(["en", "sw", "fr", "pt"] as const)("re-applying in %s adds nothing twice", (language) => {
    const makeId = ids();
    const first = applyIndustryPreset("dental", language, [], [], makeId);
    const again = applyIndustryPreset("dental", language, first.customer_fields, first.price_levels, makeId);
    expect(again.customer_fields).toEqual(first.customer_fields);
    expect(first.customer_fields).toHaveLength(3);
    const manufacturer = applyIndustryPreset("manufacturer", language, again.customer_fields, again.price_levels, makeId);
    const back = applyIndustryPreset("manufacturer", language, manufacturer.customer_fields, manufacturer.price_levels, makeId);
    expect(back.customer_fields).toEqual(manufacturer.customer_fields);
    expect(back.price_levels).toEqual(manufacturer.price_levels);
  });

  it("switches a hardware business to salon: salon's switches, old fields kept, salon's added", () => {
    const makeId = ids();
    const hardware = applyIndustryPreset("hardware", "en", [], [], makeId);
    const salon = applyIndustryPreset("salon", "fr", hardware.customer_fields, hardware.price_levels, makeId);
    expect(moduleIds.filter((m) => salon.modules[m])).toEqual(["stock", "bookings", "staff"]);
    expect(salon.customer_fields.map((f) => f.label)).toEqual(["Site location", "Style préféré", "Anniversaire"]);
    expect(salon.price_levels.map((l) => l.name)).toEqual(["Contractor"]);
    expect(salon.preset).toBe("salon");
  });

  it("tolerates missing lists and unreadable labels", () => {
    const result = applyIndustryPreset("clothes", "en", null, undefined, ids());
    expect(result.customer_fields).toEqual([{ id: "id1", label: "Size" }]);
    const odd = [{ id: "x", label: 42 as unknown as string }];
    expect(applyIndustryPreset("clothes", "en", odd, [], ids()).customer_fields).toHaveLength(2);
  });
});
