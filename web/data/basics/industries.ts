// The business kinds: what each is called and sells, which tools it starts with, its wording, and
// the customer fields and price levels it brings. A business keeps its kind's defaults for every
// tool it has not switched itself, so the floor knows them.
import type { Language } from "./languages";

export type Texts = Record<Language, string>;

export const moduleIds = [
  "stock",
  "suppliers",
  "quotes",
  "barcode",
  "expiry",
  "deliveries",
  "bookings",
  "staff",
  "serials",
  "variants",
  "production",
] as const;

export type ModuleId = (typeof moduleIds)[number];
export type Modules = Record<ModuleId, boolean>;
export type Wording = "goods" | "services" | "menu";

export const industryIds = [
  "retail",
  "wholesale",
  "salon",
  "clothes",
  "electronics",
  "hardware",
  "chemist",
  "dental",
  "food",
  "bar",
  "water",
  "delivery",
  "manufacturer",
  "market",
  "repairs",
  "services",
  "custom",
] as const;

export type IndustryId = (typeof industryIds)[number];

export interface IndustryPreset {
  id: IndustryId;
  name: Texts;
  examples: Texts;
  modules: Modules;
  wording: Wording;
  /** A shop in the everyday sense: keeps the shop wording. */
  shop: boolean;
  unit: Texts;
  count_new_items: boolean;
  expiry_new_items: boolean;
  customer_fields: Texts[];
  price_levels: Texts[];
}

function modules(...on: ModuleId[]): Modules {
  return Object.fromEntries(moduleIds.map((id) => [id, on.includes(id)])) as Modules;
}

const t = (en: string, sw: string, fr: string, pt: string): Texts => ({ en, sw, fr, pt });

const PIECE = t("pc", "pc", "pce", "un");

