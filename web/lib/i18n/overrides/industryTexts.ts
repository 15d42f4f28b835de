import type { Language } from "../languages";

export type OverrideTexts = Partial<Record<Language, string>>;
export type OverrideMap = Record<string, OverrideTexts>;

const t = (en: string, sw: string, fr: string, pt: string): OverrideTexts => ({ en, sw, fr, pt });

// The sale-notes hint exists only in English and Kiswahili; each kind fills it with an example.
const notes = (en: string, sw: string): OverrideTexts => ({ en: `For example: ${en}.`, sw: `Kwa mfano: ${sw}.` });

const services: OverrideMap = {
  addProduct: t("Add service", "Ongeza huduma", "Ajouter un service", "Adicionar serviço"),
  chooseProduct: t("Choose a service", "Chagua huduma", "Choisir un service", "Escolher um serviço"),
  costPrice: t("Cost to you", "Gharama yako", "Coût pour vous", "Custo para si"),
  editProduct: t("Edit service", "Badilisha huduma", "Modifier le service", "Editar serviço"),
  importButton: t("Import a service list", "Leta orodha ya huduma", "Importer une liste de services", "Importar uma lista de serviços"),
  importHint: t(
    "Type or paste your services, one per line with its price at the end. A heading such as HAIR on its own line groups the services under it.",
    "Andika au bandika huduma zako, moja kila mstari na bei yake mwishoni. Kichwa kama NYWELE kwenye mstari wake peke yake kinaweka huduma zilizo chini yake pamoja.",
    "Saisissez ou collez vos services, un par ligne avec son prix à la fin. Un titre comme COIFFURE seul sur sa ligne regroupe les services qui le suivent.",
    "Escreva ou cole os seus serviços, um por linha com o preço no fim. Um título como CABELO sozinho numa linha agrupa os serviços abaixo dele.",
  ),
  importPlaceholder: t(
    "Haircut 200\nBraiding 1500\nManicure 500",
    "Kunyoa 200\nKusuka 1500\nKucha 500",
    "Coupe 2000\nTresses 10000\nManucure 3000",
    "Corte de cabelo 500\nTranças 3000\nManicure 800",
  ),
  importTitle: t("Import a service list", "Leta orodha ya huduma", "Importer une liste de services", "Importar uma lista de serviços"),
  navStock: t("Services", "Huduma", "Services", "Serviços"),
  noProducts: t("No services yet", "Bado hakuna huduma", "Aucun service pour l'instant", "Ainda não há serviços"),
  noProductsHint: t(
    "Add what you offer, with its price.",
    "Ongeza huduma unazotoa, pamoja na bei zake.",
    "Ajoutez ce que vous proposez, avec son prix.",
    "Adicione o que oferece, com o preço.",
  ),
  noResultsProducts: t("No service matches", "Hakuna huduma inayolingana", "Aucun service ne correspond", "Nenhum serviço corresponde"),
  otherItem: t("Service not in my list", "Huduma isiyo kwenye orodha yangu", "Service absent de ma liste", "Serviço fora da minha lista"),
  otherItemHint: t(
    "Type its name and price; it is not added to your services.",
    "Andika jina na bei yake; haitaongezwa kwenye huduma zako.",
    "Saisissez son nom et son prix ; il n'est pas ajouté à vos services.",
    "Escreva o nome e o preço; não é adicionado aos seus serviços.",
  ),
  priceRequired: t("Enter the price of the service", "Weka bei ya huduma", "Saisissez le prix du service", "Introduza o preço do serviço"),
  productName: t("Service name", "Jina la huduma", "Nom du service", "Nome do serviço"),
  productNameRequired: t("Enter the service name", "Weka jina la huduma", "Saisissez le nom du service", "Introduza o nome do serviço"),
  searchProducts: t("Search services", "Tafuta huduma", "Rechercher un service", "Procurar serviços"),
  sellPrice: t("Price", "Bei", "Prix", "Preço"),
  soldBy: t("Charged per", "Inatozwa kwa", "Facturé par", "Cobrado por"),
  soldByHint: t("service, hour, session…", "huduma, saa, kikao…", "service, heure, séance…", "serviço, hora, sessão…"),
  starterAdd: t("Add {count} services", "Ongeza huduma {count}", "Ajouter {count} services", "Adicionar {count} serviços"),
  starterAdd_one: t("Add 1 service", "Ongeza huduma 1", "Ajouter 1 service", "Adicionar 1 serviço"),
  starterAdded: t("{count} services added", "Huduma {count} zimeongezwa", "{count} services ajoutés", "{count} serviços adicionados"),
  starterAdded_one: t("1 service added", "Huduma 1 imeongezwa", "1 service ajouté", "1 serviço adicionado"),
  starterButton: t(
    "Add common services quickly",
    "Ongeza huduma za kawaida haraka",
    "Ajouter vite les services courants",
    "Adicionar rapidamente serviços comuns",
  ),
  starterHint: t(
    "Tick the services you offer and type your prices. You can change them later.",
    "Weka alama kwenye huduma unazotoa na uandike bei zako. Unaweza kuzibadilisha baadaye.",
    "Cochez les services que vous proposez et saisissez vos prix. Vous pourrez les modifier plus tard.",
    "Marque os serviços que oferece e escreva os seus preços. Pode alterá-los depois.",
  ),
  starterNeedPrices: t(
    "Type a price for {count} ticked services",
    "Andika bei ya huduma {count} ulizochagua",
    "Saisissez un prix pour {count} services cochés",
    "Escreva um preço para {count} serviços marcados",
  ),
  starterNeedPrices_one: t(
    "Type a price for the ticked service",
    "Andika bei ya huduma uliyochagua",
    "Saisissez un prix pour le service coché",
    "Escreva um preço para o serviço marcado",
  ),
  starterPrice: t("Price per {unit}", "Bei kwa {unit}", "Prix par {unit}", "Preço por {unit}"),
  starterTitle: t("Common services", "Huduma za kawaida", "Services courants", "Serviços comuns"),
  trackStock: t("Count stock for this item", "Hesabu idadi ya kitu hiki", "Suivre le stock de cet article", "Contar o stock deste artigo"),
  trackStockHint: t(
    "Turn this on for items you sell from stock; leave it off for services.",
    "Washa hii kwa bidhaa unazouza kutoka stoo; iache imezimwa kwa huduma.",
    "Activez-le pour les articles vendus sur stock ; laissez-le désactivé pour les services.",
    "Ative para artigos vendidos do stock; deixe desligado para serviços.",
  ),
};

