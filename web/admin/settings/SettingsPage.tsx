// Platform-wide settings: the support contacts the shop app shows.
import { useEffect, useState } from "react";
import { Button, Field } from "../../ui/kit";
import { adminApi } from "../api";
import { adminCan, useMe } from "../me";
import { useAdminQuery } from "../query";
import { adminAction, ErrorBox, Loading, PageFrame, Section } from "../ui/blocks";
import "./settings.css";

interface Settings {
  support_whatsapp: string;
  support_phone: string;
}

export function SettingsPage() {
  const q = useAdminQuery(["settings"], () => adminApi.settings() as Promise<unknown> as Promise<Settings | null>);
  return (
    <PageFrame title="Settings" description="Platform-wide settings.">
      {q.error && !q.data ? <ErrorBox error={q.error} onRetry={q.refetch} /> : q.data === undefined ? <Loading /> : <SupportForm stored={q.data ?? { support_whatsapp: "", support_phone: "" }} />}
    </PageFrame>
  );
}

function SupportForm({ stored }: { stored: Settings }) {
  const may = adminCan(useMe(), "everything");
  const [whatsapp, setWhatsapp] = useState(stored.support_whatsapp);
  const [phone, setPhone] = useState(stored.support_phone);
  useEffect(() => {
    setWhatsapp(stored.support_whatsapp);
    setPhone(stored.support_phone);
  }, [stored.support_whatsapp, stored.support_phone]);
  return (
    <Section title="Support contacts">
      <div className="admin-form">
        <Field label="Support WhatsApp number" type="tel" value={whatsapp} onChange={setWhatsapp} readOnly={!may} hint="Shown to a shop when its account is suspended, so the owner can reach you." />
        <Field label="Support phone number" type="tel" value={phone} onChange={setPhone} readOnly={!may} hint="Kept for the in-app help pages; not shown in the app yet." />
        {may ? (
          <Button className="btn-small" onClick={() => void adminAction(() => adminApi.saveSettings({ support_whatsapp: whatsapp.trim(), support_phone: phone.trim() }), "Settings saved")}>
            Save settings
          </Button>
        ) : null}
      </div>
    </Section>
  );
}
