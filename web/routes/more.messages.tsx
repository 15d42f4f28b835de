// Writing a message to the shop's customers with the assistant, then sending it on WhatsApp or
// copying it.
import { MessageCircle } from "lucide-react";
import { useBusiness, useRole } from "../data/live";
import { useFeature } from "../data/remote-config";
import { pageGate } from "../data/rights";
import { useAiAvailability } from "../lib/ai";
import { useT } from "../lib/i18n/useT";
import { whatsappLink } from "../lib/region";
import { CopyButton } from "../ui/ai/CopyButton";
import { MessageWriter } from "../ui/ai/MessageWriter";
import { PageGateView } from "../ui/page-gate";
import { PageHeader } from "../ui/page-header";

export default function MessagesPage() {
  const t = useT();
  const role = useRole();
  const feature = useFeature("ai_messages");
  const availability = useAiAvailability("ai_messages");
  const business = useBusiness();
  const gate = pageGate({ role, ownerOnly: true, partOn: feature });
  if (gate !== "open") return <PageGateView gate={gate} title={t("msgTitle")} back="/more" />;
  return (
    <section className="page messages-page" data-page="messages">
      <PageHeader title={t("msgTitle")} back="/more" />
      <p className="hint">{t("msgIntro")}</p>
      <MessageWriter
        purpose="promo"
        availability={availability}
        business={business?.name ?? ""}
        actions={(text) => (
          <>
            <a className="btn btn-whatsapp" href={whatsappLink("", text)} target="_blank" rel="noopener noreferrer">
              <MessageCircle aria-hidden="true" /> {t("msgSendWhatsApp")}
            </a>
            <CopyButton text={text} />
          </>
        )}
      />
    </section>
  );
}
