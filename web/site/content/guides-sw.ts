// Miongozo ya Kiswahili; kila mmoja una mwenzake wa Kiingereza.
import { guideFrom, type Guide } from "./types";

const UPDATED = "2026-11-30";

export const swahiliGuides: Guide[] = [
  guideFrom("ankara-ya-etims-kwa-222", {
    alternate: "/guides/etims-invoice-ussd",
    seoTitle: "Ankara ya eTIMS kwa *222#: hatua kwa hatua | Tellimoro",
    keyword: "ankara ya etims",
    intro: "Huhitaji simu janja wala bando kutoa ankara ya eTIMS. Huduma ya KRA ya USSD kwa *222# inakuwezesha kutuma ankara kutoka simu yoyote kwa dakika chache. Huu ndio mwongozo wa unachohitaji na jinsi inavyofanya kazi.",
    sections: [
      {
        h2: "Unachohitaji kwanza",
        answer: "PIN yako ya KRA, nambari ya simu iliyosajiliwa na KRA, na maelezo ya mnunuzi na bidhaa.",
        bullets: ["PIN ya KRA na nenosiri au PIN uliyoweka kwa huduma ya USSD", "PIN ya KRA ya mnunuzi kama ni biashara", "Jina, idadi na bei ya kila bidhaa"],
      },
      {
        h2: "Kutoa ankara hatua kwa hatua",
        steps: [
          "Piga *222# kutoka nambari iliyosajiliwa na KRA.",
          "Chagua eTIMS, kisha chaguo la kutoa ankara.",
          "Weka PIN ya mnunuzi, au endelea bila PIN kwa mnunuzi asiye nayo.",
          "Ongeza kila bidhaa na idadi yake na bei, kisha thibitisha jumla.",
          "Tuma: KRA inakujibu kwa SMS yenye nambari ya ankara na kiungo ambacho mnunuzi anaweza kufungua.",
        ],
      },
      {
        h2: "Makosa ya kuepuka",
        bullets: ["Kuandika bei bila VAT wakati bei zako zina VAT ndani", "Kuacha muda wa kipindi uishe ukitafuta bei: andika mauzo kwanza kabla ya kupiga", "Kupoteza SMS: itume kwa mnunuzi mara moja na uweke nambari ya ankara kwenye rekodi zako"],
      },
    ],
    faq: [
      { q: "Je, *222# ni bure?", a: "Huduma ya USSD ya KRA ni bure kwa walipa kodi. Ukiombwa malipo, hakikisha umepiga nambari sahihi." },
      { q: "Naweza kufuta ankara niliyotuma?", a: "Ankara hurekebishwa kwa kutoa credit note, si kwa kuifuta. Tumia huduma hiyohiyo au tovuti ya KRA." },
    ],
    related: ["etims-kwa-maduka-madogo", "daftari-la-biashara-kwenye-simu", "kurekodi-deni-la-wateja"],
    updated: UPDATED,
  }),
  guideFrom("etims-kwa-maduka-madogo", {
    alternate: "/guides/etims-for-small-shops",
    seoTitle: "eTIMS kwa maduka madogo Kenya: mwongozo rahisi | Tellimoro",
    keyword: "etims kwa maduka",
    intro: "eTIMS ni mfumo wa KRA wa ankara za kielektroniki. Kwa duka dogo, maana yake kubwa ni hii: mteja, hasa biashara, akiomba ankara ya kodi, lazima uweze kutoa ankara ambayo KRA inaiona. Mwongozo huu unaeleza nani anaihitaji, njia ipi inafaa duka, na jinsi ya kuiweka kwenye kazi ya kila siku.",
    sections: [
      {
        h2: "Nani anahitaji eTIMS",
        answer: "Kila biashara inayouza bidhaa au huduma na imesajiliwa na KRA inatarajiwa kutoa ankara za eTIMS, iwe imesajiliwa kwa VAT au la.",
        paragraphs: ["Wanunuzi wanaodai manunuzi kama gharama za biashara wanaweza kutoa tu gharama zenye ankara ya eTIMS, kwa hiyo biashara zinazonunua kwako zitaiomba. Sheria hubadilika: angalia matangazo ya KRA au uliza Huduma Centre."],
      },
      {
        h2: "Njia ipi inafaa duka dogo",
        answer: "Maduka mengi madogo huanza na eTIMS Lite: kwa simu kupitia *222# au kwenye tovuti kupitia eCitizen.",
        bullets: ["*222#: inafanya kazi kwa simu yoyote bila bando, inafaa kwa ankara chache kwa siku", "eTIMS Lite kwenye tovuti: rahisi kwa ankara zenye bidhaa nyingi", "Mifumo iliyounganishwa: kwa biashara zenye ankara nyingi"],
      },
      {
        h2: "Kuiweka kwenye kazi ya kila siku",
        steps: ["Weka PIN ya KRA na maelezo ya kuingia mahali salama karibu na kaunta.", "Rekodi kila mauzo yanapotokea, ili bidhaa na bei ziwe tayari mnunuzi akiomba ankara.", "Toa ankara mteja akiwa bado yupo, au siku hiyohiyo.", "Mwisho wa mwezi, linganisha ankara zako na rekodi za mauzo."],
      },
    ],
    faq: [
      { q: "Nahitaji eTIMS kama sijasajiliwa kwa VAT?", a: "Ndiyo. eTIMS inahusu biashara zote; usajili wa VAT unabadilisha tu kile ankara inaonyesha." },
      { q: "Risiti za Tellimoro ni ankara za eTIMS?", a: "Hapana. Risiti ni kwa mteja. Ankara ya eTIMS hutolewa kupitia mifumo ya KRA na ina nambari ya CU." },
    ],
    related: ["ankara-ya-etims-kwa-222", "daftari-la-biashara-kwenye-simu", "kurekodi-deni-la-wateja"],
    updated: UPDATED,
  }),
  guideFrom("kurekodi-deni-la-wateja", {
    alternate: "/guides/deni-tracking-app",
    seoTitle: "Kurekodi deni la wateja kwenye simu | Tellimoro",
    keyword: "kurekodi deni",
    intro: "Kukopesha huwaweka wateja karibu, lakini deni lisiloandikwa ndiyo njia ya haraka ya duka kukosa pesa. Programu ya kurekodi deni huandika kila mauzo ya mkopo, hujumlisha kila mteja anadaiwa kiasi gani, na hukusaidia kudai kwa heshima.",
    sections: [
      {
        h2: "Andika kila deni linapotokea",
        answer: "Deni lililoandikwa kaunta ni deni unaloweza kudai; lililokumbukwa baadaye ni ugomvi.",
        paragraphs: ["Andika mteja, bidhaa na kiasi wakati wa mauzo. Akilipa sehemu, andika malipo; salio linajifuata lenyewe."],
      },
      {
        h2: "Kudai bila kumpoteza mteja",
        steps: ["Kubalianeni tarehe ya kulipa unapokopesha.", "Tuma kikumbusho cha upole kwa WhatsApp au SMS siku moja kabla.", "Mwonyeshe mteja taarifa yake: tarehe, bidhaa na malipo.", "Usitoe mkopo mpya juu ya kiasi ulichoweka hadi la zamani lilipwe."],
      },
      {
        h2: "Jua jumla ya madeni yako",
        paragraphs: ["Jumlisha kila kitu wateja wanakudai. Kama ni zaidi ya mauzo ya wiki moja, mkopo unakula pesa za stoku: ni wakati wa kudai kabla ya kukopesha zaidi."],
      },
    ],
    faq: [
      { q: "Wateja wanaweza kuona wanadaiwa kiasi gani?", a: "Unaweza kuwatumia taarifa kwa WhatsApp inayoonyesha kila mauzo na malipo." },
      { q: "Mteja akilipa kwa M-Pesa?", a: "Andika malipo na msimbo wa M-Pesa kwa mteja huyo; yanalipa madeni yake ya zamani kwanza." },
    ],
    related: ["daftari-la-biashara-kwenye-simu", "etims-kwa-maduka-madogo", "ankara-ya-etims-kwa-222"],
    updated: UPDATED,
  }),
  guideFrom("daftari-la-biashara-kwenye-simu", {
    alternate: "/guides/record-keeping-app",
    seoTitle: "Daftari la biashara kwenye simu: rekodi rahisi | Tellimoro",
    keyword: "daftari la biashara",
    intro: "Daftari la karatasi limetumikia maduka kwa miaka mingi, lakini haliwezi kujumlisha, haliwezi kukumbusha mtu na linaloweza kulowa. Daftari kwenye simu huweka rekodi zilezile na hukufanyia hesabu.",
    sections: [
      {
        h2: "Nini cha kurekodi",
        answer: "Mauzo, matumizi, madeni na stoku. Ukiwa na hivi vinne, unajua kama biashara inapata faida.",
        bullets: ["Kila mauzo na jinsi yalivyolipwa", "Kila matumizi: stoku, kodi ya nyumba, usafiri, mishahara", "Nani anakudai, na unamdai nani", "Kilichopo dukani"],
      },
      {
        h2: "Simu inafanya nini ambacho daftari haliwezi",
        bullets: ["Inajumlisha siku, wiki na mwezi papo hapo", "Inaonyesha faida, si pesa zilizoingia tu", "Inawakumbusha wanaodaiwa", "Inaweka nakala simu ikipotea", "Msaidizi anauza bila kuona faida yako"],
      },
      {
        h2: "Kuanza bila kufunga duka",
        steps: ["Anza na mauzo ya leo tu; usinakili daftari la zamani.", "Ongeza wateja wanaodaiwa wanapokuja.", "Ongeza bidhaa unapoziuza, na bei zake.", "Baada ya wiki, angalia hesabu za wiki nzima."],
      },
    ],
    faq: [
      { q: "Inahitaji intaneti?", a: "Hapana: inarekodi kwenye simu na kutuma nakala mtandao ukirudi." },
      { q: "Simu ikipotea?", a: "Ukiwa na akaunti, rekodi zako zimehifadhiwa na zinarudi ukiingia kwenye simu mpya." },
    ],
    related: ["kurekodi-deni-la-wateja", "etims-kwa-maduka-madogo", "ankara-ya-etims-kwa-222"],
    updated: UPDATED,
  }),
];
