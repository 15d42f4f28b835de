import type { HelpChunk } from "../types";
import { article, b, problem, step } from "../write";

// The M-Pesa till, shared SMS and pasted SMS guides wait for the M-Pesa link, so they have no text here.
const chunk: HelpChunk = {
  articles: {
    "cash-up": article({
      summary: b("At the end of the day, count the cash and M-Pesa and see at once whether they match the sales.", "Mwisho wa siku, hesabu pesa taslimu na M-Pesa na uone mara moja kama zinalingana na mauzo."),
      steps: [
        step(b("Open {{t:navMore}}, then {{t:menuCashUp}}", "Fungua {{t:navMore}}, kisha {{t:menuCashUp}}")),
        step(b("Type the {{t:cashUpFloat}}", "Andika {{t:cashUpFloat}}"), { body: b("The money that was in the drawer in the morning.", "Pesa iliyokuwa kwenye droo asubuhi.") }),
        step(b("Type {{t:cashUpCountedCash}} and {{t:cashUpCountedMpesa}}", "Andika {{t:cashUpCountedCash}} na {{t:cashUpCountedMpesa}}")),
        step(b("Press {{t:cashUpClose}}", "Bonyeza {{t:cashUpClose}}"), { tip: b("A difference? Press {{t:cashUpRecount}} before saving.", "Kuna tofauti? Bonyeza {{t:cashUpRecount}} kabla ya kuhifadhi.") }),
      ],
      next: [b("The count is kept under {{t:cashUpLast14}}; a difference is written in the activity log.", "Hesabu inabaki chini ya {{t:cashUpLast14}}; tofauti inaandikwa kwenye kumbukumbu ya shughuli.")],
      problems: [problem(b("The cash is short.", "Pesa taslimu imepungua."), b("Check for expenses paid from the drawer and record them, then count again.", "Angalia matumizi yaliyolipwa kutoka droo na uyarekodi, kisha uhesabu tena."))],
      keywords: b("cash up close day count drawer float balance evening clôture caisse compter fin journée fecho caixa contar fim dia", "hesabu pesa funga siku droo jioni salio"),
    }),
    expenses: article({
      summary: b("Write down money spent on rent, transport or wages so your profit is true.", "Andika pesa zilizotumika kwa kodi, usafiri au mishahara ili faida yako iwe ya kweli."),
      steps: [
        step(b("Open {{t:navMore}}, then {{t:menuExpenses}}", "Fungua {{t:navMore}}, kisha {{t:menuExpenses}}")),
        step(b("Press {{t:expenseAdd}}", "Bonyeza {{t:expenseAdd}}"), { body: b("Type the amount and choose a {{t:expenseCategory}}, such as {{t:expRent}} or {{t:expTransport}}.", "Andika kiasi na uchague {{t:expenseCategory}}, kama {{t:expRent}} au {{t:expTransport}}.") }),
        step(b("Press {{t:save}}", "Bonyeza {{t:save}}"), { see: "photo-invoice-receipt" }),
      ],
      keywords: b("expense spend cost rent transport wages bill dépenses frais loyer transport salaires despesas gastos renda transporte salários", "matumizi gharama kodi usafiri mshahara bili"),
    }),
    reports: article({
      summary: b("See sales, profit, what was spent and what sold best, for today, a week or a month.", "Ona mauzo, faida, matumizi na kilichouzwa zaidi, kwa leo, wiki au mwezi."),
      steps: [
        step(b("Open {{t:navMore}}, then {{t:menuAllReports}}", "Fungua {{t:navMore}}, kisha {{t:menuAllReports}}")),
        step(b("Choose the period", "Chagua kipindi"), { body: b("{{t:periodToday}}, {{t:period7Days}}, {{t:periodThisMonth}} or {{t:periodLastMonth}}.", "{{t:periodToday}}, {{t:period7Days}}, {{t:periodThisMonth}} au {{t:periodLastMonth}}.") }),
        step(b("Read {{t:profitTitle}}", "Soma {{t:profitTitle}}"), { tip: b("Profit is right only when products have a {{t:costPrice}}.", "Faida ni sahihi tu bidhaa zikiwa na {{t:costPrice}}.") }),
      ],
      keywords: b("report profit loss sales summary month best selling rapports bénéfice ventes mois relatórios lucro vendas mês", "ripoti faida hasara mauzo muhtasari mwezi"),
    }),
    "lender-record": article({
      summary: b("Show a bank or lender a tidy record of your sales and payments, month by month.", "Onyesha benki au mkopeshaji rekodi safi ya mauzo na malipo yako, mwezi kwa mwezi."),
      steps: [
        step(b("Open {{t:navMore}}, then {{t:menuBusinessRecord}}", "Fungua {{t:navMore}}, kisha {{t:menuBusinessRecord}}")),
        step(b("Check the months", "Kagua miezi"), { body: b("It shows {{t:recordSales}}, {{t:recordReceived}}, {{t:recordExpenses}} and {{t:recordAverage}}.", "Inaonyesha {{t:recordSales}}, {{t:recordReceived}}, {{t:recordExpenses}} na {{t:recordAverage}}.") }),
        step(b("Share it or print it", "Ishiriki au uichapishe")),
      ],
      keywords: b("loan lender bank record credit history business prêt banque prêteur dossier empréstimo banco credor registo", "mkopo benki mkopeshaji rekodi historia biashara"),
    }),
    "accounting-export": article({
      summary: b("Save your sales, payments and expenses as an Excel or CSV file for your accountant.", "Hifadhi mauzo, malipo na matumizi yako kama faili la Excel au CSV kwa mhasibu wako."),
      steps: [
        step(b("Open {{t:navMore}}, then {{t:menuExport}}", "Fungua {{t:navMore}}, kisha {{t:menuExport}}")),
        step(b("Choose the period and {{t:otExInclude}}", "Chagua kipindi na {{t:otExInclude}}")),
        step(b("Press {{t:otExSaveExcel}} or {{t:otExSaveCsv}}", "Bonyeza {{t:otExSaveExcel}} au {{t:otExSaveCsv}}"), { body: b("Or press {{t:otExShare}} to send it.", "Au bonyeza {{t:otExShare}} kulituma.") }),
      ],
      keywords: b("export excel csv accountant file download books export comptable excel csv fichier comptable exportar contabilista excel csv ficheiro", "hamisha excel csv mhasibu faili pakua hesabu"),
    }),
  },
};
export default chunk;
