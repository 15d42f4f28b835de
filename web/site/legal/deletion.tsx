// The account-deletion page's text.
import { MailLink, type LegalSection } from "./LegalPage";

export const deletionSections: LegalSection[] = [
  {
    heading: "How to ask",
    body: (
      <>
        <p>
          Write to <MailLink subject="Delete my Tellimoro account" /> from the e-mail address of your account. If your account has no e-mail address, give the business's phone number
          and name instead.
        </p>
        <p>We may ask one question to make sure the account is yours. Your account is deleted within 30 days of your request.</p>
        <p>Before you ask, you can save a copy of your records in the app under More, Business record.</p>
      </>
    ),
  },
  {
    heading: "What is deleted",
    body: (
      <ul>
        <li>Your account, with your name and contact details.</li>
        <li>Your business and all its records: sales, customers, debts, products, stock, expenses and the rest.</li>
        <li>The usage and error records linked to your account.</li>
      </ul>
    ),
  },
  {
    heading: "The copy on your phone",
    body: <p>The app keeps a copy of your records on each phone it was used on. That copy goes only when you uninstall the app or clear the site's data in your browser.</p>,
  },
];