const menu: OverrideMap = {
  addProduct: t("Add menu item", "Ongeza kwenye menyu", "Ajouter au menu", "Adicionar ao menu"),
  chooseProduct: t("Choose from the menu", "Chagua kwenye menyu", "Choisir dans le menu", "Escolher do menu"),
  costPrice: t("Cost to make", "Gharama ya kutengeneza", "Coût de revient", "Custo de preparação"),
  editProduct: t("Edit menu item", "Badilisha kilicho kwenye menyu", "Modifier l'article du menu", "Editar item do menu"),
  importAlready: t("Already on your menu", "Tayari kiko kwenye menyu yako", "Déjà dans votre menu", "Já está no seu menu"),
  importButton: t("Import your menu", "Leta menyu yako", "Importer votre menu", "Importar o seu menu"),
  importHint: t(
    "Type or paste your menu, one item per line with its price at the end. A heading such as DRINKS on its own line groups the items under it.",
    "Andika au bandika menyu yako, kitu kimoja kila mstari na bei yake mwishoni. Kichwa kama VINYWAJI kwenye mstari wake peke yake kinaweka vitu vilivyo chini yake pamoja.",
    "Saisissez ou collez votre menu, un article par ligne avec son prix à la fin. Un titre comme BOISSONS seul sur sa ligne regroupe les articles qui le suivent.",
    "Escreva ou cole o seu menu, um item por linha com o preço no fim. Um título como BEBIDAS sozinho numa linha agrupa os itens abaixo dele.",
  ),
  importPlaceholder: t(
    "Chapati 20\nTea 30\nPilau 250",
    "Chapati 20\nChai 30\nPilau 250",
    "Omelette 500\nCafé 300\nRiz sauce arachide 1000",
    "Prego 350\nCafé 100\nFrango grelhado 900",
  ),
  importTitle: t("Import your menu", "Leta menyu yako", "Importer votre menu", "Importar o seu menu"),
  navStock: t("Menu", "Menyu", "Menu", "Menu"),
  noProducts: t("Nothing on the menu yet", "Bado hakuna kitu kwenye menyu", "Le menu est encore vide", "Ainda não há nada no menu"),
  noProductsHint: t(
    "Add the food and drinks you sell, with their prices.",
    "Ongeza vyakula na vinywaji unavyouza, pamoja na bei zake.",
    "Ajoutez les plats et boissons que vous vendez, avec leurs prix.",
    "Adicione os pratos e bebidas que vende, com os preços.",
  ),
  noResultsProducts: t("Nothing on the menu matches", "Hakuna kwenye menyu kinacholingana", "Rien dans le menu ne correspond", "Nada no menu corresponde"),
  otherItem: t("Item not on the menu", "Kitu kisicho kwenye menyu", "Article hors menu", "Item fora do menu"),
  otherItemHint: t(
    "Type its name and price; it is not added to your menu.",
    "Andika jina na bei yake; hakitaongezwa kwenye menyu yako.",
    "Saisissez son nom et son prix ; il n'est pas ajouté à votre menu.",
    "Escreva o nome e o preço; não é adicionado ao seu menu.",
  ),
  priceRequired: t("Enter the menu price", "Weka bei ya menyu", "Saisissez le prix au menu", "Introduza o preço no menu"),
  productName: t("Name on the menu", "Jina kwenye menyu", "Nom sur le menu", "Nome no menu"),
  productNameRequired: t("Enter the name on the menu", "Weka jina kwenye menyu", "Saisissez le nom sur le menu", "Introduza o nome no menu"),
  searchProducts: t("Search the menu", "Tafuta kwenye menyu", "Rechercher dans le menu", "Procurar no menu"),
  sellPrice: t("Menu price", "Bei ya menyu", "Prix au menu", "Preço no menu"),
  soldByHint: t("plate, cup, bottle…", "sahani, kikombe, chupa…", "assiette, tasse, bouteille…", "prato, chávena, garrafa…"),
  // No singular twin here: the text reads right for one item too.
  starterAdd: t("Add to the menu ({count})", "Ongeza kwenye menyu ({count})", "Ajouter au menu ({count})", "Adicionar ao menu ({count})"),
  starterAdded: t(
    "{count} items added to the menu",
    "Vitu {count} vimeongezwa kwenye menyu",
    "{count} articles ajoutés au menu",
    "{count} itens adicionados ao menu",
  ),
  starterAdded_one: t("1 item added to the menu", "Kitu 1 kimeongezwa kwenye menyu", "1 article ajouté au menu", "1 item adicionado ao menu"),
  starterButton: t(
    "Add common menu items quickly",
    "Ongeza vyakula na vinywaji vya kawaida haraka",
    "Ajouter vite des articles courants au menu",
    "Adicionar rapidamente itens comuns ao menu",
  ),
  starterHint: t(
    "Tick what you serve and type your prices. You can change them later.",
    "Weka alama kwenye unachouza na uandike bei zako. Unaweza kuzibadilisha baadaye.",
    "Cochez ce que vous servez et saisissez vos prix. Vous pourrez les modifier plus tard.",
    "Marque o que serve e escreva os seus preços. Pode alterá-los depois.",
  ),
  starterNeedPrices: t(
    "Type a price for {count} ticked menu items",
    "Andika bei ya vitu {count} ulivyochagua",
    "Saisissez un prix pour {count} articles cochés",
    "Escreva um preço para {count} itens marcados",
  ),
  starterNeedPrices_one: t(
    "Type a price for the ticked menu item",
    "Andika bei ya kitu ulichochagua",
    "Saisissez un prix pour l'article coché",
    "Escreva um preço para o item marcado",
  ),
  starterPrice: t("Menu price per {unit}", "Bei ya menyu kwa {unit}", "Prix au menu par {unit}", "Preço no menu por {unit}"),
  starterTitle: t("Common menu items", "Vyakula na vinywaji vya kawaida", "Articles courants du menu", "Itens comuns do menu"),
  trackStock: t("Count stock for this item", "Hesabu idadi ya kitu hiki", "Suivre le stock de cet article", "Contar o stock deste artigo"),
  trackStockHint: t(
    "Turn this on for things you buy and resell, such as sodas; leave it off for food you cook.",
    "Washa hii kwa vitu unavyonunua na kuuza tena, kama soda; iache imezimwa kwa chakula unachopika.",
    "Activez-le pour ce que vous achetez et revendez, comme les sodas ; laissez-le désactivé pour les plats cuisinés.",
    "Ative para o que compra e revende, como refrigerantes; deixe desligado para a comida que cozinha.",
  ),
};

