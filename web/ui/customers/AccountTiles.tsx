// The customer page's figures and actions: what they owe or have paid ahead, their limit and
// price level, and the ways to sell, take money and reach them.
import { MessageCircle, Phone } from "lucide-react";
import { useToolOn } from "../../data/remote-config";
import type { Customer } from "../../lib/customers";
import { useT } from "../../lib/i18n/useT";
import { telLink, whatsappLink } from "../../lib/region";
import { ButtonLink, StatTile } from "../kit";
import { ContainersHeld } from "../deliveries/ContainersHeld";

export function AccountTiles({ customer, balance, owner, levelName, money }: { customer: Customer; balance: number; owner: boolean; levelName?: string; money: (x: number) => string }) {
  const t = useT();
  const limit = customer.credit_limit;
  return (
    <div className="tiles">
      {balance >= 0 ? (
        <StatTile label={t("owesYou")} value={<span data-balance={balance}>{money(balance)}</span>} tone={balance > 0 ? "warn" : "good"} />
      ) : (
        <StatTile label={t("paidInAdvance")} value={<span data-balance={balance}>{money(-balance)}</span>} tone="good" />
      )}
      {owner && typeof limit === "number" && <StatTile label={t("creditLimitShort")} value={money(limit)} tone={balance > limit ? "bad" : "neutral"} />}
      {levelName && <StatTile label={t("priceLevel")} value={levelName} />}
    </div>
  );
}

export function AccountActions({ customer, onReceive }: { customer: Customer; onReceive: () => void }) {
  const t = useT();
  const bookings = useToolOn("bookings");
  const call = telLink(customer.phone);
  return (
    <div className="page-actions customer-actions">
      <ButtonLink to={`/sales/new?customer=${encodeURIComponent(customer.id)}`}>{t("newSale")}</ButtonLink>
      <button type="button" className="btn btn-secondary" onClick={onReceive}>
        {t("receivePayment")}
      </button>
      {call && (
        <a className="btn btn-secondary" href={call}>
          <Phone aria-hidden="true" /> {t("call")}
        </a>
      )}
      {customer.phone && (
        <a className="btn btn-secondary" href={whatsappLink(customer.phone, "")} target="_blank" rel="noreferrer">
          <MessageCircle aria-hidden="true" /> {t("whatsapp")}
        </a>
      )}
      {bookings && (
        <ButtonLink kind="secondary" to={`/bookings?customer=${encodeURIComponent(customer.id)}`}>
          {t("bookAdd")}
        </ButtonLink>
      )}
      <ContainersHeld customerId={customer.id} />
    </div>
  );
}
