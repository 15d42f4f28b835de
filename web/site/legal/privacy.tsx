// The privacy policy's text.
import { siteConfig } from "../config";
import { MailLink, type LegalSection } from "./LegalPage";

const name = siteConfig.name;

export const privacySections: LegalSection[] = [
  {
    heading: "Who we are",
    body: (
      <p>
        {name} is a point-of-sale and record-keeping app for small businesses, run by {siteConfig.operator}. This policy explains what the app collects, why, and what you can
        ask of us. Questions: <MailLink subject="Tellimoro privacy question" />.
      </p>
    ),
  },
  {
    heading: "What we collect",
    body: (
      <ul>
        <li>About you and your business: your name, e-mail address or phone number, and the business details you enter (name, kind of business, phone, address, KRA PIN).</li>
        <li>Your business records: sales, customers, debts, products, stock, expenses and the other records you make in the app.</li>
        <li>If you link an M-Pesa till, the payment notices of that till, so that payments can be matched to sales.</li>
        <li>How the app is used: which screens are opened, errors, the app version, the kind of phone and browser, the language and time zone. We never record what you type.</li>
      </ul>
    ),
  },
  {
    heading: "What the app uses on your phone",
    body: (
      <ul>
        <li>The camera, only when you scan a barcode or photograph a page or receipt.</li>
        <li>One contact that you pick, when you add a customer from your contacts; never your whole address book.</li>
        <li>Nearby devices, to find and print to Bluetooth and network printers.</li>
        <li>Notifications, for reminders you ask for.</li>
        <li>Fingerprint or face, if you choose to unlock the app with them; the check happens on the phone and nothing of it reaches us.</li>
        <li>The app does not use your location.</li>
      </ul>
    ),
  },
  {
    heading: "Why we use it",
    body: (
      <ul>
        <li>To run the app: keep your records, back them up and copy them to your other phones and helpers.</li>
        <li>To keep your account safe and let you recover it.</li>
        <li>To find and fix faults, and to learn which parts of the app are used so that we improve them.</li>
        <li>To answer you when you write to us.</li>
      </ul>
    ),
  },
  {
    heading: "Your customers' details",
    body: (
      <p>
        The names, phone numbers and debts of your customers that you record belong to your business; we keep them only to provide the app to you, and never contact your customers or
        sell their details. You are responsible for having a good reason to keep them, and for deleting them when a customer asks.
      </p>
    ),
  },
  {
    heading: "Who we share it with",
    body: (
      <ul>
        <li>Our hosted database and sign-in service, which stores your records in the European Union.</li>
        <li>The companies that host our web site and deliver the app.</li>
        <li>The mobile-money operator, only for a till you choose to link.</li>
        <li>The app store you install the app from, which sees installs and crash reports under its own policy.</li>
      </ul>
    ),
  },
  {
    heading: "How long we keep it",
    body: (
      <p>
        We keep your records while you have an account. When you delete your account, we delete your records within 30 days. Usage records that are not linked to an account are kept
        for up to two years.
      </p>
    ),
  },
  {
    heading: "Your rights",
    body: (
      <p>
        Under Kenya's Data Protection Act, 2019, you may ask to see the personal data we hold about you, to correct it, to have it deleted, or to object to how we use it. Write to{" "}
        <MailLink subject="Tellimoro data request" />. If you are not satisfied with our answer, you may complain to the Office of the Data Protection Commissioner.
      </p>
    ),
  },
  {
    heading: "Keeping it safe",
    body: <p>Records travel encrypted between your phone and our servers, each business can only reach its own records, and a PIN can lock the app on a shared phone.</p>,
  },
  {
    heading: "Children",
    body: <p>{name} is for businesses and is not meant for anyone under 18.</p>,
  },
  {
    heading: "Changes to this policy",
    body: <p>When we change this policy we update the date above, and tell you in the app when the change matters to you.</p>,
  },
];
