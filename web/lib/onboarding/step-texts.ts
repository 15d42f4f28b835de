// What each first step is called and the one line under it, in the four languages. A kind may
// word a step its own way; the items step follows the stock wording (goods, services, menu).
import type { Language } from "../i18n/languages";
import type { IndustryId, Wording } from "../industries/presets";
import type { StepId } from "./steps";

export type Texts = Record<Language, string>;
export interface StepText {
  title: Texts;
  hint: Texts;
}

const t = (en: string, sw: string, fr: string, pt: string): Texts => ({ en, sw, fr, pt });
const s = (title: Texts, hint: Texts): StepText => ({ title, hint });

const general: Record<Exclude<StepId, "items">, StepText> = {
  details: s(
    t("Add your business phone", "Weka namba ya simu ya biashara", "Ajoutez le téléphone de votre commerce", "Adicione o telefone do seu negócio"),
    t("It goes on your receipts so customers can call you.", "Inaonekana kwenye risiti ili wateja wakupigie.", "Il figure sur vos reçus pour que les clients vous appellent.", "Aparece nos recibos para os clientes lhe ligarem."),
  ),
  opening_stock: s(
    t("Count what is on your shelves", "Hesabu kilichopo kwenye rafu", "Comptez ce qu'il y a sur vos étagères", "Conte o que tem nas prateleiras"),
    t("Enter how many you have now, so the app knows when you run low.", "Weka idadi uliyonayo sasa, ili programu ijue bidhaa zikikaribia kuisha.", "Saisissez combien vous en avez, pour être prévenu avant la rupture.", "Indique quantos tem agora, para saber quando está a acabar."),
  ),
  variant: s(
    t("Add an item with sizes and colours", "Ongeza bidhaa yenye saizi na rangi", "Ajoutez un article avec tailles et couleurs", "Adicione um artigo com tamanhos e cores"),
    t("One item, each size and colour with its own stock.", "Bidhaa moja, kila saizi na rangi na idadi yake.", "Un article, chaque taille et couleur avec son stock.", "Um artigo, cada tamanho e cor com o seu stock."),
  ),
  serial: s(
    t("Add a phone with its serial number", "Ongeza simu pamoja na namba yake ya utambulisho", "Ajoutez un téléphone avec son numéro de série", "Adicione um telemóvel com o número de série"),
    t("Turn on serial numbers so every unit you sell is recorded.", "Washa namba za utambulisho ili kila kipande unachouza kirekodiwe.", "Activez les numéros de série pour suivre chaque unité vendue.", "Ative os números de série para registar cada unidade vendida."),
  ),
  supplier: s(
    t("Record stock you bought", "Rekodi mzigo ulioununua", "Enregistrez le stock acheté", "Registe o stock que comprou"),
    t("Who you bought from, what it cost and what you still owe.", "Ulinunua kwa nani, bei gani na deni unalodaiwa.", "Chez qui, à quel prix et ce que vous devez encore.", "De quem comprou, quanto custou e quanto ainda deve."),
  ),
  recipe: s(
    t("Write how one batch is made", "Andika jinsi kundi moja linavyotengenezwa", "Décrivez la fabrication d'un lot", "Escreva como se faz um lote"),
    t("List the materials of one batch on the product's page.", "Orodhesha malighafi za kundi moja kwenye ukurasa wa bidhaa.", "Indiquez les matières d'un lot sur la fiche du produit.", "Indique os materiais de um lote na página do produto."),
  ),
  production: s(
    t("Record your first production", "Rekodi uzalishaji wako wa kwanza", "Enregistrez votre première production", "Registe a sua primeira produção"),
    t("Materials go down and finished goods go up by themselves.", "Malighafi hupungua na bidhaa zilizokamilika huongezeka zenyewe.", "Les matières baissent et les produits finis montent tout seuls.", "Os materiais descem e os produtos acabados sobem sozinhos."),
  ),
  staff: s(
    t("Add your staff and their commission", "Ongeza wafanyakazi na kamisheni zao", "Ajoutez votre personnel et sa commission", "Adicione a equipa e a comissão de cada um"),
    t("Then each sale shows who served the customer.", "Kisha kila mauzo yanaonyesha nani alimhudumia mteja.", "Chaque vente montre alors qui a servi le client.", "Cada venda mostra então quem atendeu o cliente."),
  ),
  customer: s(
    t("Add a customer", "Ongeza mteja", "Ajoutez un client", "Adicione um cliente"),
    t("A name and a phone number are enough.", "Jina na namba ya simu vinatosha.", "Un nom et un numéro suffisent.", "Um nome e um telefone chegam."),
  ),
  booking: s(
    t("Add your first booking", "Weka miadi yako ya kwanza", "Ajoutez votre premier rendez-vous", "Marque a sua primeira marcação"),
    t("Who is coming, when, and for what.", "Nani anakuja, lini, na kwa ajili ya nini.", "Qui vient, quand, et pour quoi.", "Quem vem, quando e para quê."),
  ),
  quote: s(
    t("Send a quote", "Tuma nukuu ya bei", "Envoyez un devis", "Envie um orçamento"),
    t("Give a price before the customer buys, and turn it into a sale later.", "Mpe mteja bei kabla hajanunua, kisha igeuze kuwa mauzo.", "Donnez un prix avant l'achat, puis transformez-le en vente.", "Dê um preço antes da compra e transforme-o depois em venda."),
  ),
  sale: s(
    t("Make your first sale", "Fanya mauzo yako ya kwanza", "Faites votre première vente", "Faça a sua primeira venda"),
    t("Pick what you sold, take the money and send the receipt.", "Chagua ulichouza, pokea pesa na tuma risiti.", "Choisissez ce que vous vendez, encaissez et envoyez le reçu.", "Escolha o que vendeu, receba e envie o recibo."),
  ),
  credit: s(
    t("Record a sale on credit", "Rekodi mauzo ya deni", "Enregistrez une vente à crédit", "Registe uma venda a crédito"),
    t("Choose the customer and leave part unpaid; the app remembers the deni.", "Chagua mteja na acha sehemu bila kulipwa; programu inakumbuka deni.", "Choisissez le client et laissez un reste à payer ; l'appli s'en souvient.", "Escolha o cliente e deixe uma parte por pagar; a app lembra a dívida."),
  ),
  delivery: s(
    t("Send your first delivery", "Tuma mzigo wako wa kwanza", "Envoyez votre première livraison", "Faça a sua primeira entrega"),
    t("Where it goes, who takes it, and whether it arrived.", "Unapelekwa wapi, nani anaupeleka, na kama umefika.", "Où elle va, qui la porte et si elle est arrivée.", "Para onde vai, quem leva e se chegou."),
  ),
  backup: s(
    t("Back up your records", "Hifadhi kumbukumbu zako", "Sauvegardez vos données", "Faça cópia dos seus registos"),
    t("Create an account so nothing is lost if the phone is.", "Fungua akaunti ili usipoteze chochote simu ikipotea.", "Créez un compte pour ne rien perdre si le téléphone disparaît.", "Crie uma conta para não perder nada se perder o telemóvel."),
  ),
  team: s(
    t("Add your helpers and employees", "Ongeza wasaidizi na wafanyakazi", "Ajoutez vos aides et employés", "Adicione os seus ajudantes e funcionários"),
    t("They sell on their own phones; you keep prices and totals.", "Wanauza kwa simu zao; wewe unabaki na bei na jumla.", "Ils vendent sur leur téléphone ; vous gardez prix et totaux.", "Vendem nos seus telemóveis; os preços e totais ficam consigo."),
  ),
};