export const industryPresets: readonly IndustryPreset[] = [
  {
    id: "retail",
    name: t("Shop or kiosk", "Duka au kioski", "Boutique ou kiosque", "Loja ou quiosque"),
    examples: t(
      "General shop, groceries, mini-market",
      "Duka la jumla, vyakula, mini-market",
      "Épicerie, alimentation générale, supérette",
      "Mercearia, loja de bairro, minimercado",
    ),
    modules: modules("stock", "suppliers", "quotes", "barcode", "expiry"),
    wording: "goods",
    shop: true,
    unit: PIECE,
    count_new_items: true,
    expiry_new_items: false,
    customer_fields: [],
    price_levels: [],
  },
  {
    id: "wholesale",
    name: t("Wholesale and distribution", "Jumla na usambazaji", "Gros et distribution", "Grosso e distribuição"),
    examples: t(
      "You sell in bulk to shops",
      "Unauza kwa jumla kwa maduka",
      "Vous vendez en gros aux boutiques",
      "Vende por grosso às lojas",
    ),
    modules: modules("stock", "suppliers", "quotes", "barcode", "expiry", "deliveries"),
    wording: "goods",
    shop: true,
    unit: PIECE,
    count_new_items: true,
    expiry_new_items: false,
    customer_fields: [t("Shop location", "Mahali duka lilipo", "Emplacement de la boutique", "Localização da loja")],
    price_levels: [t("Retail", "Rejareja", "Détail", "Retalho")],
  },
  {
    id: "salon",
    name: t("Salon, barber and beauty", "Saluni, kinyozi na urembo", "Salon, coiffure et beauté", "Salão, barbearia e beleza"),
    examples: t(
      "Hair, nails, spa, cosmetics",
      "Nywele, kucha, spa, vipodozi",
      "Coiffure, ongles, spa, cosmétiques",
      "Cabelo, unhas, spa, cosméticos",
    ),
    modules: modules("stock", "bookings", "staff"),
    wording: "services",
    shop: false,
    unit: t("service", "huduma", "service", "serviço"),
    count_new_items: false,
    expiry_new_items: false,
    customer_fields: [
      t("Preferred style", "Mtindo anaoupenda", "Style préféré", "Estilo preferido"),
      t("Birthday", "Siku ya kuzaliwa", "Anniversaire", "Aniversário"),
    ],
    price_levels: [],
  },
  {
    id: "clothes",
    name: t("Clothes and shoes", "Nguo na viatu", "Vêtements et chaussures", "Roupa e calçado"),
    examples: t(
      "Boutique, mitumba, uniforms",
      "Boutique, mitumba, sare za shule",
      "Boutique, friperie, uniformes",
      "Boutique, roupa usada, fardas",
    ),
    modules: modules("stock", "suppliers", "variants"),
    wording: "goods",
    shop: true,
    unit: PIECE,
    count_new_items: true,
    expiry_new_items: false,
    customer_fields: [t("Size", "Saizi", "Taille", "Tamanho")],
    price_levels: [],
  },
  {
    id: "electronics",
    name: t("Electronics and phones", "Elektroniki na simu", "Électronique et téléphones", "Eletrónica e telemóveis"),
    examples: t(
      "Phones, accessories, home appliances",
      "Simu, vifaa vya simu, vifaa vya nyumbani",
      "Téléphones, accessoires, électroménager",
      "Telemóveis, acessórios, eletrodomésticos",
    ),
    modules: modules("stock", "suppliers", "quotes", "barcode", "serials"),
    wording: "goods",
    shop: true,
    unit: PIECE,
    count_new_items: true,
    expiry_new_items: false,
    customer_fields: [],
    price_levels: [],
  },
  {
    id: "hardware",
    name: t("Hardware and building", "Hardware na ujenzi", "Quincaillerie et matériaux", "Ferragens e construção"),
    examples: t(
      "Cement, paint, tools, plumbing",
      "Saruji, rangi, vifaa, mabomba",
      "Ciment, peinture, outils, plomberie",
      "Cimento, tinta, ferramentas, canalização",
    ),
    modules: modules("stock", "suppliers", "quotes", "deliveries"),
    wording: "goods",
    shop: true,
    unit: PIECE,
    count_new_items: true,
    expiry_new_items: false,
    customer_fields: [t("Site location", "Mahali pa ujenzi", "Emplacement du chantier", "Localização da obra")],
    price_levels: [t("Contractor", "Mkandarasi", "Entrepreneur", "Empreiteiro")],
  },
  {
    id: "chemist",
    name: t("Chemist and agrovet", "Duka la dawa na agrovet", "Pharmacie et intrants agricoles", "Farmácia e insumos agrícolas"),
    examples: t(
      "Medicines, farm inputs, animal feeds",
      "Dawa, pembejeo za kilimo, chakula cha mifugo",
      "Médicaments, intrants agricoles, aliments pour bétail",
      "Medicamentos, insumos agrícolas, rações para animais",
    ),
    modules: modules("stock", "suppliers", "barcode", "expiry"),
    wording: "goods",
    shop: true,
    unit: PIECE,
    count_new_items: true,
    expiry_new_items: true,
    customer_fields: [],
    price_levels: [],
  },
  {
    id: "dental",
    name: t("Dentist and dental clinic", "Kliniki ya meno", "Dentiste et cabinet dentaire", "Dentista e clínica dentária"),
    examples: t(
      "Dental clinic, orthodontist, dental lab",
      "Kliniki ya meno, daktari wa kunyoosha meno, maabara ya meno",
      "Cabinet dentaire, orthodontiste, laboratoire dentaire",
      "Clínica dentária, ortodontista, laboratório dentário",
    ),
    modules: modules("stock", "suppliers", "quotes", "bookings", "staff"),
    wording: "services",
    shop: false,
    unit: t("treatment", "matibabu", "soin", "tratamento"),
    count_new_items: false,
    expiry_new_items: false,
    customer_fields: [
      t("Date of birth", "Tarehe ya kuzaliwa", "Date de naissance", "Data de nascimento"),
      t("Insurance or medical cover", "Bima ya afya", "Assurance ou mutuelle", "Seguro ou plano de saúde"),
      t("Next check-up due", "Uchunguzi unaofuata", "Prochain contrôle prévu", "Próxima consulta de rotina"),
    ],
    price_levels: [],
  },
  {
    id: "food",
    name: t("Food, hotel and restaurant", "Chakula, hoteli na mgahawa", "Restauration, hôtel et restaurant", "Comida, hotel e restaurante"),
    examples: t(
      "Restaurant, café, fast food, kibanda, bakery, butchery",
      "Mgahawa, kahawa, vyakula vya haraka, kibanda, mikate, bucha",
      "Restaurant, café, fast-food, maquis, boulangerie, boucherie",
      "Restaurante, café, comida rápida, tasca, padaria, talho",
    ),
    modules: modules("deliveries"),
    wording: "menu",
    shop: false,
    unit: PIECE,
    count_new_items: false,
    expiry_new_items: false,
    customer_fields: [],
    price_levels: [],
  },
  {
    id: "bar",
    name: t("Bar, club and lounge", "Baa, klabu na lounge", "Bar, club et lounge", "Bar, discoteca e lounge"),
    examples: t(
      "Pub, nightclub, lounge, wines and spirits",
      "Baa, klabu ya usiku, lounge, mvinyo na pombe kali",
      "Pub, boîte de nuit, lounge, vins et spiritueux",
      "Pub, discoteca, lounge, vinhos e bebidas espirituosas",
    ),
    modules: modules("stock", "suppliers", "barcode", "staff"),
    wording: "menu",
    shop: false,
    unit: t("bottle", "chupa", "bouteille", "garrafa"),
    count_new_items: true,
    expiry_new_items: false,
    customer_fields: [],
    price_levels: [],
  },
  {
    id: "water",
    name: t("Water refill and delivery", "Maji: kujaza na kupeleka", "Eau : recharge et livraison", "Água: recarga e entrega"),
    examples: t(
      "Refills, bottles, home delivery",
      "Kujaza maji, chupa, kupeleka nyumbani",
      "Recharges, bonbonnes, livraison à domicile",
      "Recargas, garrafões, entrega ao domicílio",
    ),
    modules: modules("stock", "deliveries"),
    wording: "goods",
    shop: true,
    unit: PIECE,
    count_new_items: true,
    expiry_new_items: false,
    customer_fields: [
      t("Estate and house number", "Mtaa na namba ya nyumba", "Quartier et numéro de maison", "Bairro e número da casa"),
    ],
    price_levels: [],
  },
  {
    id: "delivery",
    name: t("Delivery and boda riders", "Usafirishaji na bodaboda", "Livraison et moto-taxis", "Entregas e mototáxis"),
    examples: t(
      "Parcels, errands, courier",
      "Vifurushi, kutuma mizigo, courier",
      "Colis, courses, coursier",
      "Encomendas, recados, estafeta",
    ),
    modules: modules("quotes", "deliveries"),
    wording: "services",
    shop: false,
    unit: t("trip", "safari", "course", "viagem"),
    count_new_items: false,
    expiry_new_items: false,
    customer_fields: [
      t("Location or landmark", "Mahali au alama ya karibu", "Adresse ou point de repère", "Localização ou ponto de referência"),
    ],
    price_levels: [],
  },
  {
    id: "manufacturer",
    name: t("Manufacturer and supplier", "Mtengenezaji na msambazaji", "Fabricant et fournisseur", "Fabricante e fornecedor"),
    examples: t(
      "You make or supply goods to businesses",
      "Unatengeneza au kusambaza bidhaa kwa biashara",
      "Vous fabriquez ou fournissez des produits aux entreprises",
      "Fabrica ou fornece produtos a empresas",
    ),
    modules: modules("stock", "suppliers", "quotes", "deliveries", "production"),
    wording: "goods",
    shop: false,
    unit: PIECE,
    count_new_items: true,
    expiry_new_items: false,
    customer_fields: [
      t("Company or shop name", "Jina la kampuni au duka", "Nom de l'entreprise ou de la boutique", "Nome da empresa ou loja"),
      t("Location", "Mahali", "Emplacement", "Localização"),
    ],
    price_levels: [t("Distributor", "Msambazaji", "Distributeur", "Distribuidor")],
  },
  {
    id: "market",
    name: t("Market vendor", "Mfanyabiashara wa sokoni", "Vendeur au marché", "Vendedor de mercado"),
    examples: t(
      "Mama mboga, fruits, cereals, fish",
      "Mama mboga, matunda, nafaka, samaki",
      "Légumes, fruits, céréales, poisson",
      "Legumes, fruta, cereais, peixe",
    ),
    modules: modules(),
    wording: "goods",
    shop: false,
    unit: t("kg", "kg", "kg", "kg"),
    count_new_items: false,
    expiry_new_items: false,
    customer_fields: [],
    price_levels: [],
  },
  {
    id: "repairs",
    name: t("Tailor, fundi and repairs", "Fundi, ushonaji na ukarabati", "Couture, artisans et réparations", "Alfaiate, artesãos e reparações"),
    examples: t(
      "Tailoring, phone repair, garage, carpentry",
      "Ushonaji, kutengeneza simu, gereji, useremala",
      "Couture, réparation de téléphones, garage, menuiserie",
      "Costura, reparação de telemóveis, oficina, carpintaria",
    ),
    modules: modules("stock", "quotes", "bookings"),
    wording: "services",
    shop: false,
    unit: t("job", "kazi", "travail", "trabalho"),
    count_new_items: false,
    expiry_new_items: false,
    customer_fields: [
      t("Measurements or item details", "Vipimo au maelezo ya kitu", "Mesures ou détails de l'article", "Medidas ou detalhes do artigo"),
    ],
    price_levels: [],
  },
  {
    id: "services",
    name: t("Other services", "Huduma nyingine", "Autres services", "Outros serviços"),
    examples: t(
      "Cleaning, events, photography, laundry",
      "Usafi, matukio, upigaji picha, dobi",
      "Nettoyage, événements, photographie, pressing",
      "Limpeza, eventos, fotografia, lavandaria",
    ),
    modules: modules("quotes", "bookings"),
    wording: "services",
    shop: false,
    unit: t("job", "kazi", "travail", "trabalho"),
    count_new_items: false,
    expiry_new_items: false,
    customer_fields: [t("Location", "Mahali", "Emplacement", "Localização")],
    price_levels: [],
  },
  {
    id: "custom",
    name: t("Other", "Nyingine", "Autre", "Outro"),
    examples: t(
      "Choose the parts of the app yourself",
      "Chagua mwenyewe sehemu za programu",
      "Choisissez vous-même les parties de l'application",
      "Escolha você mesmo as partes da aplicação",
    ),
    modules: modules("stock", "suppliers", "quotes", "barcode", "expiry"),
    wording: "goods",
    shop: false,
    unit: PIECE,
    count_new_items: true,
    expiry_new_items: false,
    customer_fields: [],
    price_levels: [],
  },
];

const byId = new Map<string, IndustryPreset>(industryPresets.map((p) => [p.id, p]));

export function isIndustryId(value: unknown): value is IndustryId {
  return typeof value === "string" && byId.has(value);
}

/** A missing or unknown id is the `custom` kind. */
export function industryPreset(id?: string | null): IndustryPreset {
  return (id ? byId.get(id) : undefined) ?? byId.get("custom")!;
}

export function industryText(texts: Partial<Record<Language, string>>, language: Language): string {
  return texts[language] ?? texts.en ?? "";
}

export interface BusinessModules {
  preset?: string | null;
  modules?: Partial<Record<ModuleId, boolean>> | null;
}

/** The business's own switch when set, else its kind's. */
export function moduleOn(business: BusinessModules | null | undefined, module: ModuleId): boolean {
  const own = business?.modules?.[module];
  if (own === true || own === false) return own;
  return industryPreset(business?.preset).modules[module];
}
