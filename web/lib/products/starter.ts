// The starter catalogue: common items per business kind, ticked and priced on the starter page.
// Each row reads "English|Kiswahili|unit[/unit in Kiswahili][|bulk factor][|service]".
import { industryPreset } from "../industries";

export interface StarterItem {
  name: string;
  name_sw: string;
  base_unit: string;
  base_unit_sw?: string;
  bulk?: { name: string; factor: number };
  service?: boolean;
}

export interface StarterGroup {
  id: string;
  name: string;
  name_sw: string;
  items: StarterItem[];
}

function row(text: string): StarterItem {
  const [name, name_sw, unit, ...rest] = text.split("|");
  const [base_unit, base_unit_sw] = unit.split("/");
  const item: StarterItem = { name, name_sw, base_unit };
  if (base_unit_sw) item.base_unit_sw = base_unit_sw;
  for (const part of rest) {
    if (part === "service") item.service = true;
    else {
      const m = /^(.+) (\d+)$/.exec(part);
      if (m) item.bulk = { name: m[1], factor: Number(m[2]) };
    }
  }
  return item;
}

function group(id: string, name: string, name_sw: string, rows: string[]): StarterGroup {
  return { id, name, name_sw, items: rows.map(row) };
}

const shop: StarterGroup[] = [
  group("flour", "Flour, rice and cereals", "Unga, mchele na nafaka", [
    "Maize flour 2kg|Unga wa mahindi 2kg|pkt|bale 12",
    "Maize flour 1kg|Unga wa mahindi 1kg|pkt|bale 24",
    "Wheat flour 2kg|Unga wa ngano 2kg|pkt|bale 12",
    "Wheat flour 1kg|Unga wa ngano 1kg|pkt|bale 24",
    "Rice 1kg|Mchele 1kg|pkt|bale 24",
    "Rice (loose)|Mchele (wa kupima)|kg",
    "Beans|Maharagwe|kg",
    "Green grams|Ndengu|kg",
    "Millet flour|Unga wa wimbi|pkt",
    "Spaghetti 400g|Tambi 400g|pkt|carton 20",
  ]),
  group("sugar", "Sugar, salt and spices", "Sukari, chumvi na viungo", [
    "Sugar 1kg|Sukari kilo moja|pkt|bale 24",
    "Sugar 1/2kg|Sukari nusu kilo|pkt",
    "Sugar 2kg|Sukari kilo mbili|pkt|bale 12",
    "Salt 1kg|Chumvi 1kg|pkt|bale 20",
    "Salt 500g|Chumvi 500g|pkt|bale 40",
    "Tea leaves 250g|Majani chai 250g|pkt",
    "Tea leaves 50g|Majani chai 50g|pkt|carton 48",
    "Drinking chocolate|Kakao|pkt",
    "Instant coffee|Kahawa ya papo hapo|tin",
    "Royco 200g|Royco 200g|pkt",
    "Curry powder|Bizari|pkt",
    "Tomato paste|Nyanya ya kopo|tin",
    "Masala|Masala|pkt",
  ]),
  group("oil", "Cooking oil and fat", "Mafuta ya kupikia", [
    "Cooking oil 1 litre|Mafuta ya kupikia lita 1|bottle/chupa|carton 12",
    "Cooking oil 500ml|Mafuta ya kupikia 500ml|bottle/chupa|carton 24",
    "Cooking oil 3 litres|Mafuta ya kupikia lita 3|jerrycan",
    "Cooking oil (loose)|Mafuta ya kupikia (ya kupima)|litre/lita",
    "Cooking fat 1kg|Kimbo 1kg|tin|carton 12",
    "Cooking fat 500g|Kimbo 500g|tin|carton 24",
    "Margarine 250g|Siagi 250g|pc",
  ]),
  group("milk", "Milk, bread and eggs", "Maziwa, mkate na mayai", [
    "Milk 500ml|Maziwa 500ml|pkt|crate 12",
    "Long-life milk 500ml|Maziwa ya muda mrefu 500ml|pkt|carton 12",
    "Bread 400g|Mkate 400g|pc",
    "Bread 800g|Mkate 800g|pc",
    "Eggs|Mayai|pc|tray 30",
    "Yoghurt 500ml|Mtindi 500ml|pc",
  ]),
  group("drinks", "Drinks", "Vinywaji", [
    "Soda 500ml|Soda 500ml|bottle/chupa|crate 24",
    "Soda 300ml|Soda 300ml|bottle/chupa|crate 24",
    "Soda 2 litres|Soda lita 2|bottle/chupa|pack 6",
    "Water 500ml|Maji 500ml|bottle/chupa|pack 24",
    "Water 1 litre|Maji lita 1|bottle/chupa|pack 12",
    "Juice 1 litre|Juisi lita 1|pc|carton 12",
    "Energy drink|Kinywaji cha nguvu|can/kopo|pack 24",
  ]),
  group("snacks", "Snacks and sweets", "Vitafunio na peremende", [
    "Biscuits|Biskuti|pkt|carton 48",
    "Sweets|Peremende|pc|pkt 100",
    "Chewing gum|Chingamu|pc|pkt 100",
    "Crisps|Crisps|pkt",
    "Groundnuts|Karanga|pkt",
  ]),
  group("soap", "Soap and toiletries", "Sabuni na vipodozi", [
    "Bar soap 1kg|Sabuni ya kipande 1kg|pc|carton 20",
    "Bar soap 800g|Sabuni ya kipande 800g|pc|carton 20",
    "Bathing soap|Sabuni ya kuogea|pc|carton 72",
    "Washing powder 1kg|Sabuni ya unga 1kg|pkt|bale 12",
    "Washing powder 500g|Sabuni ya unga 500g|pkt|bale 24",
    "Washing powder 40g|Sabuni ya unga 40g|pkt|dozen 12",
    "Toothpaste|Dawa ya meno|pc|dozen 12",
    "Toothbrush|Mswaki|pc|dozen 12",
    "Petroleum jelly|Mafuta ya Vaseline|pc|dozen 12",
    "Body lotion|Mafuta ya kupaka|bottle/chupa",
    "Sanitary pads|Sodo|pkt|carton 48",
    "Baby diapers|Nepi za watoto|pkt",
    "Tissue paper|Karatasi ya chooni|roll|bale 10",
    "Razor blades|Wembe|pc|pkt 10",
  ]),
  group("household", "Household", "Vitu vya nyumbani", [
    "Matches|Kiberiti|box|pkt 10",
    "Candles|Mishumaa|pc|pkt 6",
    "Paraffin|Mafuta taa|litre/lita",
    "Charcoal|Makaa|tin/debe",
    "Batteries|Betri|pc|pkt 4",
    "Torch|Tochi|pc",
    "Bulb|Balbu|pc",
    "Jik bleach|Jik|bottle/chupa",
    "Dish washing liquid|Sabuni ya vyombo|bottle/chupa",
    "Steel wool|Sufi ya vyombo|pc",
    "Mosquito coil|Dawa ya mbu|pkt",
    "Insect spray|Dawa ya wadudu|tin",
    "Shoe polish|Rangi ya viatu|tin",
    "Plastic bucket|Ndoo ya plastiki|pc",
  ]),
  group("phone", "Phone and stationery", "Simu na vifaa vya shule", [
    "Airtime|Vocha|pc",
    "Exercise book|Daftari|pc|dozen 12",
    "Pen|Kalamu|pc|box 50",
    "Pencil|Penseli|pc|box 12",
    "Envelope|Bahasha|pc",
  ]),
];

