// A debt reminder written by the assistant for one customer. Its send links note the reminder
// as the card's own do, so the customer is not reminded twice for the same step.
import { MessageCircle, MessageSquare } from "lucide-react";
import type { AiAvailability } from "../../lib/ai";
import { useT } from "../../lib/i18n/useT";
import type { ReminderChannel } from "../../lib/insights";
import { normalizePhone, smsLink, whatsappLink } from "../../lib/region";
import { MessageWriter } from "../ai/MessageWriter";
import { Sheet } from "../kit";

export interface ReminderBlanks {
  name: string;
  amount: string;
  date: string;
  business: string;
  days: number;
}

export function ReminderWriterSheet(props: {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  availability: AiAvailability;
  phone: string;
  late: boolean;
  blanks: ReminderBlanks;
  onSent: (channel: ReminderChannel) => void;
}) {
  const t = useT();
  const { phone, blanks } = props;
  return (
    <Sheet open={props.open} onOpenChange={props.onOpenChange} title={t("msgReminderTitle", { name: blanks.name })}>
      <MessageWriter
        purpose="reminder"
        availability={props.availability}
        business={blanks.business}
        late={props.late}
        values={{ ...blanks }}
        actions={(text) => (
          <>
            <a className="btn btn-primary" href={whatsappLink(phone, text)} target="_blank" rel="noreferrer" onClick={() => props.onSent("whatsapp")}>
              <MessageCircle aria-hidden="true" />
              {t("remindWhatsapp")}
            </a>
            {normalizePhone(phone) ? (
              <a className="btn btn-secondary" href={smsLink(phone, text)} onClick={() => props.onSent("sms")}>
                <MessageSquare aria-hidden="true" />
                {t("remindSms")}
              </a>
            ) : null}
          </>
        )}
      />
    </Sheet>
  );
}