const notShop: OverrideMap = {
  moreShop: t("Business", "Biashara", "Entreprise", "Negócio"),
  setTitle: t("Business settings", "Mipangilio ya biashara", "Paramètres de l'entreprise", "Definições do negócio"),
  teamOwnerHint: t(
    "You own this business and can do everything.",
    "Wewe ndiye mmiliki wa biashara hii na unaweza kufanya kila kitu.",
    "Vous êtes le propriétaire de cette entreprise et pouvez tout faire.",
    "É o dono deste negócio e pode fazer tudo.",
  ),
  expensesHint: t(
    "Record what the business spends: rent, transport, supplies, wages.",
    "Rekodi matumizi ya biashara: kodi ya nyumba, usafiri, vifaa, mishahara.",
    "Notez les dépenses de l'entreprise : loyer, transport, fournitures, salaires.",
    "Registe o que o negócio gasta: renda, transporte, materiais, salários.",
  ),
  expSupplies: t("Supplies", "Vifaa", "Fournitures", "Materiais"),
};

const starterHintFresh = t(
  "Tick what you sell and type your prices. You can change them any day.",
  "Weka alama kwenye unachouza na uandike bei zako. Unaweza kuzibadilisha siku yoyote.",
  "Cochez ce que vous vendez et saisissez vos prix. Vous pouvez les changer chaque jour.",
  "Marque o que vende e escreva os seus preços. Pode alterá-los em qualquer dia.",
);

