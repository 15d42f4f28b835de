// The reminder of what is owed, ready to send on WhatsApp or by SMS.
import type { Customer } from "../../lib/customers";
import { useT } from "../../lib/i18n/useT";
import { normalizePhone, smsLink, whatsappLink } from "../../lib/region";

export function ReminderCard({ customer, text }: { customer: Customer; text: string }) {
  const t = useT();
  return (
    <section className="card customer-reminder" aria-labelledby="customer-reminder-title">
      <h2 id="customer-reminder-title">{t("sendReminder")}</h2>
      <p className="reminder-text">{text}</p>
      <div className="customer-reminder-actions">
        <a className="btn btn-whatsapp" href={whatsappLink(customer.phone, text)} target="_blank" rel="noreferrer">
          {t("remindWhatsapp")}
        </a>
        {normalizePhone(customer.phone) && (
          <a className="btn btn-secondary" href={smsLink(customer.phone, text)}>
            {t("remindSms")}
          </a>
        )}
      </div>
    </section>
  );
}
