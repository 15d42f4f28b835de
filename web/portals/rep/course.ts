// The course of the sales-rep training, in English and Kiswahili. The right answers and their
// explanations are not here: they stay on the backend, which marks every quiz.
import type { TrainingModule } from "./types";

export const repTrainingModules: readonly TrainingModule[] = [
  {
    "id": "welcome",
    "title": {
      "en": "Tellimoro and your job",
      "sw": "Tellimoro na kazi yako"
    },
    "summary": {
      "en": "What Tellimoro does for a shop, who you talk to, and what a sales rep does every day.",
      "sw": "Tellimoro inafanya nini kwa duka, unazungumza na nani, na mwakilishi wa mauzo anafanya nini kila siku."
    },
    "minutes": 6,
    "lessons": [
      {
        "id": "what",
        "title": {
          "en": "What Tellimoro is",
          "sw": "Tellimoro ni nini"
        },
        "points": [
          {
            "en": "Tellimoro is a shop program on the phone: sales, customers and their deni, stock and the day's money in one place.",
            "sw": "Tellimoro ni programu ya duka kwenye simu: mauzo, wateja na madeni yao, stoku na pesa za siku, vyote mahali pamoja."
          },
          {
            "en": "It works without internet. Records are kept on the phone and backed up when the network comes back.",
            "sw": "Inafanya kazi bila intaneti. Rekodi zinahifadhiwa kwenye simu na kupelekwa mtandaoni mtandao ukirudi."
          },
          {
            "en": "Starting is free, and a phone is enough. A receipt printer or a computer can come later.",
            "sw": "Kuanza ni bure, na simu inatosha. Printa ya risiti au kompyuta inaweza kuja baadaye."
          },
          {
            "en": "It speaks English and Kiswahili and fits many kinds of business: shops and kiosks, salons, chemists, hardware, bars, water refill and more.",
            "sw": "Inazungumza Kiingereza na Kiswahili na inafaa aina nyingi za biashara: maduka na vioski, saluni, maduka ya dawa, hardware, baa, maji ya kujaza na mengine."
          }
        ],
        "help": [
          "today-screen",
          "offline-and-backup"
        ]
      },
      {
        "id": "owners",
        "title": {
          "en": "The owners you talk to",
          "sw": "Wenye maduka unaozungumza nao"
        },
        "points": [
          {
            "en": "Most owners keep a book, or keep it all in their head. Money gets lost through forgotten deni, missing stock and cash that does not add up.",
            "sw": "Wenye maduka wengi wanatumia daftari, au wanakumbuka kichwani. Pesa zinapotea kwa madeni yaliyosahaulika, stoku inayopotea na pesa zisizolingana."
          },
          {
            "en": "The owner decides. A helper behind the counter may like the app, but the shop is set up by or with the owner.",
            "sw": "Mwenye duka ndiye anayeamua. Msaidizi wa kaunta anaweza kuipenda programu, lakini duka linaanzishwa na mwenye duka au pamoja naye."
          },
          {
            "en": "Ask before you show: how do they keep track of deni, stock and the day's money today?",
            "sw": "Uliza kabla ya kuonyesha: sasa hivi wanafuatiliaje madeni, stoku na pesa za siku?"
          }
        ],
        "tip": {
          "en": "Visit when the shop is quiet, for example mid-morning, not during the evening rush.",
          "sw": "Tembelea duka likiwa tulivu, kwa mfano saa za asubuhi, si wakati wa msongamano wa jioni."
        }
      },
      {
        "id": "job",
        "title": {
          "en": "Your job, day by day",
          "sw": "Kazi yako, siku kwa siku"
        },
        "points": [
          {
            "en": "Visit shops, show the app in a few minutes, and help the owners who say yes to set up and make their first sale.",
            "sw": "Tembelea maduka, onyesha programu kwa dakika chache, na wasaidie wenye maduka wanaokubali kuanzisha duka na kufanya mauzo ya kwanza."
          },
          {
            "en": "Save every shop you talk to in the portal, with its stage and a follow-up date.",
            "sw": "Hifadhi kwenye portal kila duka unalozungumza nalo, pamoja na hatua yake na tarehe ya kufuatilia."
          },
          {
            "en": "Every morning open Today: it lists the shops to follow up today and how many days are left in the month.",
            "sw": "Kila asubuhi fungua Leo: inaonyesha maduka ya kufuatilia leo na siku zilizobaki mwezi huu."
          },
          {
            "en": "A sign-up counts when Tellimoro confirms it, and it matters most when the shop keeps using the app.",
            "sw": "Usajili unahesabika Tellimoro ikiuthibitisha, na una uzito zaidi duka likiendelea kutumia programu."
          }
        ],
        "tip": {
          "en": "Save the shop while you are still there: it takes one minute.",
          "sw": "Hifadhi duka ukiwa bado pale: inachukua dakika moja."
        }
      },
      {
        "id": "portal",
        "title": {
          "en": "Your portal",
          "sw": "Portal yako"
        },
        "points": [
          {
            "en": "Today: your follow-ups, the month against your targets, and your sign-up link, code and QR.",
            "sw": "Leo: ufuatiliaji wako, mwezi ukilinganishwa na malengo yako, na kiungo chako cha usajili, msimbo na QR."
          },
          {
            "en": "Shops: every shop you talk to, with search and filters. Signed up: the shops Tellimoro has confirmed as yours. Ranking: the team's sign-ups this month.",
            "sw": "Maduka: kila duka unalozungumza nalo, pamoja na kutafuta na vichujio. Waliojisajili: maduka ambayo Tellimoro imethibitisha kuwa yako. Msimamo: usajili wa timu mwezi huu."
          },
          {
            "en": "No signal? Save the shop anyway. It waits on this phone and is sent when you are online; “Send now” tries at once.",
            "sw": "Hakuna mtandao? Hifadhi duka hata hivyo. Linasubiri kwenye simu hii na kutumwa ukiwa mtandaoni; kitufe cha “Tuma sasa” kinajaribu mara moja."
          },
          {
            "en": "Do not sign out while shops are still waiting to be sent: signing out removes them from this phone.",
            "sw": "Usitoke huku maduka bado yanasubiri kutumwa: ukitoka yanafutwa kwenye simu hii."
          }
        ]
      }
    ],
    "questions": [
      {
        "id": "welcome.q1",
        "prompt": {
          "en": "Does Tellimoro need internet to record a sale?",
          "sw": "Je, Tellimoro inahitaji intaneti kurekodi mauzo?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "No: the sale is kept on the phone and backed up later",
              "sw": "Hapana: mauzo yanahifadhiwa kwenye simu na kupelekwa mtandaoni baadaye"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "Yes, always",
              "sw": "Ndiyo, kila wakati"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "Only for cash sales",
              "sw": "Kwa mauzo ya pesa taslimu tu"
            }
          }
        ]
      },
      {
        "id": "welcome.q2",
        "prompt": {
          "en": "What does an owner need to start?",
          "sw": "Mwenye duka anahitaji nini kuanza?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "A computer and a printer",
              "sw": "Kompyuta na printa"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "A phone",
              "sw": "Simu"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "A bank account",
              "sw": "Akaunti ya benki"
            }
          },
          {
            "id": "d",
            "text": {
              "en": "A paid plan",
              "sw": "Kifurushi cha kulipia"
            }
          }
        ]
      },
      {
        "id": "welcome.q3",
        "prompt": {
          "en": "When should you save a shop in the portal?",
          "sw": "Unapaswa kuhifadhi duka kwenye portal lini?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "At the end of the month",
              "sw": "Mwisho wa mwezi"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "Only when it signs up",
              "sw": "Likijisajili tu"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "While you are still at the shop",
              "sw": "Ukiwa bado dukani"
            }
          }
        ]
      },
      {
        "id": "welcome.q4",
        "prompt": {
          "en": "Which shops count as your sign-ups?",
          "sw": "Maduka gani yanahesabika kuwa usajili wako?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "Shops Tellimoro confirms joined through your link, code or saved number",
              "sw": "Maduka ambayo Tellimoro inathibitisha yalijiunga kupitia kiungo chako, msimbo wako au namba uliyohifadhi"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "Every shop you visit",
              "sw": "Kila duka unalotembelea"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "Shops that say they will try later",
              "sw": "Maduka yanayosema yatajaribu baadaye"
            }
          }
        ]
      },
      {
        "id": "welcome.q5",
        "prompt": {
          "en": "What is a follow-up date for?",
          "sw": "Tarehe ya kufuatilia ni ya nini?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "The owner's birthday",
              "sw": "Siku ya kuzaliwa ya mwenye duka"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "The day you plan to visit or call again",
              "sw": "Siku unayopanga kutembelea au kupiga simu tena"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "The day the shop pays you",
              "sw": "Siku duka linakulipa"
            }
          }
        ]
      },
      {
        "id": "welcome.q6",
        "prompt": {
          "en": "You have no signal and you save a shop. What happens?",
          "sw": "Huna mtandao na unahifadhi duka. Nini kinatokea?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "The shop is lost",
              "sw": "Duka linapotea"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "You must write it on paper instead",
              "sw": "Lazima uliandike kwenye karatasi badala yake"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "It waits on this phone and is sent when you are online",
              "sw": "Linasubiri kwenye simu hii na kutumwa ukiwa mtandaoni"
            }
          },
          {
            "id": "d",
            "text": {
              "en": "It goes to another rep",
              "sw": "Linaenda kwa mwakilishi mwingine"
            }
          }
        ]
      }
    ]
  },
  {
    "id": "selling",
    "title": {
      "en": "Selling, receipts and documents",
      "sw": "Mauzo, risiti na nyaraka"
    },
    "summary": {
      "en": "How a sale is made and paid, and the receipts and documents the shop can send.",
      "sw": "Jinsi mauzo yanavyofanywa na kulipwa, na risiti na nyaraka ambazo duka linaweza kutuma."
    },
    "minutes": 7,
    "lessons": [
      {
        "id": "sale",
        "title": {
          "en": "Making a sale",
          "sw": "Kufanya mauzo"
        },
        "points": [
          {
            "en": "Open “New sale” and pick products from the list, or search them by name.",
            "sw": "Fungua “Mauzo mapya” na uchague bidhaa kwenye orodha, au uzitafute kwa jina."
          },
          {
            "en": "Something not in the list? “Item not in my list” sells it with a name and price typed by hand.",
            "sw": "Kitu hakipo kwenye orodha? “Bidhaa isiyo kwenye orodha” inakiuza kwa jina na bei unayoandika mwenyewe."
          },
          {
            "en": "Change the number on a line, or its unit, for example a piece or a carton.",
            "sw": "Badilisha idadi kwenye mstari, au kipimo chake, kwa mfano kipande au katoni."
          },
          {
            "en": "Stock goes down by itself after each sale.",
            "sw": "Stoku inapungua yenyewe baada ya kila mauzo."
          }
        ],
        "help": [
          "make-a-sale"
        ]
      },
      {
        "id": "pay",
        "title": {
          "en": "How the customer pays",
          "sw": "Jinsi mteja analipa"
        },
        "points": [
          {
            "en": "Choose “Paid in full”, “Part paid” or “On credit”.",
            "sw": "Chagua “Amelipa yote”, “Amelipa sehemu” au “Kwa deni”."
          },
          {
            "en": "The customer pays by cash, M-Pesa or bank. For M-Pesa, the M-Pesa code can be kept with the sale.",
            "sw": "Malipo yanaweza kuwa pesa taslimu, M-Pesa au benki. Kwa M-Pesa, namba ya M-Pesa inaweza kuhifadhiwa pamoja na mauzo."
          },
          {
            "en": "A part payment or a sale on credit needs a customer: what is still owed becomes that customer's deni.",
            "sw": "Malipo ya sehemu au mauzo kwa deni yanahitaji mteja: kinachobaki kinakuwa deni la mteja huyo."
          },
          {
            "en": "A sale that has to wait can be parked and finished later.",
            "sw": "Mauzo yanayopaswa kusubiri yanaweza kuwekwa kando na kumalizwa baadaye."
          }
        ],
        "help": [
          "sell-on-credit",
          "park-a-sale"
        ]
      },
      {
        "id": "receipts",
        "title": {
          "en": "Receipts",
          "sw": "Risiti"
        },
        "points": [
          {
            "en": "A receipt can be printed, or sent as a link on WhatsApp or SMS.",
            "sw": "Risiti inaweza kuchapishwa, au kutumwa kama kiungo kwa WhatsApp au SMS."
          },
          {
            "en": "The link opens on any phone, so a shop needs no printer to give receipts.",
            "sw": "Kiungo kinafunguka kwenye simu yoyote, kwa hiyo duka halihitaji printa kutoa risiti."
          },
          {
            "en": "A small receipt printer can be connected later, if the owner wants paper.",
            "sw": "Printa ndogo ya risiti inaweza kuunganishwa baadaye, mwenye duka akitaka karatasi."
          }
        ],
        "tip": {
          "en": "Show the owner a receipt sent to your own phone.",
          "sw": "Mwonyeshe mwenye duka risiti iliyotumwa kwenye simu yako."
        },
        "help": [
          "receipts",
          "bluetooth-printer"
        ]
      },
      {
        "id": "documents",
        "title": {
          "en": "Quotes, invoices and tax",
          "sw": "Makadirio, ankara na kodi"
        },
        "points": [
          {
            "en": "A quote gives a customer the prices before they buy; later it becomes a sale without typing it again.",
            "sw": "Makadirio yanampa mteja bei kabla hajanunua; baadaye yanakuwa mauzo bila kuyaandika upya."
          },
          {
            "en": "An invoice shows what a customer must pay and by when; a statement shows a customer's whole account.",
            "sw": "Ankara inaonyesha kiasi mteja anachopaswa kulipa na tarehe ya mwisho; taarifa ya akaunti inaonyesha hesabu yote ya mteja."
          },
          {
            "en": "In Kenya, a shop registered for eTIMS can send its tax invoices to KRA from the app.",
            "sw": "Nchini Kenya, duka lililosajiliwa kwa eTIMS linaweza kutuma ankara zake za kodi kwa KRA kutoka kwenye programu."
          }
        ],
        "help": [
          "quotes",
          "invoices",
          "etims"
        ]
      },
      {
        "id": "changes",
        "title": {
          "en": "Discounts and returns",
          "sw": "Punguzo na bidhaa zilizorudishwa"
        },
        "points": [
          {
            "en": "A discount can come off one item or off the whole sale, always with a reason.",
            "sw": "Punguzo linaweza kutolewa kwenye bidhaa moja au kwenye mauzo yote, kila mara pamoja na sababu."
          },
          {
            "en": "Helpers give discounts only up to the limit the owner has set; above it they ask the owner.",
            "sw": "Wasaidizi wanatoa punguzo hadi kikomo alichoweka mwenye duka tu; zaidi ya hapo wanamuuliza mwenye duka."
          },
          {
            "en": "When goods come back, the owner records a return on the sale's page.",
            "sw": "Bidhaa zikirudishwa, mwenye duka anarekodi urejeshaji kwenye ukurasa wa mauzo hayo."
          }
        ],
        "help": [
          "discounts-at-sale",
          "returns"
        ]
      }
    ],
    "questions": [
      {
        "id": "selling.q1",
        "prompt": {
          "en": "How can a customer get a receipt without a printer?",
          "sw": "Mteja anawezaje kupata risiti bila printa?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "They cannot",
              "sw": "Hawezi"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "As a link on WhatsApp or SMS",
              "sw": "Kama kiungo kwa WhatsApp au SMS"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "Only by e-mail",
              "sw": "Kwa barua pepe tu"
            }
          }
        ]
      },
      {
        "id": "selling.q2",
        "prompt": {
          "en": "What happens to stock after a sale?",
          "sw": "Nini kinatokea kwa stoku baada ya mauzo?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "It goes down by itself",
              "sw": "Inapungua yenyewe"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "The owner must change it by hand",
              "sw": "Mwenye duka lazima aibadilishe kwa mkono"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "Nothing",
              "sw": "Hakuna kitu"
            }
          }
        ]
      },
      {
        "id": "selling.q3",
        "prompt": {
          "en": "A customer pays half now and the rest at the end of the month. How is the sale recorded?",
          "sw": "Mteja analipa nusu sasa na iliyobaki mwisho wa mwezi. Mauzo yanarekodiwaje?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "As two separate sales",
              "sw": "Kama mauzo mawili tofauti"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "As cash, with the rest written in a book",
              "sw": "Kama pesa taslimu, na kilichobaki kwenye daftari"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "“Part paid”, with the customer chosen",
              "sw": "“Amelipa sehemu”, mteja akiwa amechaguliwa"
            }
          }
        ]
      },
      {
        "id": "selling.q4",
        "prompt": {
          "en": "What is a quote for?",
          "sw": "Makadirio ni ya nini?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "A price offer that can become a sale later",
              "sw": "Bei inayotolewa ambayo inaweza kuwa mauzo baadaye"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "A tax form",
              "sw": "Fomu ya kodi"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "A list of debts",
              "sw": "Orodha ya madeni"
            }
          }
        ]
      },
      {
        "id": "selling.q5",
        "prompt": {
          "en": "What is the best way to show receipts in a demo?",
          "sw": "Njia bora ya kuonyesha risiti kwenye maonyesho ni ipi?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "Describe them",
              "sw": "Kuzieleza kwa maneno"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "Send one to your own phone and show it",
              "sw": "Tuma moja kwenye simu yako na uionyeshe"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "Skip receipts",
              "sw": "Kuruka risiti"
            }
          }
        ]
      },
      {
        "id": "selling.q6",
        "prompt": {
          "en": "A customer wants something that is not in the product list. What does the seller do?",
          "sw": "Mteja anataka kitu ambacho hakipo kwenye orodha ya bidhaa. Muuzaji afanye nini?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "Send the customer away",
              "sw": "Amwambie mteja aende"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "Use “Item not in my list” and type the name and price",
              "sw": "Atumie “Bidhaa isiyo kwenye orodha” na aandike jina na bei"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "Close the app and start again",
              "sw": "Afunge programu na aanze upya"
            }
          },
          {
            "id": "d",
            "text": {
              "en": "Write it in a book",
              "sw": "Aiandike kwenye daftari"
            }
          }
        ]
      },
      {
        "id": "selling.q7",
        "prompt": {
          "en": "Who decides how big a discount a helper may give?",
          "sw": "Nani anaamua msaidizi anaweza kutoa punguzo kiasi gani?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "The helper",
              "sw": "Msaidizi"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "The customer",
              "sw": "Mteja"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "The sales rep",
              "sw": "Mwakilishi wa mauzo"
            }
          },
          {
            "id": "d",
            "text": {
              "en": "The owner",
              "sw": "Mwenye duka"
            }
          }
        ]
      },
      {
        "id": "selling.q8",
        "prompt": {
          "en": "Which shops can send KRA eTIMS invoices from the app?",
          "sw": "Maduka gani yanaweza kutuma ankara za KRA eTIMS kutoka kwenye programu?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "Every shop in any country",
              "sw": "Kila duka katika nchi yoyote"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "Shops in Kenya that are registered for eTIMS",
              "sw": "Maduka ya Kenya yaliyosajiliwa kwa eTIMS"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "None",
              "sw": "Hakuna"
            }
          }
        ]
      },
      {
        "id": "selling.q9",
        "prompt": {
          "en": "Must a shop buy a receipt printer before it can start?",
          "sw": "Je, duka lazima linunue printa ya risiti kabla ya kuanza?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "No, a printer is optional",
              "sw": "Hapana, printa si lazima"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "Yes, always",
              "sw": "Ndiyo, kila wakati"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "Only a bar",
              "sw": "Baa tu"
            }
          }
        ]
      }
    ]
  },
  {
    "id": "money",
    "title": {
      "en": "Customers, deni and money",
      "sw": "Wateja, deni na pesa"
    },
    "summary": {
      "en": "Keeping customers and their deni, reminding them to pay, and the day's money.",
      "sw": "Kuweka wateja na madeni yao, kuwakumbusha kulipa, na pesa za siku."
    },
    "minutes": 7,
    "lessons": [
      {
        "id": "customers",
        "title": {
          "en": "Customers",
          "sw": "Wateja"
        },
        "points": [
          {
            "en": "A customer is added with a name and phone number, also in the middle of a sale.",
            "sw": "Mteja anaongezwa kwa jina na namba ya simu, hata katikati ya mauzo."
          },
          {
            "en": "The customer's page shows what they bought, what they paid and what they still owe.",
            "sw": "Ukurasa wa mteja unaonyesha alichonunua, alicholipa na deni lililobaki."
          }
        ],
        "help": [
          "add-customers",
          "customer-page"
        ]
      },
      {
        "id": "deni",
        "title": {
          "en": "Selling on credit",
          "sw": "Kuuza kwa deni"
        },
        "points": [
          {
            "en": "A sale on credit is written to the customer and shows on their page at once.",
            "sw": "Mauzo kwa deni yanaandikwa kwa jina la mteja na yanaonekana kwenye ukurasa wake papo hapo."
          },
          {
            "en": "When the customer pays, the payment settles the oldest debts first.",
            "sw": "Mteja akilipa, malipo yanalipa madeni ya zamani kwanza."
          },
          {
            "en": "The owner can set a credit limit: helpers cannot sell on credit beyond it, and the owner is warned.",
            "sw": "Mwenye duka anaweza kuweka kikomo cha mkopo: wasaidizi hawawezi kuuza kwa deni zaidi yake, na mwenye duka anaonywa."
          }
        ],
        "help": [
          "sell-on-credit",
          "record-a-payment",
          "credit-limits"
        ]
      },
      {
        "id": "reminders",
        "title": {
          "en": "Reminders and statements",
          "sw": "Vikumbusho na taarifa za akaunti"
        },
        "points": [
          {
            "en": "From the app the owner sends a polite reminder on WhatsApp or SMS, with the amount owed.",
            "sw": "Kutoka kwenye programu mwenye duka anatuma ukumbusho wa heshima kwa WhatsApp au SMS, pamoja na kiasi kinachodaiwa."
          },
          {
            "en": "A statement lists a customer's sales and payments, to send or to print.",
            "sw": "Taarifa ya akaunti inaorodhesha mauzo na malipo ya mteja, ya kutuma au kuchapisha."
          },
          {
            "en": "Customers pay sooner when the reminder is clear and friendly.",
            "sw": "Wateja hulipa mapema zaidi ukumbusho ukiwa wazi na wa kirafiki."
          }
        ],
        "tip": {
          "en": "Ask the owner who owes them most, and send that reminder together.",
          "sw": "Muulize mwenye duka ni mteja gani ana deni kubwa zaidi, kisha tumeni ukumbusho wake pamoja."
        },
        "help": [
          "reminders",
          "statements"
        ]
      },
      {
        "id": "cash",
        "title": {
          "en": "The day's money",
          "sw": "Pesa za siku"
        },
        "points": [
          {
            "en": "At the end of the day, cash-up compares the money counted with what the app expects.",
            "sw": "Mwisho wa siku, kuhesabu pesa kunalinganisha pesa zilizohesabiwa na zile programu inazotarajia."
          },
          {
            "en": "Every person who took money counts their own, so a shortfall shows up the same day.",
            "sw": "Kila mtu aliyepokea pesa anahesabu zake, kwa hiyo upungufu unaonekana siku hiyo hiyo."
          },
          {
            "en": "Expenses are recorded so that profit is true; cash expenses lower the cash expected in the drawer.",
            "sw": "Matumizi yanarekodiwa ili faida iwe ya kweli; matumizi ya pesa taslimu yanapunguza pesa zinazotarajiwa kwenye droo."
          }
        ],
        "help": [
          "cash-up",
          "expenses"
        ]
      },
      {
        "id": "reports",
        "title": {
          "en": "Reports and profit",
          "sw": "Ripoti na faida"
        },
        "points": [
          {
            "en": "Reports show sales, profit, deni and expenses for a day, a week or a month.",
            "sw": "Ripoti zinaonyesha mauzo, faida, madeni na matumizi kwa siku, wiki au mwezi."
          },
          {
            "en": "Profit needs buying prices: without them the app knows the sales but not the true profit.",
            "sw": "Faida inahitaji bei za kununua: bila hizo programu inajua mauzo lakini si faida halisi."
          },
          {
            "en": "The business record sums up the shop from its own records, to show a lender when asking for a loan.",
            "sw": "Rekodi ya biashara inafupisha hali ya duka kutoka kwenye rekodi zake, ya kumwonyesha mkopeshaji unapoomba mkopo."
          }
        ],
        "help": [
          "reports",
          "lender-record"
        ]
      }
    ],
    "questions": [
      {
        "id": "money.q1",
        "prompt": {
          "en": "Where does a sale on credit show?",
          "sw": "Mauzo kwa deni yanaonekana wapi?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "On the customer's page",
              "sw": "Kwenye ukurasa wa mteja"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "Nowhere",
              "sw": "Hayaonekani popote"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "Only on paper",
              "sw": "Kwenye karatasi tu"
            }
          }
        ]
      },
      {
        "id": "money.q2",
        "prompt": {
          "en": "A customer's payment settles which debt first?",
          "sw": "Malipo ya mteja yanalipa deni lipi kwanza?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "The newest",
              "sw": "La karibuni zaidi"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "The oldest",
              "sw": "La zamani zaidi"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "The largest",
              "sw": "Kubwa zaidi"
            }
          }
        ]
      },
      {
        "id": "money.q3",
        "prompt": {
          "en": "How can the owner remind a customer to pay?",
          "sw": "Mwenye duka anawezaje kumkumbusha mteja kulipa?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "With a WhatsApp or SMS reminder from the app",
              "sw": "Kwa ukumbusho wa WhatsApp au SMS kutoka kwenye programu"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "By calling the bank",
              "sw": "Kwa kupiga simu benki"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "They cannot",
              "sw": "Hawezi"
            }
          }
        ]
      },
      {
        "id": "money.q4",
        "prompt": {
          "en": "What does cash-up do?",
          "sw": "Kuhesabu pesa jioni kunafanya nini?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "Deletes the day's sales",
              "sw": "Kunafuta mauzo ya siku"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "Sends money to the bank",
              "sw": "Kunatuma pesa benki"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "Compares the money counted with what the app expects",
              "sw": "Kunalinganisha pesa zilizohesabiwa na zile programu inazotarajia"
            }
          }
        ]
      },
      {
        "id": "money.q5",
        "prompt": {
          "en": "Why record expenses?",
          "sw": "Kwa nini kurekodi matumizi?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "So that profit is true",
              "sw": "Ili faida iwe ya kweli"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "Because the app will not open otherwise",
              "sw": "Kwa sababu programu haitafunguka vinginevyo"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "To slow down the phone",
              "sw": "Kupunguza kasi ya simu"
            }
          }
        ]
      },
      {
        "id": "money.q6",
        "prompt": {
          "en": "What stops a helper from giving a customer too much deni?",
          "sw": "Nini kinamzuia msaidizi kumpa mteja deni kubwa kupita kiasi?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "Deleting the customer",
              "sw": "Kumfuta mteja"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "A credit limit set by the owner",
              "sw": "Kikomo cha mkopo alichoweka mwenye duka"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "Switching off the phone",
              "sw": "Kuzima simu"
            }
          }
        ]
      },
      {
        "id": "money.q7",
        "prompt": {
          "en": "Who counts the money at cash-up?",
          "sw": "Mwisho wa siku, nani anahesabu pesa?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "Only the sales rep",
              "sw": "Mwakilishi wa mauzo tu"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "The customers",
              "sw": "Wateja"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "Nobody: the app guesses",
              "sw": "Hakuna: programu inakisia"
            }
          },
          {
            "id": "d",
            "text": {
              "en": "Every person who took money that day",
              "sw": "Kila mtu aliyepokea pesa siku hiyo"
            }
          }
        ]
      },
      {
        "id": "money.q8",
        "prompt": {
          "en": "What can an owner show a lender when asking for a loan?",
          "sw": "Mwenye duka anaweza kumwonyesha mkopeshaji nini anapoomba mkopo?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "The app's PIN",
              "sw": "PIN ya programu"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "Every customer's phone number",
              "sw": "Namba ya simu ya kila mteja"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "The business record from the app",
              "sw": "Rekodi ya biashara kutoka kwenye programu"
            }
          }
        ]
      }
    ]
  },
  {
    "id": "stock",
    "title": {
      "en": "Products and stock",
      "sw": "Bidhaa na stoku"
    },
    "summary": {
      "en": "Adding products, units and prices quickly, and keeping stock right.",
      "sw": "Kuongeza bidhaa, vipimo na bei kwa haraka, na kuweka stoku sawa."
    },
    "minutes": 8,
    "lessons": [
      {
        "id": "products",
        "title": {
          "en": "Adding products",
          "sw": "Kuongeza bidhaa"
        },
        "points": [
          {
            "en": "A product has a name and a selling price and, if wanted, a buying price and a barcode.",
            "sw": "Bidhaa ina jina na bei ya kuuza na, ukitaka, bei ya kununua na msimbo pau."
          },
          {
            "en": "Many kinds of business can start from a ready list of common products and only fix the prices.",
            "sw": "Aina nyingi za biashara zinaweza kuanza na orodha iliyo tayari ya bidhaa za kawaida na kurekebisha bei tu."
          },
          {
            "en": "A long list can be imported from a file instead of being typed.",
            "sw": "Orodha ndefu inaweza kuletwa kutoka kwenye faili badala ya kuandikwa."
          }
        ],
        "help": [
          "add-products",
          "starter-products",
          "stock-import"
        ]
      },
      {
        "id": "units",
        "title": {
          "en": "Units and cartons",
          "sw": "Vipimo na katoni"
        },
        "points": [
          {
            "en": "One product can be sold in several units: a piece, a packet, a carton of 24.",
            "sw": "Bidhaa moja inaweza kuuzwa kwa vipimo kadhaa: kipande, pakiti, katoni ya vipande 24."
          },
          {
            "en": "Each unit has its own price.",
            "sw": "Kila kipimo kina bei yake."
          },
          {
            "en": "Stock is kept in the smallest unit, so selling one carton of 24 takes 24 pieces off.",
            "sw": "Stoku inahesabiwa kwa kipimo kidogo zaidi, kwa hiyo kuuza katoni moja ya 24 kunaondoa vipande 24."
          }
        ],
        "help": [
          "units"
        ]
      },
      {
        "id": "levels",
        "title": {
          "en": "Keeping stock right",
          "sw": "Kuweka stoku sawa"
        },
        "points": [
          {
            "en": "Purchases add stock and sales take it away; every change is kept with its reason.",
            "sw": "Manunuzi yanaongeza stoku na mauzo yanaipunguza; kila badiliko linahifadhiwa pamoja na sababu yake."
          },
          {
            "en": "A stocktake counts the shelves and corrects the numbers that are wrong.",
            "sw": "Kuhesabu bidhaa zote kunahesabu rafu na kusahihisha idadi zisizo sahihi."
          },
          {
            "en": "The reorder list shows what is running low, so the owner buys in time.",
            "sw": "Orodha ya kuagiza inaonyesha bidhaa zinazokaribia kwisha, ili mwenye duka anunue mapema."
          }
        ],
        "help": [
          "count-stock",
          "stocktake",
          "reorder-list"
        ]
      },
      {
        "id": "suppliers",
        "title": {
          "en": "Suppliers and purchases",
          "sw": "Wasambazaji na manunuzi"
        },
        "points": [
          {
            "en": "The owner records who the shop buys from and what each purchase cost.",
            "sw": "Mwenye duka anarekodi wasambazaji anaonunua kwao na gharama ya kila manunuzi."
          },
          {
            "en": "A purchase adds its goods to the stock at once.",
            "sw": "Manunuzi yanaongeza bidhaa zake kwenye stoku papo hapo."
          },
          {
            "en": "What the shop still owes a supplier is kept too, so nothing is paid twice or forgotten.",
            "sw": "Deni ambalo duka bado linadaiwa na msambazaji linahifadhiwa pia, ili lisilipwe mara mbili wala lisisahaulike."
          }
        ],
        "help": [
          "suppliers-and-purchases"
        ]
      },
      {
        "id": "barcodes",
        "title": {
          "en": "Barcodes and labels",
          "sw": "Misimbo pau na lebo"
        },
        "points": [
          {
            "en": "The phone's camera reads barcodes: to find a product during a sale or to add a new one.",
            "sw": "Kamera ya simu inasoma misimbo pau: kutafuta bidhaa wakati wa mauzo au kuongeza mpya."
          },
          {
            "en": "Products without a barcode can get a printed label with the shop's own barcode.",
            "sw": "Bidhaa zisizo na msimbo pau zinaweza kupata lebo iliyochapishwa yenye msimbo pau wa duka lenyewe."
          }
        ],
        "tip": {
          "en": "In a demo, scan a product from the owner's own shelf.",
          "sw": "Kwenye maonyesho, soma msimbo pau wa bidhaa kutoka kwenye rafu ya mwenye duka."
        },
        "help": [
          "barcode-scanning",
          "labels"
        ]
      }
    ],
    "questions": [
      {
        "id": "stock.q1",
        "prompt": {
          "en": "Can one product be sold by the piece and by the dozen?",
          "sw": "Je, bidhaa moja inaweza kuuzwa kwa kipande na kwa dazeni?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "Yes, with units",
              "sw": "Ndiyo, kwa vipimo"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "No",
              "sw": "Hapana"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "Only with a barcode",
              "sw": "Kwa msimbo pau tu"
            }
          }
        ]
      },
      {
        "id": "stock.q2",
        "prompt": {
          "en": "What adds stock?",
          "sw": "Nini kinaongeza stoku?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "A sale",
              "sw": "Mauzo"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "A purchase",
              "sw": "Manunuzi"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "A new customer",
              "sw": "Mteja mpya"
            }
          }
        ]
      },
      {
        "id": "stock.q3",
        "prompt": {
          "en": "How are barcodes read?",
          "sw": "Misimbo pau inasomwaje?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "With a special machine only",
              "sw": "Kwa mashine maalum tu"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "They cannot be read",
              "sw": "Haiwezi kusomwa"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "With the phone's camera",
              "sw": "Kwa kamera ya simu"
            }
          }
        ]
      },
      {
        "id": "stock.q4",
        "prompt": {
          "en": "What is a stocktake for?",
          "sw": "Kuhesabu bidhaa zote ni kwa ajili ya nini?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "Correcting counts that are wrong",
              "sw": "Kusahihisha idadi zisizo sahihi"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "Deleting products",
              "sw": "Kufuta bidhaa"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "Paying suppliers",
              "sw": "Kulipa wasambazaji"
            }
          }
        ]
      },
      {
        "id": "stock.q5",
        "prompt": {
          "en": "Why enter a buying price?",
          "sw": "Kwa nini kuweka bei ya kununua?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "To see the profit",
              "sw": "Kuona faida"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "Without it the product cannot be sold",
              "sw": "Bila hiyo bidhaa haiwezi kuuzwa"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "To hide the selling price",
              "sw": "Kuficha bei ya kuuza"
            }
          }
        ]
      },
      {
        "id": "stock.q6",
        "prompt": {
          "en": "A carton holds 24 pieces. The shop sells one carton. What happens to the stock?",
          "sw": "Katoni ina vipande 24. Duka linauza katoni moja. Nini kinatokea kwa stoku?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "One piece comes off",
              "sw": "Kipande kimoja kinaondoka"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "24 pieces come off",
              "sw": "Vipande 24 vinaondoka"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "Nothing changes",
              "sw": "Hakuna kinachobadilika"
            }
          },
          {
            "id": "d",
            "text": {
              "en": "The owner must count the shelf",
              "sw": "Mwenye duka lazima ahesabu rafu"
            }
          }
        ]
      },
      {
        "id": "stock.q7",
        "prompt": {
          "en": "An owner has 200 products and no time to type them. What helps?",
          "sw": "Mwenye duka ana bidhaa 200 na hana muda wa kuziandika. Nini kinasaidia?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "Adding only one product",
              "sw": "Kuongeza bidhaa moja tu"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "Waiting for a quiet month",
              "sw": "Kusubiri mwezi usio na kazi nyingi"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "Starting from the ready list, or importing a product list",
              "sw": "Kuanza na orodha iliyo tayari, au kuleta orodha ya bidhaa"
            }
          }
        ]
      },
      {
        "id": "stock.q8",
        "prompt": {
          "en": "How does the owner see what to buy before it runs out?",
          "sw": "Mwenye duka anaonaje cha kununua kabla hakijaisha?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "With the reorder list",
              "sw": "Kwa orodha ya kuagiza"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "By waiting for customers to complain",
              "sw": "Kwa kusubiri wateja walalamike"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "On the sales rep's Ranking tab",
              "sw": "Kwenye kichupo cha Msimamo cha mwakilishi"
            }
          }
        ]
      }
    ]
  },
  {
    "id": "industries",
    "title": {
      "en": "Kinds of business, helpers and security",
      "sw": "Aina za biashara, wasaidizi na usalama"
    },
    "summary": {
      "en": "How the app fits each kind of business, and how helpers, the PIN and an account keep the shop safe.",
      "sw": "Jinsi programu inavyofaa kila aina ya biashara, na jinsi wasaidizi, PIN na akaunti vinavyolinda duka."
    },
    "minutes": 7,
    "lessons": [
      {
        "id": "kinds",
        "title": {
          "en": "Kinds of business",
          "sw": "Aina za biashara"
        },
        "points": [
          {
            "en": "At set-up the owner picks the kind of business; the app then shows the tools that fit it and hides the rest.",
            "sw": "Wakati wa kuanzisha, mwenye duka anachagua aina ya biashara; kisha programu inaonyesha zana zinazofaa na kuficha nyingine."
          },
          {
            "en": "The kind can be changed later, and tools can be switched on or off.",
            "sw": "Aina inaweza kubadilishwa baadaye, na zana zinaweza kuwashwa au kuzimwa."
          }
        ],
        "help": [
          "choose-your-business-type"
        ]
      },
      {
        "id": "tools",
        "title": {
          "en": "Tools for each trade",
          "sw": "Zana za kila kazi"
        },
        "points": [
          {
            "en": "Salons and barbers get bookings, and staff with their commission.",
            "sw": "Saluni na vinyozi wanapata miadi, na wafanyakazi pamoja na kamisheni zao."
          },
          {
            "en": "Chemists and agrovets keep expiry dates; clothes shops sell sizes and colours; phone shops keep serial numbers.",
            "sw": "Maduka ya dawa na agrovet yanafuatilia tarehe za kuisha muda; maduka ya nguo yanauza saizi na rangi; maduka ya simu yanahifadhi namba za serial."
          },
          {
            "en": "Water refill and delivery businesses get the deliveries tool; manufacturers get production.",
            "sw": "Biashara za kujaza maji na za usafirishaji zinapata zana ya usafirishaji; watengenezaji wanapata zana ya uzalishaji."
          }
        ],
        "tip": {
          "en": "Save the type of business with the shop in your portal, so you show the right tools next time.",
          "sw": "Hifadhi aina ya biashara pamoja na duka kwenye portal yako, ili uonyeshe zana zinazofaa wakati ujao."
        },
        "help": [
          "bookings",
          "expiry-dates",
          "deliveries"
        ]
      },
      {
        "id": "helpers",
        "title": {
          "en": "Helpers",
          "sw": "Wasaidizi"
        },
        "points": [
          {
            "en": "The owner adds a helper with an invite code from More > Helpers; the helper joins on their own phone, without an email.",
            "sw": "Mwenye duka anaongeza msaidizi kwa msimbo wa mwaliko kutoka Zaidi > Wasaidizi; msaidizi anajiunga kwenye simu yake, bila barua pepe."
          },
          {
            "en": "The owner chooses what each helper may do: sell on credit, change prices, record expenses, add and edit products.",
            "sw": "Mwenye duka anachagua kila msaidizi anaruhusiwa nini: kuuza kwa deni, kubadilisha bei, kurekodi matumizi, kuongeza na kuhariri bidhaa."
          },
          {
            "en": "The activity log shows the owner who did what, and when.",
            "sw": "Kumbukumbu ya shughuli inamwonyesha mwenye duka nani alifanya nini, na lini."
          }
        ],
        "help": [
          "add-a-helper",
          "helper-permissions",
          "activity-log"
        ]
      },
      {
        "id": "security",
        "title": {
          "en": "Keeping the shop safe",
          "sw": "Kulinda duka"
        },
        "points": [
          {
            "en": "A PIN locks the app when the phone is left on the counter.",
            "sw": "PIN inafunga programu simu ikiachwa kwenye kaunta."
          },
          {
            "en": "With an account (email and password) the records are backed up and the shop opens on another phone.",
            "sw": "Kwa akaunti (barua pepe na nenosiri) rekodi zinahifadhiwa mtandaoni na duka linafunguka kwenye simu nyingine."
          },
          {
            "en": "Never ask for an owner's password or PIN, and never keep it for them.",
            "sw": "Usiombe kamwe nenosiri au PIN ya mwenye duka, na usiwahi kumhifadhia."
          }
        ],
        "help": [
          "app-lock-pin",
          "account-and-second-phone"
        ]
      }
    ],
    "questions": [
      {
        "id": "industries.q1",
        "prompt": {
          "en": "What does the kind of business change?",
          "sw": "Aina ya biashara inabadilisha nini?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "The price of the app",
              "sw": "Bei ya programu"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "The tools the app shows",
              "sw": "Zana ambazo programu inaonyesha"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "The phone's language",
              "sw": "Lugha ya simu"
            }
          }
        ]
      },
      {
        "id": "industries.q2",
        "prompt": {
          "en": "Can a helper see and do everything the owner can?",
          "sw": "Je, msaidizi anaweza kuona na kufanya kila kitu anachoweza mwenye duka?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "No, the owner decides what each helper may do",
              "sw": "Hapana, mwenye duka anaamua kila msaidizi anaruhusiwa nini"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "Yes, always",
              "sw": "Ndiyo, kila wakati"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "Only on Sundays",
              "sw": "Jumapili tu"
            }
          }
        ]
      },
      {
        "id": "industries.q3",
        "prompt": {
          "en": "What does the PIN do?",
          "sw": "PIN inafanya nini?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "Pays suppliers",
              "sw": "Inalipa wasambazaji"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "Prints receipts",
              "sw": "Inachapisha risiti"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "Locks the app",
              "sw": "Inafunga programu"
            }
          }
        ]
      },
      {
        "id": "industries.q4",
        "prompt": {
          "en": "Which kind of business gets bookings?",
          "sw": "Aina gani ya biashara inapata miadi?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "A salon or barber",
              "sw": "Saluni au kinyozi"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "A hardware shop",
              "sw": "Duka la hardware"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "A kiosk",
              "sw": "Kioski"
            }
          }
        ]
      },
      {
        "id": "industries.q5",
        "prompt": {
          "en": "Who chooses the kind of business?",
          "sw": "Nani anachagua aina ya biashara?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "The rep, without telling the owner",
              "sw": "Mwakilishi, bila kumwambia mwenye duka"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "The owner, at set-up",
              "sw": "Mwenye duka, wakati wa kuanzisha"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "The customer",
              "sw": "Mteja"
            }
          }
        ]
      },
      {
        "id": "industries.q6",
        "prompt": {
          "en": "An owner asks you to keep their password safe for them. What do you do?",
          "sw": "Mwenye duka anakuomba umhifadhie nenosiri lake. Unafanya nini?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "Write it in the shop's notes in your portal",
              "sw": "Unaliandika kwenye maelezo ya duka kwenye portal yako"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "Keep it on your phone",
              "sw": "Unalihifadhi kwenye simu yako"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "Say no kindly: only the owner should know it",
              "sw": "Unakataa kwa upole: ni mwenye duka tu anayepaswa kulijua"
            }
          }
        ]
      }
    ]
  },
  {
    "id": "setup",
    "title": {
      "en": "Setting up a shop",
      "sw": "Kuanzisha duka"
    },
    "summary": {
      "en": "Getting an owner from the first screen to the first sale, with the shop counted for you.",
      "sw": "Kumfikisha mwenye duka kutoka skrini ya kwanza hadi mauzo ya kwanza, duka likihesabiwa kwako."
    },
    "minutes": 7,
    "lessons": [
      {
        "id": "before",
        "title": {
          "en": "Before you start",
          "sw": "Kabla ya kuanza"
        },
        "points": [
          {
            "en": "Save the shop in your portal first, with the owner's WhatsApp number. A number saved after the shop has joined does not count.",
            "sw": "Hifadhi duka kwenye portal yako kwanza, pamoja na namba ya WhatsApp ya mwenye duka. Namba iliyohifadhiwa baada ya duka kujiunga haihesabiki."
          },
          {
            "en": "Check the owner's phone together: the phone check in the app shows what works on it.",
            "sw": "Kagueni simu ya mwenye duka pamoja: ukaguzi wa simu kwenye programu unaonyesha kinachofanya kazi kwenye simu hiyo."
          },
          {
            "en": "On an iPhone, put Tellimoro on the home screen first: in a Safari tab, records can be deleted after some days without use.",
            "sw": "Kwenye iPhone, weka Tellimoro kwenye skrini ya mwanzo kwanza: ndani ya kichupo cha Safari, rekodi zinaweza kufutwa baada ya siku kadhaa bila kutumika."
          }
        ],
        "help": [
          "install-the-app",
          "phone-check"
        ]
      },
      {
        "id": "screens",
        "title": {
          "en": "The set-up screens",
          "sw": "Skrini za kuanzisha"
        },
        "points": [
          {
            "en": "Tap “Set up a shop”, then “I own the shop”. Let the owner hold the phone and tap.",
            "sw": "Gusa “Anzisha duka”, kisha “Mimi ni mwenye duka”. Mwache mwenye duka ashike simu na kugusa mwenyewe."
          },
          {
            "en": "Choose the kind of business, then fill in the business name and the owner's name and WhatsApp number.",
            "sw": "Chagua aina ya biashara, kisha jaza jina la biashara na jina na namba ya WhatsApp ya mwenye duka."
          },
          {
            "en": "An email and password back the shop up and open it on another phone. No network? The shop is saved on the phone and the account can be made later.",
            "sw": "Barua pepe na nenosiri vinahifadhi duka mtandaoni na kulifungua kwenye simu nyingine. Hakuna mtandao? Duka linahifadhiwa kwenye simu na akaunti inaweza kuwekwa baadaye."
          }
        ],
        "help": [
          "set-up-your-shop"
        ]
      },
      {
        "id": "code",
        "title": {
          "en": "Your code at set-up",
          "sw": "Msimbo wako wakati wa kuanzisha"
        },
        "points": [
          {
            "en": "When the owner starts from your link, your code is already in the “Set-up code” field.",
            "sw": "Mwenye duka akianza kupitia kiungo chako, msimbo wako tayari uko kwenye sehemu ya “Msimbo wa kuanzisha”."
          },
          {
            "en": "Setting up on their phone yourself? Type your code in “Set-up code”. When it is found, the field shows your name as the sales rep.",
            "sw": "Unaanzisha kwenye simu yao mwenyewe? Andika msimbo wako kwenye “Msimbo wa kuanzisha”. Ukipatikana, sehemu hiyo inaonyesha jina lako kama wakala wa mauzo."
          },
          {
            "en": "Each shop is counted once, for one rep only.",
            "sw": "Kila duka linahesabiwa mara moja tu, kwa mwakilishi mmoja."
          }
        ],
        "tip": {
          "en": "Check that the field shows your name before the owner taps “Start”.",
          "sw": "Hakikisha sehemu hiyo inaonyesha jina lako kabla mwenye duka hajagusa “Anza”."
        }
      },
      {
        "id": "first",
        "title": {
          "en": "The first sale",
          "sw": "Mauzo ya kwanza"
        },
        "points": [
          {
            "en": "Add three or four products together with the owner.",
            "sw": "Ongezeni bidhaa tatu au nne pamoja na mwenye duka."
          },
          {
            "en": "Let the owner make the first sale themselves, and send the receipt to their own phone.",
            "sw": "Mwache mwenye duka afanye mauzo ya kwanza mwenyewe, na atume risiti kwenye simu yake."
          },
          {
            "en": "Show the help button at the top of a screen: it opens a short guide to that screen.",
            "sw": "Onyesha kitufe cha msaada juu ya skrini: kinafungua mwongozo mfupi wa skrini hiyo."
          }
        ],
        "tip": {
          "en": "A shop that records its first sale with you is far more likely to keep using the app.",
          "sw": "Duka linalorekodi mauzo yake ya kwanza ukiwepo lina nafasi kubwa zaidi ya kuendelea kutumia programu."
        },
        "help": [
          "make-a-sale",
          "add-products"
        ]
      }
    ],
    "questions": [
      {
        "id": "setup.q1",
        "prompt": {
          "en": "Where do you type your code when you set up a shop's phone yourself?",
          "sw": "Unaandika msimbo wako wapi ukianzisha simu ya duka mwenyewe?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "In “Set-up code”",
              "sw": "Kwenye “Msimbo wa kuanzisha”"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "In the business name",
              "sw": "Kwenye jina la biashara"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "Nowhere",
              "sw": "Popote"
            }
          }
        ]
      },
      {
        "id": "setup.q2",
        "prompt": {
          "en": "Which phone number should you save for a shop?",
          "sw": "Unapaswa kuhifadhi namba gani ya simu kwa duka?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "Your own",
              "sw": "Yako mwenyewe"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "The owner's WhatsApp number that they will sign up with",
              "sw": "Namba ya WhatsApp ya mwenye duka atakayojisajili nayo"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "Any number",
              "sw": "Namba yoyote"
            }
          }
        ]
      },
      {
        "id": "setup.q3",
        "prompt": {
          "en": "Who should make the first sale?",
          "sw": "Nani afanye mauzo ya kwanza?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "You",
              "sw": "Wewe"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "A customer",
              "sw": "Mteja"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "The owner",
              "sw": "Mwenye duka"
            }
          }
        ]
      },
      {
        "id": "setup.q4",
        "prompt": {
          "en": "How many products should you add together at the start?",
          "sw": "Mwanzoni muongeze bidhaa ngapi pamoja?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "Three or four",
              "sw": "Tatu au nne"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "None",
              "sw": "Hakuna"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "All of them, before the first sale",
              "sw": "Zote, kabla ya mauzo ya kwanza"
            }
          }
        ]
      },
      {
        "id": "setup.q5",
        "prompt": {
          "en": "The owner taps “Set up a shop” and is asked “Who are you?”. What do they choose?",
          "sw": "Mwenye duka anagusa “Anzisha duka” na anaulizwa “Wewe ni nani?”. Achague nini?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "“I work in the shop”",
              "sw": "“Ninafanya kazi dukani”"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "“I own the shop”",
              "sw": "“Mimi ni mwenye duka”"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "Nothing: the rep answers for them",
              "sw": "Hakuna: mwakilishi anajibu kwa niaba yake"
            }
          }
        ]
      },
      {
        "id": "setup.q6",
        "prompt": {
          "en": "When must a shop be saved in your portal for its phone number to count?",
          "sw": "Duka lazima lihifadhiwe kwenye portal yako lini ili namba yake ya simu ihesabike?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "Before the owner sets up the shop",
              "sw": "Kabla mwenye duka hajaanzisha duka"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "Any time, even months later",
              "sw": "Wakati wowote, hata miezi baadaye"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "At the end of the month",
              "sw": "Mwisho wa mwezi"
            }
          }
        ]
      },
      {
        "id": "setup.q7",
        "prompt": {
          "en": "The owner has an iPhone and opens Tellimoro in Safari. What comes first?",
          "sw": "Mwenye duka ana iPhone na anafungua Tellimoro kwenye Safari. Nini kianze?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "Nothing special",
              "sw": "Hakuna kitu maalum"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "Open it in a private tab",
              "sw": "Kuifungua kwenye kichupo cha faragha"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "Put Tellimoro on the home screen and set up from its icon",
              "sw": "Kuweka Tellimoro kwenye skrini ya mwanzo na kuanzisha kupitia ikoni yake"
            }
          }
        ]
      },
      {
        "id": "setup.q8",
        "prompt": {
          "en": "There is no network during set-up. What happens?",
          "sw": "Hakuna mtandao wakati wa kuanzisha. Nini kinatokea?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "Set-up is impossible",
              "sw": "Haiwezekani kuanzisha"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "The shop is saved on the phone and the account can be made later",
              "sw": "Duka linahifadhiwa kwenye simu na akaunti inaweza kuwekwa baadaye"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "The records are lost",
              "sw": "Rekodi zinapotea"
            }
          },
          {
            "id": "d",
            "text": {
              "en": "A second phone is needed",
              "sw": "Simu ya pili inahitajika"
            }
          }
        ]
      }
    ]
  },
  {
    "id": "pitch",
    "title": {
      "en": "Pitch, demo and objections",
      "sw": "Kushawishi, maonyesho na pingamizi"
    },
    "summary": {
      "en": "What to ask, what to show, how to answer doubts and how to ask for the yes.",
      "sw": "Nini cha kuuliza, nini cha kuonyesha, jinsi ya kujibu mashaka na jinsi ya kuomba ndiyo."
    },
    "minutes": 9,
    "lessons": [
      {
        "id": "open",
        "title": {
          "en": "Opening the talk",
          "sw": "Kuanza mazungumzo"
        },
        "points": [
          {
            "en": "Greet, say your name and that you are from Tellimoro, and ask for a few minutes.",
            "sw": "Salimia, sema jina lako na kwamba unatoka Tellimoro, kisha omba dakika chache."
          },
          {
            "en": "Ask first: how do they keep deni, stock and the day's money today?",
            "sw": "Uliza kwanza: sasa hivi wanaweka vipi madeni, stoku na pesa za siku?"
          },
          {
            "en": "Listen for the problem: deni forgotten, stock lost, money that does not add up.",
            "sw": "Sikiliza tatizo: deni lililosahaulika, stoku iliyopotea, pesa zisizolingana."
          }
        ]
      },
      {
        "id": "demo",
        "title": {
          "en": "A short demo",
          "sw": "Maonyesho mafupi"
        },
        "points": [
          {
            "en": "Show only what fixes their problem: one sale, one sale on credit, a reminder and the Today screen.",
            "sw": "Onyesha tu kinachotatua tatizo lao: mauzo moja, mauzo moja kwa deni, ukumbusho na skrini ya Leo."
          },
          {
            "en": "Use a demo shop on your own phone, with products like theirs, and let the owner tap.",
            "sw": "Tumia duka la maonyesho kwenye simu yako, lenye bidhaa kama zao, na mwache mwenye duka aguse."
          },
          {
            "en": "Keep it under five minutes.",
            "sw": "Isizidi dakika tano."
          }
        ],
        "help": [
          "today-screen",
          "sell-on-credit"
        ]
      },
      {
        "id": "objections",
        "title": {
          "en": "Answering doubts",
          "sw": "Kujibu mashaka"
        },
        "points": [
          {
            "en": "“I use a book”: the app adds up for you, remembers every deni and sends the reminders.",
            "sw": "“Natumia daftari”: programu inakujumlishia, inakumbuka kila deni na inatuma vikumbusho."
          },
          {
            "en": "“No internet here”: it works offline and backs up when the network returns.",
            "sw": "“Hakuna intaneti hapa”: inafanya kazi bila mtandao na inahifadhi mtandaoni mtandao ukirudi."
          },
          {
            "en": "“It must be expensive”: starting is free, and a phone is enough.",
            "sw": "“Lazima iwe ghali”: kuanza ni bure, na simu inatosha."
          },
          {
            "en": "Never promise what the app does not do. If you do not know, say so and find out.",
            "sw": "Usiahidi kamwe kile programu haifanyi. Kama hujui, sema hivyo kisha ujue."
          }
        ]
      },
      {
        "id": "close",
        "title": {
          "en": "Asking for the yes",
          "sw": "Kuomba ndiyo"
        },
        "points": [
          {
            "en": "When the owner likes it, offer to set it up now, while you are there.",
            "sw": "Mwenye duka akiipenda, jitolee kuianzisha sasa hivi, ukiwa bado pale."
          },
          {
            "en": "Not today? Agree a day, set the follow-up date and send your link on WhatsApp.",
            "sw": "Si leo? Kubalianeni siku, weka tarehe ya kufuatilia na umtumie kiungo chako kwa WhatsApp."
          },
          {
            "en": "A no is fine: mark the shop “Not interested” with the reason. It shows the team what to improve.",
            "sw": "Hapana si tatizo: weka duka kama “Halina nia” pamoja na sababu. Inaionyesha timu nini cha kuboresha."
          }
        ],
        "tip": {
          "en": "An owner who starts later from your link is still counted for you.",
          "sw": "Mwenye duka akianza baadaye kupitia kiungo chako, duka lake bado linahesabiwa kwako."
        }
      }
    ],
    "questions": [
      {
        "id": "pitch.q1",
        "prompt": {
          "en": "How should a demo start?",
          "sw": "Maonyesho yanapaswa kuanzaje?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "With the owner's problem",
              "sw": "Kwa tatizo la mwenye duka"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "With the price list",
              "sw": "Kwa orodha ya bei"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "With every screen of the app",
              "sw": "Kwa kila skrini ya programu"
            }
          }
        ]
      },
      {
        "id": "pitch.q2",
        "prompt": {
          "en": "How long should a demo be?",
          "sw": "Maonyesho yanapaswa kuchukua muda gani?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "An hour",
              "sw": "Saa moja"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "Under five minutes",
              "sw": "Chini ya dakika tano"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "A whole day",
              "sw": "Siku nzima"
            }
          }
        ]
      },
      {
        "id": "pitch.q3",
        "prompt": {
          "en": "The owner says there is no internet here. What do you say?",
          "sw": "Mwenye duka anasema hakuna intaneti hapa. Unasema nini?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "Buy a router first",
              "sw": "Nunua router kwanza"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "Come back when there is network",
              "sw": "Nitarudi mtandao ukiwepo"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "It works offline and backs up later",
              "sw": "Inafanya kazi bila mtandao na inahifadhi mtandaoni baadaye"
            }
          }
        ]
      },
      {
        "id": "pitch.q4",
        "prompt": {
          "en": "May you promise a feature the app does not have?",
          "sw": "Je, unaweza kuahidi kipengele ambacho programu haina?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "Never",
              "sw": "Kamwe"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "If it closes the sale",
              "sw": "Ikiwa itakuletea usajili"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "Only to big shops",
              "sw": "Kwa maduka makubwa tu"
            }
          }
        ]
      },
      {
        "id": "pitch.q5",
        "prompt": {
          "en": "“I use a book.” What is the best answer?",
          "sw": "“Natumia daftari.” Jibu bora ni lipi?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "Books are old-fashioned",
              "sw": "Daftari zimepitwa na wakati"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "The app adds up for you and reminds your customers",
              "sw": "Programu inakujumlishia na kuwakumbusha wateja wako"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "Throw the book away",
              "sw": "Tupa daftari"
            }
          }
        ]
      },
      {
        "id": "pitch.q6",
        "prompt": {
          "en": "The owner likes the app but is too busy today. What do you do?",
          "sw": "Mwenye duka anaipenda programu lakini leo ana shughuli nyingi. Unafanya nini?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "Mark the shop “Signed up” anyway",
              "sw": "Unaweka duka kama “Limejisajili” hata hivyo"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "Forget the shop",
              "sw": "Unalisahau duka"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "Agree a day, set the follow-up date and send your link on WhatsApp",
              "sw": "Mnakubaliana siku, unaweka tarehe ya kufuatilia na kumtumia kiungo chako kwa WhatsApp"
            }
          }
        ]
      }
    ]
  },
  {
    "id": "pay",
    "title": {
      "en": "Your code, your shops and your pay",
      "sw": "Msimbo wako, maduka yako na malipo yako"
    },
    "summary": {
      "en": "How your shops are counted and confirmed, and the figures your pay is worked out from.",
      "sw": "Jinsi maduka yako yanavyohesabiwa na kuthibitishwa, na takwimu ambazo malipo yako yanahesabiwa kutoka kwazo."
    },
    "minutes": 8,
    "lessons": [
      {
        "id": "counted",
        "title": {
          "en": "How a shop is counted",
          "sw": "Jinsi duka linavyohesabiwa"
        },
        "points": [
          {
            "en": "A shop counts for you when the owner starts from your link, types your code at set-up, or signs up with the number you saved.",
            "sw": "Duka linahesabika kwako mwenye duka akianza kupitia kiungo chako, akiandika msimbo wako wakati wa kuanzisha, au akijisajili kwa namba uliyohifadhi."
          },
          {
            "en": "If two reps saved the same number, the one who saved it first gets the shop.",
            "sw": "Wawakilishi wawili wakihifadhi namba moja, aliyeihifadhi kwanza ndiye anapata duka."
          },
          {
            "en": "A number that belongs to a shop that had already joined does not count.",
            "sw": "Namba ya duka lililokuwa limeshajiunga haihesabiki."
          }
        ]
      },
      {
        "id": "confirmed",
        "title": {
          "en": "Marked and confirmed",
          "sw": "Imewekwa na imethibitishwa"
        },
        "points": [
          {
            "en": "Marking a shop “Signed up” on your list is your own note; Tellimoro confirms it when the shop really joins.",
            "sw": "Kuweka duka kama “Limejisajili” kwenye orodha yako ni kumbukumbu yako tu; Tellimoro inalithibitisha pale duka linapojiunga kweli."
          },
          {
            "en": "Confirmed shops show on the Signed up tab with their sales.",
            "sw": "Maduka yaliyothibitishwa yanaonekana kwenye kichupo cha Waliojisajili pamoja na mauzo yao."
          },
          {
            "en": "“Not confirmed yet” means no link, code or saved number matched: check with the owner which number they used.",
            "sw": "“Bado halijathibitishwa” maana yake hakuna kiungo, msimbo wala namba iliyohifadhiwa iliyolingana: muulize mwenye duka alitumia namba gani."
          }
        ]
      },
      {
        "id": "using",
        "title": {
          "en": "Shops that keep using it",
          "sw": "Maduka yanayoendelea kuitumia"
        },
        "points": [
          {
            "en": "A shop is “Using it” after {activeSales} sales.",
            "sw": "Duka linakuwa “Linaitumia” likishafikisha mauzo {activeSales}."
          },
          {
            "en": "A shop with fewer sales after {activeDays} days shows as “Not using it”: visit again and help them record their sales.",
            "sw": "Duka lenye mauzo machache zaidi baada ya siku {activeDays} linaonekana “Halitumii”: litembelee tena uwasaidie kurekodi mauzo yao."
          }
        ],
        "tip": {
          "en": "Your manager explains how your pay is worked out. It is based on the figures your portal shows: sign-ups, and shops using the app.",
          "sw": "Meneja wako anaeleza jinsi malipo yako yanavyohesabiwa. Yanatokana na takwimu zinazoonyeshwa kwenye portal yako: usajili, na maduka yanayotumia programu."
        }
      },
      {
        "id": "targets",
        "title": {
          "en": "Targets, ranking and honesty",
          "sw": "Malengo, msimamo na uaminifu"
        },
        "points": [
          {
            "en": "Every month has targets for shops talked to and sign-ups; Today shows how far you are and the days left.",
            "sw": "Kila mwezi una malengo ya maduka uliyozungumza nayo na usajili; Leo inaonyesha umefika wapi na siku zilizobaki."
          },
          {
            "en": "The Ranking tab shows the team's sign-ups this month.",
            "sw": "Kichupo cha Msimamo kinaonyesha usajili wa timu mwezi huu."
          },
          {
            "en": "Never sign up a made-up shop, a shop with your own number, or a shop without the owner's yes: your managers see how each shop was counted.",
            "sw": "Usisajili kamwe duka la kubuni, duka kwa namba yako mwenyewe, au duka bila idhini ya mwenye duka: wasimamizi wako wanaona jinsi kila duka lilivyohesabiwa."
          },
          {
            "en": "A paused account can see its numbers but cannot add shops: talk to your manager.",
            "sw": "Akaunti iliyosimamishwa inaweza kuona takwimu zake lakini haiwezi kuongeza maduka: ongea na meneja wako."
          }
        ]
      }
    ],
    "questions": [
      {
        "id": "pay.q1",
        "prompt": {
          "en": "Which of these counts a shop for you?",
          "sw": "Kipi kati ya hivi kinahesabu duka kwako?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "The owner types your code at set-up",
              "sw": "Mwenye duka anaandika msimbo wako wakati wa kuanzisha"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "You visit the shop once",
              "sw": "Unatembelea duka mara moja"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "The owner likes your pitch",
              "sw": "Mwenye duka anapenda ushawishi wako"
            }
          }
        ]
      },
      {
        "id": "pay.q2",
        "prompt": {
          "en": "Two reps saved the same number. Who gets the shop?",
          "sw": "Wawakilishi wawili walihifadhi namba moja. Nani anapata duka?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "Both",
              "sw": "Wote wawili"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "The one who saved it first",
              "sw": "Aliyeihifadhi kwanza"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "The one who saved it last",
              "sw": "Aliyeihifadhi mwisho"
            }
          }
        ]
      },
      {
        "id": "pay.q3",
        "prompt": {
          "en": "A shop shows “Not using it”. What should you do?",
          "sw": "Duka linaonyesha “Halitumii”. Ufanye nini?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "Nothing",
              "sw": "Hakuna kitu"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "Delete it from your list",
              "sw": "Ulifute kwenye orodha yako"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "Visit again and help them record sales",
              "sw": "Ulitembelee tena na uwasaidie kurekodi mauzo"
            }
          }
        ]
      },
      {
        "id": "pay.q4",
        "prompt": {
          "en": "Besides sign-ups, which figure matters most for your results?",
          "sw": "Mbali na usajili, takwimu ipi ina uzito zaidi kwa matokeo yako?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "Shops that keep using the app",
              "sw": "Maduka yanayoendelea kutumia programu"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "The number of visits",
              "sw": "Idadi ya ziara"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "The length of your notes",
              "sw": "Urefu wa maelezo yako"
            }
          }
        ]
      },
      {
        "id": "pay.q5",
        "prompt": {
          "en": "Where do you find your sign-up link and QR code?",
          "sw": "Unapata kiungo chako cha usajili na QR wapi?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "In the owner's app",
              "sw": "Kwenye programu ya mwenye duka"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "On your Today tab",
              "sw": "Kwenye kichupo chako cha Leo"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "On a paper from the office",
              "sw": "Kwenye karatasi kutoka ofisini"
            }
          }
        ]
      },
      {
        "id": "pay.q6",
        "prompt": {
          "en": "You marked a shop “Signed up” but it shows “Not confirmed yet”. What does that mean?",
          "sw": "Uliweka duka kama “Limejisajili” lakini linaonyesha “Bado halijathibitishwa”. Hiyo inamaanisha nini?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "It counts for you anyway",
              "sw": "Linahesabika kwako hata hivyo"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "Tellimoro has not matched it to your link, code or saved number",
              "sw": "Tellimoro haijalilinganisha na kiungo chako, msimbo wako wala namba uliyohifadhi"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "The shop has been deleted",
              "sw": "Duka limefutwa"
            }
          }
        ]
      },
      {
        "id": "pay.q7",
        "prompt": {
          "en": "A friend offers to sign up ten made-up shops for you. What do you do?",
          "sw": "Rafiki anajitolea kukusajilia maduka kumi ya kubuni. Unafanya nini?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "Accept",
              "sw": "Unakubali"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "Accept, but only five",
              "sw": "Unakubali, lakini matano tu"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "Say no: only real shops count, and your managers see how each was counted",
              "sw": "Unakataa: maduka halisi tu ndiyo yanahesabika, na wasimamizi wako wanaona jinsi kila moja lilivyohesabiwa"
            }
          }
        ]
      }
    ]
  }
];