const dental: OverrideMap = {
  addCustomer: t("Add patient", "Ongeza mgonjwa", "Ajouter un patient", "Adicionar paciente"),
  customer: t("Patient", "Mgonjwa", "Patient", "Paciente"),
  chooseCustomer: t("Choose a patient", "Chagua mgonjwa", "Choisir un patient", "Escolher um paciente"),
  editCustomer: t("Edit patient", "Badilisha mgonjwa", "Modifier le patient", "Editar paciente"),
  navCustomers: t("Patients", "Wagonjwa", "Patients", "Pacientes"),
  noCustomers: t("No patients yet", "Bado hakuna wagonjwa", "Aucun patient pour l'instant", "Ainda não há pacientes"),
  noCustomersHint: t(
    "Add your first patient to start keeping records.",
    "Ongeza mgonjwa wako wa kwanza ili uanze kuweka rekodi.",
    "Ajoutez votre premier patient pour commencer vos dossiers.",
    "Adicione o seu primeiro paciente para começar a registar.",
  ),
  noResults: t("No patient matches your search", "Hakuna mgonjwa anayelingana na utafutaji wako", "Aucun patient ne correspond à votre recherche", "Nenhum paciente corresponde à pesquisa"),
  walkIn: t("Walk-in patient", "Mgonjwa bila miadi", "Patient sans rendez-vous", "Paciente sem marcação"),
  bookAdd: t("Add an appointment", "Ongeza miadi", "Ajouter un rendez-vous", "Adicionar uma consulta"),
  bookAgain: t("Mark as booked again", "Weka kama miadi tena", "Remettre en rendez-vous", "Marcar de novo como agendada"),
  bookCancel: t("Cancel appointment", "Ghairi miadi", "Annuler le rendez-vous", "Cancelar consulta"),
  bookChooseCustomer: t("Choose a saved patient", "Chagua mgonjwa aliyehifadhiwa", "Choisir un patient enregistré", "Escolher um paciente guardado"),
  bookClash: t(
    "{staff} already has {customer} at {time}. Save again to book anyway.",
    "{staff} tayari ana miadi na {customer} saa {time}. Hifadhi tena ili uweke miadi hata hivyo.",
    "{staff} a déjà {customer} à {time}. Enregistrez encore pour confirmer quand même.",
    "{staff} já tem {customer} às {time}. Guarde de novo para marcar mesmo assim.",
  ),
  bookDelete: t("Delete appointment", "Futa miadi", "Supprimer le rendez-vous", "Apagar consulta"),
  bookDeleteBody: t(
    "The appointment is removed from the list.",
    "Miadi itaondolewa kwenye orodha.",
    "Le rendez-vous est retiré de la liste.",
    "A consulta é retirada da lista.",
  ),
  bookEdit: t("Edit appointment", "Badilisha miadi", "Modifier le rendez-vous", "Editar consulta"),
  bookEmpty: t("No appointments on this day", "Hakuna miadi siku hii", "Aucun rendez-vous ce jour-là", "Sem consultas neste dia"),
  bookEmptyHint: t(
    "Add an appointment when a patient says when they will come.",
    "Ongeza miadi mgonjwa anaposema atakuja lini.",
    "Ajoutez un rendez-vous quand un patient dit quand il viendra.",
    "Adicione uma consulta quando um paciente disser quando vem.",
  ),
  bookName: t("Patient name", "Jina la mgonjwa", "Nom du patient", "Nome do paciente"),
  bookNoPhone: t(
    "No phone number on this appointment, so no reminder can be sent. Tap {edit} to add one.",
    "Hakuna namba ya simu kwenye miadi hii, kwa hivyo ukumbusho hauwezi kutumwa. Gusa {edit} kuiongeza.",
    "Pas de numéro sur ce rendez-vous, aucun rappel ne peut être envoyé. Touchez {edit} pour en ajouter un.",
    "Esta consulta não tem número de telefone, por isso não é possível enviar lembrete. Toque em {edit} para adicionar.",
  ),
  bookRemind: t(
    "Remind the patient on WhatsApp",
    "Mkumbushe mgonjwa kwa WhatsApp",
    "Rappeler le patient sur WhatsApp",
    "Lembrar o paciente no WhatsApp",
  ),
  bookReminderText: t(
    "Hello {name}, this is a reminder of your appointment at {business} on {day} at {time}: {service}. See you then.",
    "Habari {name}, tunakukumbusha miadi yako katika {business} tarehe {day} saa {time}: {service}. Karibu.",
    "Bonjour {name}, nous vous rappelons votre rendez-vous chez {business} le {day} à {time} : {service}. À bientôt.",
    "Olá {name}, lembramos a sua consulta em {business} no dia {day} às {time}: {service}. Até breve.",
  ),
  bookService: t("Treatment", "Matibabu", "Soin", "Tratamento"),
  bookStartSale: t("They came: bill the treatment", "Amefika: toa bili ya matibabu", "Le patient est venu : facturer le soin", "O paciente veio: faturar o tratamento"),
  menuBookings: t("Appointments", "Miadi", "Rendez-vous", "Consultas"),
  moduleBookings: t("Appointments", "Miadi", "Rendez-vous", "Consultas"),
  moduleBookingsHint: t(
    "A diary of patient appointments, with reminders.",
    "Shajara ya miadi ya wagonjwa, pamoja na ukumbusho.",
    "Un agenda des rendez-vous des patients, avec rappels.",
    "Uma agenda das consultas dos pacientes, com lembretes.",
  ),
  todayBookings: t("{count} appointments today", "Miadi {count} leo", "{count} rendez-vous aujourd'hui", "{count} consultas hoje"),
  todayBookings_one: t("1 appointment today", "Miadi 1 leo", "1 rendez-vous aujourd'hui", "1 consulta hoje"),
  todayBookingsNext: t(
    "{count} appointments today, next at {time}",
    "Miadi {count} leo, unaofuata saa {time}",
    "{count} rendez-vous aujourd'hui, le prochain à {time}",
    "{count} consultas hoje, a próxima às {time}",
  ),
  todayBookingsNext_one: t(
    "1 appointment today, at {time}",
    "Miadi 1 leo, saa {time}",
    "1 rendez-vous aujourd'hui, à {time}",
    "1 consulta hoje, às {time}",
  ),
  industryAlways: t(
    "Sales, receipts, patients and what they owe",
    "Mauzo, risiti, wagonjwa na madeni yao",
    "Ventes, reçus, patients et ce qu'ils doivent",
    "Vendas, recibos, pacientes e o que devem",
  ),
  industryDetails: t("Patient details: {fields}", "Taarifa za mgonjwa: {fields}", "Fiche patient : {fields}", "Dados do paciente: {fields}"),
  saleNotesHint: notes("upper left molar, next visit in 2 weeks", "jino la juu kushoto, ziara inayofuata baada ya wiki 2"),
  soldByHint: t("treatment, visit, tooth…", "matibabu, ziara, jino…", "soin, séance, dent…", "tratamento, consulta, dente…"),
  trackStockHint: t(
    "Turn this on for materials and products you keep in stock; leave it off for treatments.",
    "Washa hii kwa vifaa na bidhaa unazoweka stoo; iache imezimwa kwa matibabu.",
    "Activez-le pour les fournitures et produits en stock ; laissez-le désactivé pour les soins.",
    "Ative para materiais e produtos em stock; deixe desligado para tratamentos.",
  ),
};

