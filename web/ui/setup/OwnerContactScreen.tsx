import { useState, type FormEvent, type ReactNode } from "react";
import { useAccount } from "../../data/account";
import { updateBusiness, type Business } from "../../data/business";
import { useBusiness, useRole, useUserName } from "../../data/live";
import { requestSync } from "../../data/scheduler";
import { useT } from "../../lib/i18n/useT";
import { currentCountry, localPhone } from "../../lib/region";
import { checkOwnerContact, focusFirstError, needsOwnerContact, type ContactField, type TypedContact } from "../../lib/setup";
import { Button } from "../kit";
import { LogoMark } from "../splash";
import { OwnerContactFields } from "./OwnerContactFields";
import "./setup.css";

export interface OwnerContactScreenProps {
  business: Business;
  userName: string | null | undefined;
}

function initialContact(business: Business, userName: string | null | undefined, accountEmail: string): TypedContact {
  const owner = business.settings?.owner;
  const country = currentCountry();
  return {
    name: owner?.name?.trim() || userName || "",
    whatsapp: owner?.whatsapp ? localPhone(owner.whatsapp, country) : business.phone || "",
    email: owner?.email || accountEmail || "",
  };
}

/** Stops an owner whose shop lacks the owner's name or WhatsApp number until both are given. */
export function OwnerContactScreen({ business, userName }: OwnerContactScreenProps) {
  const t = useT();
  const account = useAccount();
  const [typed, setTyped] = useState<TypedContact>(() => initialContact(business, userName, account?.email ?? ""));
  const [errors, setErrors] = useState<ContactField[]>([]);
  const [busy, setBusy] = useState(false);
  const [failure, setFailure] = useState("");

  async function submit(event: FormEvent) {
    event.preventDefault();
    if (busy) return;
    const { contact, errors: found } = checkOwnerContact(typed, currentCountry());
    setErrors(found);
    if (found.length) {
      focusFirstError();
      return;
    }
    setBusy(true);
    setFailure("");
    try {
      await updateBusiness((cur) => ({
        settings: { ...(cur.settings ?? {}), owner: contact },
        ...(cur.phone?.trim() ? {} : { phone: typed.whatsapp.trim() }),
      }));
      void requestSync().catch(() => {});
    } catch (e) {
      setFailure(e instanceof Error ? e.message : String(e));
    } finally {
      setBusy(false);
    }
  }

  return (
    <main className="setup-screen owner-contact-screen" role="dialog" aria-modal="true" aria-labelledby="owner-contact-title">
      <div className="setup-inner">
        <div className="setup-brand">
          <LogoMark size={48} />
        </div>
        <h1 id="owner-contact-title">{t("ownerContactTitle")}</h1>
        <p className="setup-lead">{t("ownerContactBody")}</p>
        <form className="setup-form" onSubmit={submit} noValidate>
          <OwnerContactFields value={typed} onChange={setTyped} errors={errors} />
          {failure && (
            <p className="field-error" role="alert">
              {failure}
            </p>
          )}
          <Button type="submit" disabled={busy}>
            {t("ownerContactSave")}
          </Button>
        </form>
      </div>
    </main>
  );
}

/**
 * The owner-contact screen where the gate puts it: only for the owner, once the device's user
 * name is known, and only while the business lacks the contact. It goes away by itself when
 * the saved record is complete.
 */
export function OwnerContactOverlay(): ReactNode {
  const role = useRole();
  const userName = useUserName();
  const business = useBusiness() as Business | null | undefined;
  if (role !== "owner" || userName === undefined || !business || !needsOwnerContact(business)) return null;
  return <OwnerContactScreen key={business.id} business={business} userName={userName} />;
}
