import type { HelpChunk } from "../types";
import { article, b, problem, step } from "../write";

const chunk: HelpChunk = {
  articles: {
    "add-a-helper": article({
      summary: b("Let a helper sell on their own phone; every sale lands in your shop's records.", "Mruhusu msaidizi auze kwa simu yake; kila mauzo yanaingia kwenye rekodi za duka lako."),
      before: [b("You need an account, so that the helper's phone can join yours.", "Unahitaji akaunti, ili simu ya msaidizi iunganishwe na yako.")],
      steps: [
        step(b("Open {{t:navMore}}, then {{t:menuHelpers}}", "Fungua {{t:navMore}}, kisha {{t:menuHelpers}}")),
        step(b("Press {{t:inviteHelper}}", "Bonyeza {{t:inviteHelper}}"), { body: b("Send the code with {{t:sendWhatsapp}}.", "Tuma namba kwa {{t:sendWhatsapp}}.") }),
        step(b("The helper chooses {{t:whoHelper}} and types the code", "Msaidizi anachagua {{t:whoHelper}} na kuandika namba")),
      ],
      keywords: b("helper staff employee invite join second phone worker ajouter aide employé inviter adicionar ajudante funcionário convidar", "msaidizi mfanyakazi alika jiunga simu ya pili"),
    }),
    "helper-permissions": article({
      summary: b("The owner chooses what each helper may do: sell on credit, change prices, record expenses or edit products.", "Mwenye duka anachagua msaidizi anaruhusiwa nini: kuuza kwa mkopo, kubadilisha bei, kurekodi matumizi au kuhariri bidhaa."),
      steps: [
        step(b("Open {{t:navMore}}, then {{t:menuHelpers}}", "Fungua {{t:navMore}}, kisha {{t:menuHelpers}}")),
        step(b("Press the helper's name", "Bonyeza jina la msaidizi"), { body: b("Under {{t:helperCanTitle}} switch on {{t:rightCredit}}, {{t:rightPrices}}, {{t:rightExpenses}} or {{t:rightProducts}}.", "Chini ya {{t:helperCanTitle}} washa {{t:rightCredit}}, {{t:rightPrices}}, {{t:rightExpenses}} au {{t:rightProducts}}.") }),
      ],
      next: [b("A helper sees {{t:helperYouCan}} on the same page.", "Msaidizi anaona {{t:helperYouCan}} kwenye ukurasa huo huo.")],
      keywords: b("permission rights allow helper may cannot droits permissions aide autoriser direitos permissões ajudante autorizar", "ruhusa haki ruhusu msaidizi"),
    }),
    "staff-performance": article({
      summary: b("Compare each person's sales, average sale, returns and discounts over a period.", "Linganisha mauzo ya kila mtu, wastani wa mauzo, bidhaa zilizorudishwa na punguzo kwa kipindi."),
      steps: [
        step(b("Open {{t:navMore}}, then {{t:menuPerformance}}", "Fungua {{t:navMore}}, kisha {{t:menuPerformance}}")),
        step(b("Choose the period", "Chagua kipindi"), { body: b("Read {{t:otPerfTotal}}, {{t:otPerfAverage}} and {{t:otPerfDiscounts}}.", "Soma {{t:otPerfTotal}}, {{t:otPerfAverage}} na {{t:otPerfDiscounts}}.") }),
      ],
      keywords: b("performance staff compare best seller who sold performance personnel comparer ventes desempenho pessoal comparar vendas", "utendaji mfanyakazi linganisha nani aliuza"),
    }),
    "activity-log": article({
      summary: b("See who cancelled a sale, changed a price or deleted a record, and when.", "Ona nani alifuta mauzo, alibadilisha bei au alifuta rekodi, na lini."),
      steps: [
        step(b("Open {{t:navMore}}, then {{t:menuActivity}}", "Fungua {{t:navMore}}, kisha {{t:menuActivity}}")),
        step(b("Filter by {{t:otActPerson}} or {{t:otActKind}}", "Chuja kwa {{t:otActPerson}} au {{t:otActKind}}"), { body: b("Open an entry to see {{t:otActBefore}} and {{t:otActAfter}}.", "Fungua kumbukumbu kuona {{t:otActBefore}} na {{t:otActAfter}}.") }),
      ],
      keywords: b("activity log audit history who changed deleted cancelled journal activité historique qui modifié supprimé registo atividade histórico quem alterou apagou", "kumbukumbu shughuli historia nani alibadilisha alifuta"),
    }),
    "app-lock-pin": article({
      summary: b("Lock the app with a 4-digit PIN so nobody else can open your records.", "Funga programu kwa PIN ya tarakimu 4 ili mtu mwingine asifungue rekodi zako."),
      steps: [
        step(b("Open {{t:navMore}}, then {{t:menuAppLock}}", "Fungua {{t:navMore}}, kisha {{t:menuAppLock}}")),
        step(b("{{t:choosePin}}", "{{t:choosePin}}"), { body: b("Then {{t:repeatPin}}.", "Kisha {{t:repeatPin}}.") }),
        step(b("Press {{t:turnOnLock}}", "Bonyeza {{t:turnOnLock}}"), { warning: b("Choose a PIN you will remember; do not use 1234.", "Chagua PIN utakayokumbuka; usitumie 1234.") }),
      ],
      keywords: b("pin lock password secure protect code verrouiller code pin sécurité bloquear código pin segurança", "pin funga nenosiri linda usalama"),
    }),
    "account-and-second-phone": article({
      summary: b("With an account, your records are backed up and the same shop opens on a second phone or computer.", "Ukiwa na akaunti, rekodi zako zinahifadhiwa na duka hilo hilo linafunguka kwenye simu ya pili au kompyuta."),
      steps: [
        step(b("Open {{t:navMore}}, then {{t:menuAccount}}", "Fungua {{t:navMore}}, kisha {{t:menuAccount}}"), { body: b("{{t:createAccount}} if you have none.", "{{t:createAccount}} kama huna.") }),
        step(b("On the other phone choose {{t:haveAccount}}", "Kwenye simu nyingine chagua {{t:haveAccount}}"), { body: b("{{t:signIn}} with the same email and password.", "{{t:signIn}} kwa barua pepe na nenosiri hilo hilo.") }),
      ],
      problems: [problem(b("I forgot the password.", "Nimesahau nenosiri."), b("Press {{t:forgotPassword}} and follow the email.", "Bonyeza {{t:forgotPassword}} na ufuate barua pepe."))],
      keywords: b("account sign in login email password second phone computer compte connexion mot passe deuxième téléphone ordinateur conta entrar senha segundo telemóvel computador", "akaunti ingia barua pepe nenosiri simu ya pili kompyuta"),
    }),
    reset: article({
      summary: b("Sign out to start again on this phone; with an account your records stay safe on the internet.", "Toka kwenye akaunti kuanza upya kwenye simu hii; ukiwa na akaunti rekodi zako zinabaki salama mtandaoni."),
      steps: [
        step(b("Open {{t:navMore}}, then {{t:menuAccount}}", "Fungua {{t:navMore}}, kisha {{t:menuAccount}}"), { body: b("Check that {{t:syncStatus}} has sent everything.", "Hakikisha {{t:syncStatus}} imetuma kila kitu.") }),
        step(b("Press {{t:signOut}}", "Bonyeza {{t:signOut}}"), { warning: b("Without an account, records that were never backed up are lost.", "Bila akaunti, rekodi ambazo hazikuhifadhiwa mtandaoni zinapotea.") }),
      ],
      keywords: b("reset start again sign out logout clear recommencer déconnecter effacer recomeçar sair apagar", "anza upya toka futa"),
    }),
  },
};
export default chunk;