const S = "service/huduma";

const catalogue: Record<string, StarterGroup[]> = {
  retail: shop,
  wholesale: shop,
  custom: shop,
  salon: [
    group("hair", "Hair", "Nywele", [
      `Braids|Kusuka rasta|${S}|service`,
      `Cornrows|Kusuka mabutu|${S}|service`,
      `Wash and set|Kuosha na kuweka|${S}|service`,
      `Blow dry|Kukausha kwa dryer|${S}|service`,
      `Relaxer|Kunyoosha nywele|${S}|service`,
      `Weave fixing|Kushona weave|${S}|service`,
      `Wig fixing|Kuweka wigi|${S}|service`,
      `Dreadlocks retouch|Kusokota rasta|${S}|service`,
      `Hair colour|Rangi ya nywele|${S}|service`,
    ]),
    group("barber", "Barber", "Kinyozi", [
      `Haircut|Kunyoa|${S}|service`,
      `Kids haircut|Kunyoa watoto|${S}|service`,
      `Shave|Kunyoa ndevu|${S}|service`,
      `Beard trim|Kupunguza ndevu|${S}|service`,
      `Head scrub|Kusugua kichwa|${S}|service`,
    ]),
    group("nails", "Nails and beauty", "Kucha na urembo", [
      `Manicure|Kucha za mikono|${S}|service`,
      `Pedicure|Kucha za miguu|${S}|service`,
      `Gel polish|Rangi ya gel|${S}|service`,
      `Acrylic nails|Kucha za bandia|${S}|service`,
      `Eyebrow shaping|Kutengeneza nyusi|${S}|service`,
      `Make-up|Kupaka vipodozi|${S}|service`,
      `Facial|Usafi wa uso|${S}|service`,
    ]),
    group("sell", "Products you sell", "Bidhaa unazouza", [
      "Hair extensions|Nywele za bandia|pkt",
      "Hair food|Mafuta ya nywele|pc",
      "Shampoo|Shampoo|bottle/chupa",
      "Conditioner|Conditioner|bottle/chupa",
      "Nail polish|Rangi ya kucha|bottle/chupa",
      "Wig|Wigi|pc",
    ]),
  ],
  clothes: [
    group("women", "Women", "Wanawake", [
      "Dress|Gauni|pc",
      "Skirt|Sketi|pc",
      "Blouse|Blauzi|pc",
      "Women's trousers|Suruali ya kike|pc",
      "Leso|Leso|pair/jozi",
      "Kitenge|Kitenge|pc",
    ]),
    group("men", "Men", "Wanaume", [
      "Shirt|Shati|pc",
      "T-shirt|Fulana|pc",
      "Trousers|Suruali|pc",
      "Jeans|Jinzi|pc",
      "Jacket|Koti|pc",
      "Vest|Vesti|pc",
    ]),
    group("children", "Children", "Watoto", [
      "School uniform|Sare ya shule|pc",
      "Baby clothes|Nguo za mtoto mchanga|pc",
      "Children's dress|Gauni la mtoto|pc",
    ]),
    group("shoes", "Shoes and accessories", "Viatu na mapambo", [
      "Shoes|Viatu|pair/jozi",
      "Sandals|Sandali|pair/jozi",
      "Sports shoes|Viatu vya michezo|pair/jozi",
      "Socks|Soksi|pair/jozi|dozen 12",
      "Belt|Mkanda|pc",
      "Handbag|Mkoba|pc",
      "Cap|Kofia|pc",
    ]),
  ],
  electronics: [
    group("phones", "Phones", "Simu", [
      "Smartphone|Simu janja|pc",
      "Button phone|Simu ya vitufe|pc",
      "Tablet|Tabuleti|pc",
    ]),
    group("accessories", "Phone accessories", "Vifaa vya simu", [
      "Charger|Chaja|pc",
      "USB cable|Waya wa USB|pc",
      "Earphones|Vipokea sauti|pc",
      "Phone cover|Kava ya simu|pc",
      "Screen protector|Kioo cha kulinda skrini|pc",
      "Power bank|Power bank|pc",
      "Memory card|Kadi ya kumbukumbu|pc",
      "SIM card|Laini ya simu|pc",
      "Phone battery|Betri ya simu|pc",
    ]),
    group("home", "Home electronics", "Vifaa vya umeme vya nyumbani", [
      "Television|Televisheni|pc",
      "Radio|Redio|pc",
      "Speaker|Spika|pc",
      "Extension cable|Waya wa kuongeza|pc",
      "Iron box|Pasi|pc",
      "Electric kettle|Birika la umeme|pc",
      "Solar lamp|Taa ya sola|pc",
      "TV decoder|Dekoda|pc",
    ]),
  ],
  hardware: [
    group("building", "Building", "Ujenzi", [
      "Cement 50kg|Saruji kilo 50|bag/mfuko",
      "Iron sheet|Bati|pc",
      "Nails|Misumari|kg",
      "Roofing nails|Misumari ya bati|kg",
      "Steel bar|Nondo|pc",
      "Binding wire|Waya wa kufunga|kg",
      "Timber|Mbao|ft",
      "Sand|Mchanga|tonne",
    ]),
    group("paint", "Paint", "Rangi", [
      "Emulsion paint 4 litres|Rangi ya maji lita 4|tin",
      "Gloss paint 1 litre|Rangi ya mafuta lita 1|tin",
      "Paint brush|Brashi ya rangi|pc",
      "Paint roller|Roller ya rangi|pc",
      "Thinner|Thinner|litre/lita",
      "Wood glue|Gundi ya mbao|pc",
    ]),
    group("plumbing", "Plumbing and electrical", "Mabomba na umeme", [
      "PVC pipe|Bomba la PVC|pc",
      "Tap|Koki ya maji|pc",
      "Elbow joint|Kiwiko cha bomba|pc",
      "Electric cable|Waya wa umeme|m",
      "Socket|Soketi|pc",
      "Switch|Swichi|pc",
      "Bulb holder|Kishikio cha balbu|pc",
    ]),
    group("tools", "Tools", "Vifaa vya kazi", [
      "Hammer|Nyundo|pc",
      "Panga|Panga|pc",
      "Jembe|Jembe|pc",
      "Wheelbarrow|Toroli|pc",
      "Padlock|Kufuli|pc",
    ]),
  ],
  chemist: [
    group("chemist", "Chemist", "Duka la dawa", [
      "Paracetamol|Paracetamol|tablet/kidonge|strip 10",
      "Painkiller syrup|Dawa ya maumivu ya maji|bottle/chupa",
      "Cough syrup|Dawa ya kikohozi|bottle/chupa",
      "Oral rehydration salts|Chumvi ya ORS|sachet/pakiti",
      "Antacid|Dawa ya kiungulia|tablet/kidonge|strip 10",
      "Malaria tablets|Dawa ya malaria|pkt",
      "Vitamin C|Vitamini C|tablet/kidonge|strip 10",
      "Plaster|Plasta|pc|box 100",
      "Cotton wool|Pamba|roll",
      "Condoms|Kondomu|pkt",
      "Pregnancy test|Kipimo cha mimba|pc",
    ]),
    group("agrovet", "Agrovet", "Dawa za mifugo na kilimo", [
      "Dairy meal 70kg|Chakula cha ng'ombe kilo 70|bag/mfuko",
      "Layers mash 70kg|Chakula cha kuku wa mayai kilo 70|bag/mfuko",
      "Chick mash|Chakula cha vifaranga|kg",
      "Dewormer|Dawa ya minyoo|bottle/chupa",
      "Tick spray|Dawa ya kupe|bottle/chupa",
      "Mineral lick|Jiwe la chumvi|pc",
      "Maize seed 2kg|Mbegu ya mahindi kilo 2|pkt",
      "Vegetable seed|Mbegu za mboga|pkt",
      "Fertiliser 50kg|Mbolea kilo 50|bag/mfuko",
      "Fertiliser (loose)|Mbolea (ya kupima)|kg",
      "Pesticide|Dawa ya wadudu wa mimea|bottle/chupa",
    ]),
  ],
  dental: [
    group("checkups", "Check-ups and cleaning", "Uchunguzi na usafi", [
      `Consultation|Kumwona daktari|treatment/matibabu|service`,
      `Check-up|Uchunguzi wa meno|treatment/matibabu|service`,
      `Scaling and polishing|Kusafisha meno|treatment/matibabu|service`,
      `Dental X-ray|Picha ya X-ray ya meno|treatment/matibabu|service`,
      `Fluoride treatment|Dawa ya floridi|treatment/matibabu|service`,
      `Teeth whitening|Kung'arisha meno|treatment/matibabu|service`,
    ]),
    group("treatment", "Treatment", "Matibabu", [
      `Tooth extraction|Kung'oa jino|treatment/matibabu|service`,
      `Surgical extraction|Kung'oa jino kwa upasuaji|treatment/matibabu|service`,
      `Filling|Kuziba jino|treatment/matibabu|service`,
      `Root canal|Matibabu ya mzizi wa jino|treatment/matibabu|service`,
      `Crown|Taji la jino|treatment/matibabu|service`,
      `Denture|Meno ya bandia|treatment/matibabu|service`,
      `Braces|Vyuma vya meno|treatment/matibabu|service`,
      `Braces review|Kurekebisha vyuma vya meno|treatment/matibabu|service`,
      `Emergency visit|Matibabu ya dharura|treatment/matibabu|service`,
    ]),
    group("sell", "Products you sell", "Bidhaa unazouza", [
      "Toothbrush|Mswaki|pc",
      "Toothpaste|Dawa ya meno|pc",
      "Mouthwash|Dawa ya kusukutua|bottle/chupa",
      "Dental floss|Uzi wa meno|pc",
    ]),
  ],
  food: [
    group("drinks", "Drinks", "Vinywaji", [
      "Tea|Chai|cup/kikombe",
      "Coffee|Kahawa|cup/kikombe",
      "Soda 300ml|Soda 300ml|bottle/chupa|crate 24",
      "Soda 500ml|Soda 500ml|bottle/chupa|crate 24",
      "Water 500ml|Maji 500ml|bottle/chupa|pack 24",
      "Fresh juice|Juisi freshi|glass/glasi",
      "Milk|Maziwa|cup/kikombe",
    ]),
    group("breakfast", "Breakfast and snacks", "Kifungua kinywa na vitafunio", [
      "Mandazi|Mandazi|pc",
      "Chapati|Chapati|pc",
      "Samosa|Sambusa|pc",
      "Boiled egg|Yai la kuchemsha|pc",
      "Sausage|Soseji|pc",
      "Bread and butter|Mkate na siagi|plate/sahani",
      "Smocha|Smocha|pc",
    ]),
    group("meals", "Meals", "Vyakula", [
      "Ugali and beef|Ugali nyama|plate/sahani",
      "Ugali and sukuma|Ugali sukuma|plate/sahani",
      "Rice and beans|Wali maharagwe|plate/sahani",
      "Pilau|Pilau|plate/sahani",
      "Chips|Chipsi|plate/sahani",
      "Chips and chicken|Chipsi kuku|plate/sahani",
      "Githeri|Githeri|plate/sahani",
      "Fish|Samaki|plate/sahani",
      "Chapati and beans|Chapati maharagwe|plate/sahani",
      "Mukimo|Mukimo|plate/sahani",
    ]),
  ],
  bar: [
    group("beer", "Beer and cider", "Bia na sida", [
      "Lager 500ml|Bia 500ml|bottle/chupa|crate 25",
      "Stout 500ml|Bia nyeusi 500ml|bottle/chupa|crate 25",
      "Lager can|Bia ya kopo|can/kopo|pack 24",
      "Cider|Sida|bottle/chupa|crate 24",
      "Local brew|Pombe ya kienyeji|glass/glasi",
      "Draught beer|Bia ya pipa|glass/glasi",
    ]),
    group("spirits", "Spirits", "Pombe kali", [
      "Whisky 750ml|Wiski 750ml|bottle/chupa",
      "Whisky 250ml|Wiski 250ml|bottle/chupa",
      "Vodka 750ml|Vodka 750ml|bottle/chupa",
      "Vodka 250ml|Vodka 250ml|bottle/chupa",
      "Gin 750ml|Jini 750ml|bottle/chupa",
      "Brandy 250ml|Brandi 250ml|bottle/chupa",
      "Tot|Toti|glass/glasi",
    ]),
    group("wine", "Wine", "Mvinyo", [
      "Red wine|Mvinyo mwekundu|bottle/chupa",
      "White wine|Mvinyo mweupe|bottle/chupa",
      "Wine by the glass|Mvinyo kwa glasi|glass/glasi",
    ]),
    group("soft", "Soft drinks and mixers", "Soda na vichanganyio", [
      "Soda 300ml|Soda 300ml|bottle/chupa|crate 24",
      "Soda 500ml|Soda 500ml|bottle/chupa|crate 24",
      "Tonic water|Maji ya tonic|bottle/chupa",
      "Energy drink|Kinywaji cha nguvu|can/kopo|pack 24",
      "Water 500ml|Maji 500ml|bottle/chupa|pack 24",
      "Juice|Juisi|bottle/chupa",
    ]),
    group("bites", "Bites", "Vitafunio", [
      "Nyama choma|Nyama choma|kg",
      "Chips|Chipsi|plate/sahani",
      "Smokie|Smokie|pc",
      "Roast chicken|Kuku wa kuchoma|plate/sahani",
      "Groundnuts|Karanga|pkt",
    ]),
    group("extras", "Entry and extras", "Kiingilio na mengineyo", [
      `Entry fee|Kiingilio|${S}|service`,
      `Pool game|Mchezo wa pool|${S}|service`,
    ]),
  ],
  water: [
    group("refills", "Refills", "Kujaza maji", [
      "20 litre refill|Kujaza lita 20|pc|service",
      "10 litre refill|Kujaza lita 10|pc|service",
      "5 litre refill|Kujaza lita 5|pc|service",
      "Refill delivered|Kujaza na kuleta nyumbani|pc|service",
    ]),
    group("bottles", "Bottles and accessories", "Chupa na vifaa", [
      "20 litre bottle|Chupa ya lita 20|pc",
      "10 litre bottle|Chupa ya lita 10|pc",
      "5 litre bottle|Chupa ya lita 5|pc",
      "Water 500ml|Maji 500ml|bottle/chupa|pack 24",
      "Water 1 litre|Maji lita 1|bottle/chupa|pack 12",
      "Dispenser|Kifaa cha kutolea maji|pc",
      "Bottle tap|Koki ya chupa|pc",
      "Bottle seal|Kifuniko cha chupa|pc|pkt 100",
    ]),
  ],
  delivery: [
    group("deliveries", "Deliveries", "Usafirishaji", [
      "Delivery within town|Kupeleka ndani ya mji|trip/safari|service",
      "Delivery outside town|Kupeleka nje ya mji|trip/safari|service",
      "Parcel delivery|Kupeleka kifurushi|trip/safari|service",
      "Express delivery|Kupeleka haraka|trip/safari|service",
      "Boda ride|Safari ya boda|trip/safari|service",
      "Airport trip|Safari ya uwanja wa ndege|trip/safari|service",
      "Moving goods|Kuhamisha mizigo|trip/safari|service",
      "Waiting time|Muda wa kusubiri|hour/saa|service",
    ]),
  ],
  market: [
    group("vegetables", "Vegetables", "Mboga", [
      "Tomatoes|Nyanya|kg",
      "Onions|Vitunguu|kg",
      "Sukuma wiki|Sukuma wiki|bunch/fungu",
      "Cabbage|Kabichi|pc",
      "Spinach|Spinachi|bunch/fungu",
      "Kales|Sukuma|bunch/fungu",
      "Carrots|Karoti|kg",
      "Green pepper|Pilipili hoho|kg",
      "Potatoes|Viazi|kg|bag 50",
      "Coriander|Dania|bunch/fungu",
    ]),
    group("fruits", "Fruits", "Matunda", [
      "Bananas|Ndizi|bunch/fungu",
      "Mangoes|Maembe|pc",
      "Oranges|Machungwa|pc",
      "Avocados|Parachichi|pc",
      "Pineapple|Nanasi|pc",
      "Watermelon|Tikiti maji|pc",
      "Passion fruit|Matunda damu|kg",
    ]),
    group("cereals", "Cereals and others", "Nafaka na mengineyo", [
      "Maize|Mahindi|kg|bag 90",
      "Beans|Maharagwe|kg|bag 90",
      "Green grams|Ndengu|kg",
      "Sorghum|Mtama|kg",
      "Groundnuts|Karanga|kg",
      "Eggs|Mayai|pc|tray 30",
      "Cassava|Muhogo|kg",
    ]),
  ],
  repairs: [
    group("tailoring", "Tailoring", "Ushonaji", [
      "Trouser hemming|Kupunguza suruali|job/kazi|service",
      "Dress making|Kushona gauni|job/kazi|service",
      "Shirt making|Kushona shati|job/kazi|service",
      "School uniform sewing|Kushona sare ya shule|job/kazi|service",
      "Zip replacement|Kubadilisha zipu|job/kazi|service",
      "Alteration|Kurekebisha nguo|job/kazi|service",
      "Curtain sewing|Kushona pazia|job/kazi|service",
    ]),
    group("phone", "Phone and electronics repair", "Kutengeneza simu na vifaa vya umeme", [
      "Screen replacement|Kubadilisha skrini|job/kazi|service",
      "Charging port repair|Kutengeneza sehemu ya chaja|job/kazi|service",
      "Software flashing|Kuflash simu|job/kazi|service",
      "TV repair|Kutengeneza TV|job/kazi|service",
      "Radio repair|Kutengeneza redio|job/kazi|service",
    ]),
    group("other", "Other repairs", "Matengenezo mengine", [
      "Shoe repair|Kushona viatu|job/kazi|service",
      "Shoe shine|Kung'arisha viatu|job/kazi|service",
      "Bicycle repair|Kutengeneza baiskeli|job/kazi|service",
      "Puncture repair|Kuziba pancha|job/kazi|service",
      "Watch repair|Kutengeneza saa|job/kazi|service",
      "Key cutting|Kutengeneza funguo|job/kazi|service",
    ]),
  ],
  services: [
    group("cleaning", "Cleaning and laundry", "Usafi na kufua", [
      "Laundry|Kufua nguo|kg|service",
      "Dry cleaning|Kufua kwa dry clean|pc|service",
      "House cleaning|Kusafisha nyumba|job/kazi|service",
      "Carpet cleaning|Kusafisha zulia|job/kazi|service",
      "Car wash|Kuosha gari|job/kazi|service",
    ]),
    group("events", "Events and photography", "Sherehe na picha", [
      "Photo shoot|Kupiga picha|job/kazi|service",
      "Passport photos|Picha za pasipoti|job/kazi|service",
      "Video coverage|Kurekodi video|job/kazi|service",
      "Tent hire|Kukodisha hema|job/kazi|service",
      "Chair hire|Kukodisha viti|pc|service",
      "Sound system hire|Kukodisha vyombo vya muziki|job/kazi|service",
      "Decoration|Mapambo|job/kazi|service",
      "MC services|Huduma ya MC|job/kazi|service",
    ]),
    group("printing", "Printing and cyber", "Uchapishaji na cyber", [
      "Printing|Kuchapisha|page/ukurasa|service",
      "Photocopy|Fotokopi|page/ukurasa|service",
      "Scanning|Kuskani|page/ukurasa|service",
      "Typing|Kuchapa|page/ukurasa|service",
      "Online application|Kujaza fomu mtandaoni|job/kazi|service",
    ]),
  ],
  manufacturer: [],
};