export const industryTables: {
  wording: Record<"goods" | "services" | "menu", OverrideMap>;
  notShop: OverrideMap;
  kinds: Record<string, OverrideMap>;
} = {
  wording: { goods: {}, services, menu },
  notShop,
  kinds: {
    wholesale: {
      soldByHint: t("pc, carton, bale, sack…", "pc, katoni, bale, gunia…", "pce, carton, balle, sac…", "un, caixa, fardo, saco…"),
    },
    salon: {
      saleNotesHint: notes("braids by Achieng, colour 4", "kusuka na Achieng, rangi namba 4"),
      soldByHint: t("service, session, tube…", "huduma, kikao, tyubu…", "service, séance, tube…", "serviço, sessão, tubo…"),
    },
    clothes: {
      saleNotesHint: notes("size 42, black, exchange within 7 days", "saizi 42, nyeusi, kubadilisha ndani ya siku 7"),
      soldByHint: t("pc, pair, bale…", "pc, jozi, bale…", "pce, paire, balle…", "un, par, fardo…"),
      starterHint: t(
        "Tick what you sell and type your prices. Sizes and colours can be added to each product later.",
        "Weka alama kwenye unachouza na uandike bei zako. Saizi na rangi zinaweza kuongezwa kwa kila bidhaa baadaye.",
        "Cochez ce que vous vendez et saisissez vos prix. Tailles et couleurs peuvent être ajoutées à chaque produit plus tard.",
        "Marque o que vende e escreva os seus preços. Tamanhos e cores podem ser adicionados a cada produto depois.",
      ),
    },
    electronics: {
      saleNotesHint: notes("IMEI 356938035643809, 6 months warranty", "IMEI 356938035643809, dhamana ya miezi 6"),
      soldByHint: t("pc, set, box…", "pc, seti, boksi…", "pce, lot, boîte…", "un, conjunto, caixa…"),
      starterHint: t(
        "Tick what you sell and type your prices. Models and serial numbers can be added later.",
        "Weka alama kwenye unachouza na uandike bei zako. Modeli na namba za serial zinaweza kuongezwa baadaye.",
        "Cochez ce que vous vendez et saisissez vos prix. Modèles et numéros de série peuvent être ajoutés plus tard.",
        "Marque o que vende e escreva os seus preços. Modelos e números de série podem ser adicionados depois.",
      ),
    },
    hardware: {
      saleNotesHint: notes("deliver to the site on Monday", "peleka kwenye eneo la ujenzi Jumatatu"),
      soldByHint: t("pc, bag, metre, litre…", "pc, mfuko, mita, lita…", "pce, sac, mètre, litre…", "un, saco, metro, litro…"),
      starterHint: t(
        "Tick what you sell and type your prices. Items sold by the bag, metre or litre can get more units later.",
        "Weka alama kwenye unachouza na uandike bei zako. Vitu vinavyouzwa kwa mfuko, mita au lita vinaweza kupewa vipimo zaidi baadaye.",
        "Cochez ce que vous vendez et saisissez vos prix. Les articles vendus au sac, au mètre ou au litre peuvent recevoir d'autres unités plus tard.",
        "Marque o que vende e escreva os seus preços. Artigos vendidos ao saco, ao metro ou ao litro podem ter mais unidades depois.",
      ),
    },
    chemist: {
      soldByHint: t("tablet, strip, bottle, kg…", "tembe, pakiti, chupa, kg…", "comprimé, plaquette, flacon, kg…", "comprimido, carteira, frasco, kg…"),
      starterHint: t(
        "Tick what you sell and type your prices. Expiry dates are kept when you receive stock.",
        "Weka alama kwenye unachouza na uandike bei zako. Tarehe za kuisha muda huhifadhiwa unapopokea bidhaa.",
        "Cochez ce que vous vendez et saisissez vos prix. Les dates de péremption sont notées à la réception du stock.",
        "Marque o que vende e escreva os seus preços. As datas de validade ficam registadas quando recebe stock.",
      ),
    },
    dental,
    food: {
      saleNotesHint: notes("table 4, no onions", "meza namba 4, bila vitunguu"),
    },
    bar: {
      navStock: t("Drinks", "Vinywaji", "Boissons", "Bebidas"),
      saleNotesHint: notes("table 6, cold", "meza namba 6, baridi"),
      soldByHint: t("bottle, glass, tot, crate…", "chupa, glasi, toti, kreti…", "bouteille, verre, dose, casier…", "garrafa, copo, dose, grade…"),
      starterButton: t("Add common drinks quickly", "Ongeza vinywaji vya kawaida haraka", "Ajouter vite les boissons courantes", "Adicionar rapidamente bebidas comuns"),
      starterHint: t(
        "Tick the drinks you sell and type your prices. Tots and glasses can be added as units later.",
        "Weka alama kwenye vinywaji unavyouza na uandike bei zako. Toti na glasi zinaweza kuongezwa kama vipimo baadaye.",
        "Cochez les boissons que vous vendez et saisissez vos prix. Doses et verres peuvent être ajoutés comme unités plus tard.",
        "Marque as bebidas que vende e escreva os seus preços. Doses e copos podem ser adicionados como unidades depois.",
      ),
      starterTitle: t("Common drinks", "Vinywaji vya kawaida", "Boissons courantes", "Bebidas comuns"),
      trackStockHint: t(
        "Turn this on for drinks you buy and resell; leave it off for cocktails and food you make.",
        "Washa hii kwa vinywaji unavyonunua na kuuza tena; iache imezimwa kwa kokteli na chakula unachotengeneza.",
        "Activez-le pour les boissons achetées et revendues ; laissez-le désactivé pour les cocktails et plats préparés.",
        "Ative para bebidas que compra e revende; deixe desligado para cocktails e comida que prepara.",
      ),
    },
    water: {
      soldByHint: t("refill, 20 litres, bottle…", "kujaza, lita 20, chupa…", "recharge, 20 litres, bouteille…", "recarga, 20 litros, garrafa…"),
      starterHint: starterHintFresh,
      trackStockHint: t(
        "Turn this on for bottles, caps and dispensers you sell; leave it off for refills.",
        "Washa hii kwa chupa, vifuniko na dispensa unazouza; iache imezimwa kwa kujaza maji.",
        "Activez-le pour les bouteilles, bouchons et fontaines vendus ; laissez-le désactivé pour les recharges.",
        "Ative para garrafões, tampas e dispensadores que vende; deixe desligado para recargas.",
      ),
    },
    market: {
      soldByHint: t("kg, bunch, heap, piece…", "kg, fungu, kipande, kilo…", "kg, botte, tas, pièce…", "kg, molho, monte, unidade…"),
      starterHint: starterHintFresh,
      trackStockHint: t(
        "Leave it off if you buy fresh every day; turn it on to count what is left.",
        "Iache imezimwa kama unanunua bidhaa mpya kila siku; iwashe ili kuhesabu kilichobaki.",
        "Laissez-le désactivé si vous achetez frais chaque jour ; activez-le pour compter ce qui reste.",
        "Deixe desligado se compra fresco todos os dias; ative para contar o que sobra.",
      ),
    },
    delivery: {
      saleNotesHint: notes("pick up at the gate, call on arrival", "chukua getini, piga simu ukifika"),
      soldByHint: t("trip, parcel, km…", "safari, kifurushi, km…", "course, colis, km…", "viagem, encomenda, km…"),
    },
    manufacturer: {
      saleNotesHint: notes("batch 12, deliver on Friday", "kundi namba 12, peleka Ijumaa"),
      soldByHint: t("pc, carton, kg, litre…", "pc, katoni, kg, lita…", "pce, carton, kg, litre…", "un, caixa, kg, litro…"),
    },
    services: {
      saleNotesHint: notes("event on Saturday at 2 pm", "sherehe Jumamosi saa nane mchana"),
      soldByHint: t("job, hour, day…", "kazi, saa, siku…", "travail, heure, jour…", "trabalho, hora, dia…"),
    },
    repairs: {
      addProduct: t("Add service or part", "Ongeza huduma au kipuri", "Ajouter un service ou une pièce", "Adicionar serviço ou peça"),
      navStock: t("Services", "Huduma", "Services", "Serviços"),
      productName: t("Service or part name", "Jina la huduma au kipuri", "Nom du service ou de la pièce", "Nome do serviço ou peça"),
      saleNotesHint: notes("collect on Friday, deposit paid", "chukua Ijumaa, malipo ya awali yamelipwa"),
      soldByHint: t("job, garment, hour…", "kazi, nguo, saa…", "travail, vêtement, heure…", "trabalho, peça, hora…"),
      trackStockHint: t(
        "Turn this on for spare parts and materials you sell; leave it off for labour.",
        "Washa hii kwa vipuri na vifaa unavyouza; iache imezimwa kwa ufundi.",
        "Activez-le pour les pièces et fournitures vendues ; laissez-le désactivé pour la main-d'œuvre.",
        "Ative para peças e materiais que vende; deixe desligado para a mão de obra.",
      ),
    },
  },
};