const itemsByWording: Record<Wording, StepText> = {
  goods: s(
    t("Add what you sell", "Ongeza unachouza", "Ajoutez ce que vous vendez", "Adicione o que vende"),
    t("Tick common items from a ready list and type your prices.", "Chagua bidhaa za kawaida kwenye orodha tayari na weka bei zako.", "Cochez des articles courants dans une liste et saisissez vos prix.", "Marque artigos comuns numa lista pronta e escreva os preços."),
  ),
  services: s(
    t("Add your services and prices", "Ongeza huduma zako na bei", "Ajoutez vos services et leurs prix", "Adicione os seus serviços e preços"),
    t("What you offer and what each one costs.", "Unachotoa na bei ya kila kimoja.", "Ce que vous proposez et le prix de chacun.", "O que oferece e quanto custa cada um."),
  ),
  menu: s(
    t("Add your menu", "Ongeza menyu yako", "Ajoutez votre menu", "Adicione o seu menu"),
    t("Your dishes and drinks with their prices.", "Vyakula na vinywaji vyako pamoja na bei.", "Vos plats et boissons avec leurs prix.", "Os seus pratos e bebidas com os preços."),
  ),
};

const byIndustry: Partial<Record<IndustryId, Partial<Record<StepId, StepText>>>> = {
  chemist: {
    supplier: s(
      t("Record medicine you bought", "Rekodi dawa ulizonunua", "Enregistrez les médicaments achetés", "Registe os medicamentos comprados"),
      t("With each batch and its expiry date.", "Pamoja na kila kundi na tarehe yake ya kuisha.", "Avec chaque lot et sa date de péremption.", "Com cada lote e a data de validade."),
    ),
  },
  water: {
    items: s(
      t("Add your refills and bottles", "Ongeza ujazaji na chupa zako", "Ajoutez vos recharges et bouteilles", "Adicione as recargas e garrafões"),
      t("Each size of refill and bottle with its price.", "Kila saizi ya ujazaji na chupa pamoja na bei.", "Chaque taille de recharge et de bouteille avec son prix.", "Cada tamanho de recarga e garrafão com o preço."),
    ),
  },
  delivery: {
    items: s(
      t("Add your trips and prices", "Ongeza safari zako na bei", "Ajoutez vos courses et leurs prix", "Adicione as viagens e os preços"),
      t("Town, nearby areas, parcels: each with its price.", "Mjini, maeneo ya karibu, vifurushi: kila kimoja na bei yake.", "En ville, aux alentours, colis : chacun avec son prix.", "Cidade, arredores, encomendas: cada um com o preço."),
    ),
  },
  manufacturer: {
    items: s(
      t("Add your products and materials", "Ongeza bidhaa zako na malighafi", "Ajoutez vos produits et matières", "Adicione os produtos e os materiais"),
      t("What you make, and what you make it from.", "Unachotengeneza, na unachotumia kukitengeneza.", "Ce que vous fabriquez, et avec quoi.", "O que fabrica e com o que fabrica."),
    ),
  },
  bar: {
    team: s(
      t("Add your waiters and bar staff", "Ongeza wahudumu na wafanyakazi wa baa", "Ajoutez vos serveurs et barmen", "Adicione os empregados de mesa e do bar"),
      t("Each one sells on their own phone; you see every sale.", "Kila mmoja anauza kwa simu yake; wewe unaona kila mauzo.", "Chacun vend sur son téléphone ; vous voyez chaque vente.", "Cada um vende no seu telemóvel; vê todas as vendas."),
    ),
  },
  dental: {
    team: s(
      t("Add your receptionist and assistants", "Ongeza mpokeaji wageni na wasaidizi", "Ajoutez votre secrétaire et vos assistants", "Adicione a rececionista e os assistentes"),
      t("They book patients and take payments on their phones.", "Wanaweka miadi ya wagonjwa na kupokea malipo kwa simu zao.", "Ils prennent les rendez-vous et encaissent sur leur téléphone.", "Marcam doentes e recebem pagamentos nos telemóveis."),
    ),
    staff: s(
      t("Add your dentists and their share", "Ongeza madaktari wa meno na mgao wao", "Ajoutez vos dentistes et leur part", "Adicione os dentistas e a parte de cada um"),
      t("Each treatment shows who did it.", "Kila matibabu yanaonyesha nani aliyafanya.", "Chaque soin montre qui l'a fait.", "Cada tratamento mostra quem o fez."),
    ),
    customer: s(
      t("Add a patient", "Ongeza mgonjwa", "Ajoutez un patient", "Adicione um doente"),
      t("Name, phone and the details you keep.", "Jina, simu na taarifa unazohifadhi.", "Nom, téléphone et les détails que vous gardez.", "Nome, telefone e os dados que guarda."),
    ),
    booking: s(
      t("Book your first appointment", "Weka miadi yako ya kwanza", "Fixez votre premier rendez-vous", "Marque a sua primeira consulta"),
      t("The patient, the time and the treatment.", "Mgonjwa, saa na matibabu.", "Le patient, l'heure et le soin.", "O doente, a hora e o tratamento."),
    ),
    quote: s(
      t("Give a treatment plan", "Toa mpango wa matibabu", "Proposez un plan de traitement", "Apresente um plano de tratamento"),
      t("The price of the whole treatment before it starts.", "Bei ya matibabu yote kabla hayajaanza.", "Le prix du traitement complet avant de commencer.", "O preço de todo o tratamento antes de começar."),
    ),
  },
  salon: {
    team: s(
      t("Add your stylists' phones", "Ongeza simu za wasusi wako", "Ajoutez les téléphones de vos coiffeurs", "Adicione os telemóveis dos cabeleireiros"),
      t("They record their own clients; you see the totals.", "Wanarekodi wateja wao; wewe unaona jumla.", "Ils notent leurs clients ; vous voyez les totaux.", "Registam os seus clientes; vê os totais."),
    ),
    staff: s(
      t("Add your stylists and their commission", "Ongeza wasusi na kamisheni zao", "Ajoutez vos coiffeurs et leur commission", "Adicione os cabeleireiros e a comissão"),
      t("Each client's service shows who did it and what they earn.", "Kila huduma inaonyesha nani aliifanya na anapata kiasi gani.", "Chaque prestation montre qui l'a faite et ce qu'il gagne.", "Cada serviço mostra quem o fez e quanto ganha."),
    ),
  },
  repairs: {
    booking: s(
      t("Book your first job", "Weka kazi yako ya kwanza", "Planifiez votre premier travail", "Marque o seu primeiro trabalho"),
      t("What to fix or make, for whom, and when it is ready.", "Nini cha kutengeneza au kushona, kwa nani, na lini kitakuwa tayari.", "Quoi réparer ou faire, pour qui, et quand c'est prêt.", "O que arranjar ou fazer, para quem e quando fica pronto."),
    ),
  },
};

export function stepText(step: StepId, industry: IndustryId, wording: Wording): StepText {
  const own = byIndustry[industry]?.[step];
  if (own) return own;
  if (step === "items") return itemsByWording[wording];
  return general[step];
}

/** The text in the interface language, English when that language has none. */
export function inLanguage(texts: Partial<Texts>, language: Language): string {
  return texts[language] || texts.en || "";
}