/** The kind's groups; a kind id that is not known reads as `custom`. */
export function starterCatalogue(kind: string | null | undefined): StarterGroup[] {
  return catalogue[industryPreset(kind).id] ?? [];
}

export function hasStarterList(kind: string | null | undefined): boolean {
  return starterCatalogue(kind).some((g) => g.items.length > 0);
}

export type StarterLanguage = "sw" | "other";

export const starterName = (item: StarterItem, sw: boolean) => (sw ? item.name_sw : item.name);
export const starterUnit = (item: StarterItem, sw: boolean) => (sw ? (item.base_unit_sw ?? item.base_unit) : item.base_unit);
export const starterGroupName = (g: StarterGroup, sw: boolean) => (sw ? g.name_sw : g.name);
export const starterKey = (groupId: string, index: number) => `${groupId}:${index}`;

/** Names of the live products, as the starter page compares them. */
export function ownedNames(products: { name?: string; deleted_at?: number | null }[]): Set<string> {
  return new Set(products.filter((p) => p.deleted_at == null).map((p) => String(p.name ?? "").trim().toLowerCase()));
}

export const alreadyOwned = (owned: Set<string>, item: StarterItem, sw: boolean) => owned.has(starterName(item, sw).trim().toLowerCase());

/** The product a ticked starter item becomes, at the typed price. */
export function starterProduct(
  item: StarterItem,
  group: StarterGroup,
  price: number,
  opts: { sw: boolean; stockModule: boolean; expiryOnNewItems: boolean },
) {
  const counted = !item.service && opts.stockModule;
  return {
    name: starterName(item, opts.sw),
    barcode: "",
    base_unit: starterUnit(item, opts.sw),
    sell_price: price,
    cost_price: 0,
    low_stock_level: item.bulk ? Math.min(item.bulk.factor, 5) : 5,
    track_stock: counted,
    track_expiry: counted && opts.expiryOnNewItems,
    units: item.bulk ? [{ name: item.bulk.name, factor: item.bulk.factor, price: price * item.bulk.factor, barcode: "" }] : [],
    category: starterGroupName(group, opts.sw),
  };
}
