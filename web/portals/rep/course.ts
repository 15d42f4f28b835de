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
      "en": "What Tellimoro does for a shop and what a sales rep does every day.",
      "sw": "Tellimoro inafanya nini kwa duka na mwakilishi wa mauzo anafanya nini kila siku."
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
            "en": "Tellimoro is a shop program on the phone: sales, deni, stock and receipts in one place.",
            "sw": "Tellimoro ni programu ya duka kwenye simu: mauzo, deni, stoku na risiti mahali pamoja."
          },
          {
            "en": "It works without internet. Records go up to the cloud when the network comes back.",
            "sw": "Inafanya kazi bila intaneti. Rekodi zinapanda kwenye wingu mtandao ukirudi."
          },
          {
            "en": "Starting is free. The owner only needs a phone.",
            "sw": "Kuanza ni bure. Mwenye duka anahitaji simu tu."
          }
        ],
        "help": [
          "today-screen"
        ]
      },
      {
        "id": "job",
        "title": {
          "en": "Your job",
          "sw": "Kazi yako"
        },
        "points": [
          {
            "en": "Visit shops, show the app, and help owners start using it.",
            "sw": "Tembelea maduka, onyesha programu, na wasaidie wenye maduka kuanza kuitumia."
          },
          {
            "en": "Save every shop you talk to in the portal, with a follow-up date.",
            "sw": "Hifadhi kila duka unalozungumza nalo kwenye portal, na tarehe ya kufuatilia."
          },
          {
            "en": "A sign-up only counts when the shop really uses Tellimoro.",
            "sw": "Usajili unahesabika tu duka likitumia Tellimoro kweli."
          }
        ],
        "tip": {
          "en": "Save the shop while you are still there: it takes one minute.",
          "sw": "Hifadhi duka ukiwa bado pale: inachukua dakika moja."
        }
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
              "en": "No, it works offline",
              "sw": "Hapana, inafanya kazi bila mtandao"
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
              "en": "Shops that really start using Tellimoro",
              "sw": "Maduka yanayoanza kutumia Tellimoro kweli"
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
      "en": "How a sale is made, and the receipts and documents the shop can send.",
      "sw": "Jinsi mauzo yanavyofanywa, na risiti na nyaraka ambazo duka linaweza kutuma."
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
            "en": "Tap products or type a name, then choose how the customer pays.",
            "sw": "Gusa bidhaa au andika jina, kisha chagua jinsi mteja analipa."
          },
          {
            "en": "Cash, M-Pesa and credit can be mixed in one sale.",
            "sw": "Pesa taslimu, M-Pesa na mkopo vinaweza kuchanganywa kwenye mauzo moja."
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
        "id": "receipts",
        "title": {
          "en": "Receipts and documents",
          "sw": "Risiti na nyaraka"
        },
        "points": [
          {
            "en": "A receipt can be printed, or sent on WhatsApp or SMS as a link.",
            "sw": "Risiti inaweza kuchapishwa, au kutumwa kwa WhatsApp au SMS kama kiungo."
          },
          {
            "en": "Quotes can be made and turned into sales later.",
            "sw": "Makadirio yanaweza kutengenezwa na kugeuzwa mauzo baadaye."
          }
        ],
        "tip": {
          "en": "Show the owner a receipt sent to your own phone.",
          "sw": "Mwonyeshe mwenye duka risiti iliyotumwa kwa simu yako."
        }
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
              "sw": "Hakuna"
            }
          }
        ]
      },
      {
        "id": "selling.q3",
        "prompt": {
          "en": "Can one sale be paid partly in cash and partly by M-Pesa?",
          "sw": "Je, mauzo moja yanaweza kulipwa kwa pesa taslimu na M-Pesa?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "No",
              "sw": "Hapana"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "Only on a computer",
              "sw": "Kwenye kompyuta tu"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "Yes",
              "sw": "Ndiyo"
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
              "sw": "Bei inayotolewa inayoweza kuwa mauzo baadaye"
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
              "sw": "Kuzieleza"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "Send one to your own phone and show it",
              "sw": "Tuma moja kwa simu yako na uionyeshe"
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
      "en": "Keeping customers, their debts and the day's money.",
      "sw": "Kuweka wateja, madeni yao na pesa za siku."
    },
    "minutes": 7,
    "lessons": [
      {
        "id": "deni",
        "title": {
          "en": "Customers and deni",
          "sw": "Wateja na deni"
        },
        "points": [
          {
            "en": "A sale on credit is linked to a customer and shows on their page.",
            "sw": "Mauzo ya mkopo yanaunganishwa na mteja na kuonekana kwenye ukurasa wake."
          },
          {
            "en": "The owner can send a polite reminder on WhatsApp.",
            "sw": "Mwenye duka anaweza kutuma ukumbusho wa heshima kwa WhatsApp."
          },
          {
            "en": "Payments settle the oldest debts first.",
            "sw": "Malipo yanalipa madeni ya zamani kwanza."
          }
        ],
        "help": [
          "sell-on-credit",
          "record-a-payment"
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
            "en": "Cash-up compares the money counted with what the app expects.",
            "sw": "Kufunga hesabu kunalinganisha pesa zilizohesabiwa na zile programu inatarajia."
          },
          {
            "en": "Expenses are recorded so that profit is true.",
            "sw": "Matumizi yanarekodiwa ili faida iwe ya kweli."
          }
        ]
      }
    ],
    "questions": [
      {
        "id": "money.q1",
        "prompt": {
          "en": "Where does a credit sale show?",
          "sw": "Mauzo ya mkopo yanaonekana wapi?"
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
              "sw": "Popote"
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
          "en": "A payment from a customer settles which debt first?",
          "sw": "Malipo ya mteja yanalipa deni lipi kwanza?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "The newest",
              "sw": "La karibuni"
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
          "en": "How can the owner remind a customer about deni?",
          "sw": "Mwenye duka anawezaje kumkumbusha mteja kuhusu deni?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "By a WhatsApp reminder from the app",
              "sw": "Kwa ukumbusho wa WhatsApp kutoka programu"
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
          "sw": "Kufunga hesabu kunafanya nini?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "Deletes the day's sales",
              "sw": "Kufuta mauzo ya siku"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "Sends money to the bank",
              "sw": "Kutuma pesa benki"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "Compares counted money with what the app expects",
              "sw": "Kulinganisha pesa zilizohesabiwa na zinazotarajiwa"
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
              "en": "Because the law says so",
              "sw": "Kwa sababu sheria inasema"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "To slow the phone",
              "sw": "Kupunguza kasi ya simu"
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
      "en": "Adding products, units and prices, and keeping stock right.",
      "sw": "Kuongeza bidhaa, vipimo na bei, na kuweka stoku sawa."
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
            "en": "A product has a name, a price and, if wanted, a buying price.",
            "sw": "Bidhaa ina jina, bei na, ukitaka, bei ya kununua."
          },
          {
            "en": "One product can be sold in several units, for example a piece and a dozen.",
            "sw": "Bidhaa moja inaweza kuuzwa kwa vipimo kadhaa, kwa mfano kipande na dazeni."
          },
          {
            "en": "Barcodes can be scanned with the phone's camera.",
            "sw": "Misimbo pau inaweza kusomwa kwa kamera ya simu."
          }
        ],
        "help": [
          "add-products"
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
            "en": "Purchases add stock; sales take it away.",
            "sw": "Manunuzi yanaongeza stoku; mauzo yanaiondoa."
          },
          {
            "en": "A stocktake corrects the counts when they are wrong.",
            "sw": "Kuhesabu stoku kunasahihisha idadi ikiwa si sahihi."
          }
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
              "en": "A customer",
              "sw": "Mteja"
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
          "sw": "Kuhesabu stoku ni kwa ajili ya nini?"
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
              "en": "To see profit",
              "sw": "Kuona faida"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "It is required",
              "sw": "Ni lazima"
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
      "en": "How the app fits each kind of shop, and how helpers and the PIN keep it safe.",
      "sw": "Jinsi programu inavyofaa kila aina ya duka, na jinsi wasaidizi na PIN wanavyoilinda."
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
            "en": "At set-up the owner picks the kind of business: the app then shows the right tools.",
            "sw": "Wakati wa kuanza mwenye duka anachagua aina ya biashara: programu inaonyesha zana zinazofaa."
          },
          {
            "en": "Salons get bookings, pharmacies expiry dates, hardware shops units.",
            "sw": "Saluni zinapata miadi, maduka ya dawa tarehe za kuisha, maduka ya vifaa vipimo."
          }
        ]
      },
      {
        "id": "helpers",
        "title": {
          "en": "Helpers and security",
          "sw": "Wasaidizi na usalama"
        },
        "points": [
          {
            "en": "The owner can add helpers who sell but cannot see everything.",
            "sw": "Mwenye duka anaweza kuongeza wasaidizi wanaouza lakini hawaoni kila kitu."
          },
          {
            "en": "A PIN locks the app when the phone is left on the counter.",
            "sw": "PIN inafunga programu simu ikiachwa kaunta."
          }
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
          "en": "Can a helper see everything the owner sees?",
          "sw": "Je, msaidizi anaweza kuona kila kitu mwenye duka anaona?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "No, the owner decides",
              "sw": "Hapana, mwenye duka anaamua"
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
              "sw": "Kulipa wasambazaji"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "Prints receipts",
              "sw": "Kuchapisha risiti"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "Locks the app",
              "sw": "Kufunga programu"
            }
          }
        ]
      },
      {
        "id": "industries.q4",
        "prompt": {
          "en": "Which kind of shop gets bookings?",
          "sw": "Aina gani ya duka inapata miadi?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "A salon",
              "sw": "Saluni"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "A hardware shop",
              "sw": "Duka la vifaa"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "A kiosk",
              "sw": "Kibanda"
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
              "en": "The rep, secretly",
              "sw": "Mwakilishi, kwa siri"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "The owner at set-up",
              "sw": "Mwenye duka wakati wa kuanza"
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
      "en": "Getting an owner from the first screen to the first sale.",
      "sw": "Kumfikisha mwenye duka kutoka skrini ya kwanza hadi mauzo ya kwanza."
    },
    "minutes": 7,
    "lessons": [
      {
        "id": "start",
        "title": {
          "en": "The first screens",
          "sw": "Skrini za kwanza"
        },
        "points": [
          {
            "en": "The owner chooses a language, the kind of business and the shop's name.",
            "sw": "Mwenye duka anachagua lugha, aina ya biashara na jina la duka."
          },
          {
            "en": "Setting up on their phone yourself? Type your code in “Sales rep or invite code”.",
            "sw": "Unaanzisha kwenye simu yao mwenyewe? Andika msimbo wako kwenye “Sales rep or invite code”."
          },
          {
            "en": "Use the phone number the owner will sign up with, so the shop is counted.",
            "sw": "Tumia namba ya simu ambayo mwenye duka atajisajili nayo, ili duka lihesabiwe."
          }
        ]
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
            "sw": "Ongeza bidhaa tatu au nne pamoja na mwenye duka."
          },
          {
            "en": "Let the owner make the first sale themselves.",
            "sw": "Mwache mwenye duka afanye mauzo ya kwanza mwenyewe."
          }
        ],
        "tip": {
          "en": "A shop that records its first sale with you is far more likely to keep using the app.",
          "sw": "Duka linalorekodi mauzo yake ya kwanza ukiwepo lina nafasi kubwa zaidi ya kuendelea kutumia programu."
        },
        "help": [
          "make-a-sale"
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
              "en": "In “Sales rep or invite code”",
              "sw": "Kwenye “Sales rep or invite code”"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "In the shop's name",
              "sw": "Kwenye jina la duka"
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
              "en": "The one the owner will sign up with",
              "sw": "Ile mwenye duka atajisajili nayo"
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
              "en": "All of them",
              "sw": "Zote"
            }
          }
        ]
      },
      {
        "id": "setup.q5",
        "prompt": {
          "en": "What does the owner choose first?",
          "sw": "Mwenye duka anachagua nini kwanza?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "A printer",
              "sw": "Printa"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "A language",
              "sw": "Lugha"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "A supplier",
              "sw": "Msambazaji"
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
      "en": "What to say, what to show and how to answer doubts.",
      "sw": "Nini cha kusema, nini cha kuonyesha na jinsi ya kujibu mashaka."
    },
    "minutes": 9,
    "lessons": [
      {
        "id": "demo",
        "title": {
          "en": "A short demo",
          "sw": "Maonyesho mafupi"
        },
        "points": [
          {
            "en": "Start with the owner's problem: deni forgotten, stock lost, money not adding up.",
            "sw": "Anza na tatizo la mwenye duka: deni lililosahaulika, stoku iliyopotea, pesa zisizolingana."
          },
          {
            "en": "Show one sale, one credit sale and the Today screen. Keep it under five minutes.",
            "sw": "Onyesha mauzo moja, mauzo ya mkopo moja na skrini ya Leo. Isizidi dakika tano."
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
            "en": "“I use a book”: the app adds up for you and reminds customers.",
            "sw": "“Natumia daftari”: programu inakujumlishia na kuwakumbusha wateja."
          },
          {
            "en": "“No internet here”: it works offline.",
            "sw": "“Hakuna intaneti hapa”: inafanya kazi bila mtandao."
          },
          {
            "en": "Never promise what the app does not do.",
            "sw": "Usiahidi kamwe kile programu haifanyi."
          }
        ]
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
              "sw": "Na tatizo la mwenye duka"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "With the price list",
              "sw": "Na orodha ya bei"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "With every screen of the app",
              "sw": "Na kila skrini ya programu"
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
          "en": "The owner says there is no internet. What do you say?",
          "sw": "Mwenye duka anasema hakuna intaneti. Unasema nini?"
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
              "en": "Come back later",
              "sw": "Rudi baadaye"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "It works offline",
              "sw": "Inafanya kazi bila mtandao"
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
              "sw": "Ikiwa itafunga mauzo"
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
          "en": "“I use a book.” The best answer?",
          "sw": "“Natumia daftari.” Jibu bora?"
        },
        "options": [
          {
            "id": "a",
            "text": {
              "en": "Books are old",
              "sw": "Daftari ni za zamani"
            }
          },
          {
            "id": "b",
            "text": {
              "en": "The app adds up for you and reminds customers",
              "sw": "Programu inakujumlishia na kuwakumbusha wateja"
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
      "en": "How your shops are counted and what counts for your pay.",
      "sw": "Jinsi maduka yako yanavyohesabiwa na kinachohesabika kwa malipo yako."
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
            "en": "A shop counts when the owner opens your link, types your code at set-up, or signs up with the number you saved.",
            "sw": "Duka linahesabika mwenye duka akifungua kiungo chako, akiandika msimbo wako wakati wa kuanza, au akijisajili kwa namba uliyohifadhi."
          },
          {
            "en": "If two reps saved the same number, the one who saved it first gets the shop.",
            "sw": "Wawakilishi wawili wakihifadhi namba moja, aliyeihifadhi kwanza anapata duka."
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
            "sw": "Duka ni “Linaitumia” baada ya mauzo {activeSales}."
          },
          {
            "en": "A shop with fewer sales after {activeDays} days shows as “Not using it”: visit again.",
            "sw": "Duka lenye mauzo machache baada ya siku {activeDays} linaonekana “Halitumii”: litembelee tena."
          }
        ],
        "tip": {
          "en": "Your pay follows shops that keep using the app, not only sign-ups.",
          "sw": "Malipo yako yanafuata maduka yanayoendelea kutumia programu, si usajili pekee."
        }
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
              "sw": "Mwenye duka anaandika msimbo wako wakati wa kuanza"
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
              "en": "Delete it",
              "sw": "Lifute"
            }
          },
          {
            "id": "c",
            "text": {
              "en": "Visit again and help them record sales",
              "sw": "Litembelee tena na uwasaidie kurekodi mauzo"
            }
          }
        ]
      },
      {
        "id": "pay.q4",
        "prompt": {
          "en": "What does your pay follow?",
          "sw": "Malipo yako yanafuata nini?"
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
          "en": "Where do you find your link and QR code?",
          "sw": "Unapata kiungo chako na QR wapi?"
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
      }
    ]
  }
];
