// The new business form: the kind first, then the details, the owner's contact and, for an
// owner with an e-mail, the account's password.
import { useRef, useState, type FormEvent } from "react";
import { useAccount } from "../../data/account";
import { EmailTakenError, signUp } from "../../data/account";
import { createBusiness, defaultModules } from "../../data/business";
import { useOnline } from "../../data/live";
import { requestSync } from "../../data/scheduler";
import { useLanguage } from "../../lib/i18n/store";
import { useT } from "../../lib/i18n/useT";
import { IndustryPicker, IndustrySummary, ModuleSwitches, industryPreset, industryText } from "../../lib/industries";
import { hasStarterList } from "../../lib/products/starter";
import { CountrySelect, guessCountry, setCountry } from "../../lib/region";
import {
  checkBusinessForm,
  checkCode,
  clearPendingCode,
  focusFirstError,
  getPendingCode,
  isPlausibleCode,
  passwordPart,
  savePendingCode,
  setupRequest,
  type BusinessForm,
  type CodeAnswer,
  type FormField,
} from "../../lib/setup";
import { Button, Field, toast } from "../kit";
import { OwnerContactFields } from "./OwnerContactFields";

export interface NewBusinessProps {
  byHelper: boolean;
  /** Leaves the form (from its first part). */
  onLeave: () => void;
  /** "Sign in instead" with the e-mail typed so far. */
  onSignIn: (email: string) => void;
}

const TOAST_MS = 10_000;

function startingForm(accountEmail: string): BusinessForm {
  return {
    industry: null,
    country: guessCountry(),
    name: "",
    helperName: "",
    contact: { name: "", whatsapp: "", email: accountEmail },
    password: "",
    phone: "",
    code: getPendingCode() ?? "",
    modules: { ...defaultModules() },
  };
}

export function NewBusiness({ byHelper, onLeave, onSignIn }: NewBusinessProps) {
  const t = useT();
  const language = useLanguage();
  const account = useAccount();
  const online = useOnline();
  const [form, setForm] = useState<BusinessForm>(() => startingForm(account?.email ?? ""));
  const [part, setPart] = useState<"industry" | "details">("industry");
  const [errors, setErrors] = useState<FormField[]>([]);
  const [codeFound, setCodeFound] = useState<CodeAnswer | null>(null);
  const [codeNotFound, setCodeNotFound] = useState(false);
  const [emailTaken, setEmailTaken] = useState(false);
  const [busy, setBusy] = useState(false);
  const takenRef = useRef<HTMLDivElement>(null);
  const situation = { byHelper, signedIn: !!account, online };
  const shownPassword = passwordPart(form.contact.email, situation);
  const has = (f: FormField) => errors.includes(f);
  const update = (patch: Partial<BusinessForm>) => setForm((f) => ({ ...f, ...patch }));
  const drop = (...fields: FormField[]) => setErrors((e) => e.filter((x) => !fields.includes(x)));

  function pickKind(id: string) {
    update({ industry: id });
    setPart("details");
    window.scrollTo?.({ top: 0 });
  }

  async function checkTypedCode() {
    const code = form.code.trim();
    if (!code) return;
    if (!isPlausibleCode(code)) {
      setErrors((e) => (e.includes("code") ? e : [...e, "code"]));
      return;
    }
    if (!online) return;
    try {
      const found = await checkCode(code);
      if (found && found.name) setCodeFound(found);
      else if (!found) {
        setCodeNotFound(true);
        setErrors((e) => (e.includes("code") ? e : [...e, "code"]));
      }
    } catch {
      // The check could not be made: the code stays as typed and is tried when claimed.
    }
  }

  async function submit(event: FormEvent) {
    event.preventDefault();
    if (busy || !form.industry) return;
    const { contact, errors: found } = checkBusinessForm(form, { ...situation, codeNotFound });
    setErrors(found);
    if (found.length) {
      focusFirstError();
      return;
    }
    setBusy(true);
    try {
      let accountResult: "signed-in" | "confirm-email" | "failed" | null = null;
      if (shownPassword === "password") {
        try {
          accountResult = await signUp(contact.email, form.password);
        } catch (e) {
          if (e instanceof EmailTakenError) {
            setEmailTaken(true);
            requestAnimationFrame(() => takenRef.current?.scrollIntoView?.({ block: "center" }));
            return;
          }
          accountResult = "failed";
        }
      }
      if (form.code.trim()) savePendingCode(form.code);
      else clearPendingCode();
      await createBusiness(setupRequest(form, contact, { byHelper, language }));
      void requestSync().catch(() => {});
      if (accountResult === "failed") toast.warning(t("accountLater"), { duration: TOAST_MS });
      if (accountResult === "confirm-email") toast(t("confirmEmailNotice", { email: contact.email }), { duration: TOAST_MS });
    } catch (e) {
      toast.error(e instanceof Error ? e.message : String(e));
    } finally {
      setBusy(false);
    }
  }

  if (part === "industry" || !form.industry) {
    return (
      <section className="setup-form">
        <h1>{t("industryQuestion")}</h1>
        <p className="setup-lead">{t("industryHint")}</p>
        <IndustryPicker value={form.industry} onChange={pickKind} />
        <Button kind="secondary" onClick={onLeave}>
          {t("back")}
        </Button>
      </section>
    );
  }

  const preset = industryPreset(form.industry);
  const codeError = has("code") ? (isPlausibleCode(form.code) ? t("setupCodeNotFound") : t("setupCodeInvalid")) : undefined;
  const codeHint = codeFound
    ? codeFound.kind === "rep"
      ? t("setupCodeRep", { name: codeFound.name })
      : codeFound.kind === "partner"
        ? t("setupCodePartner", { name: codeFound.name })
        : t("setupCodeShop")
    : t("setupCodeHint");

  return (
    <form className="setup-form" onSubmit={submit} noValidate>
      <div className="card setup-kind">
        <div>
          <p className="label">{t("businessType")}</p>
          <strong>{industryText(preset.name, language)}</strong>
        </div>
        <Button kind="secondary" className="btn-small" onClick={() => setPart("industry")}>
          {t("change")}
        </Button>
      </div>
      <CountrySelect
        value={form.country}
        onChange={(code) => {
          setCountry(code);
          update({ country: code });
          drop("name", "whatsapp", "email");
        }}
      />
      <Field
        label={t("businessName")}
        autoCapitalize="words"
        value={form.name}
        onChange={(name) => update({ name })}
        error={has("businessName") ? t("businessNameRequired") : undefined}
      />
      {byHelper && (
        <Field
          label={t("helperYourName")}
          autoComplete="name"
          value={form.helperName}
          onChange={(helperName) => update({ helperName })}
          error={has("helperName") ? t("helperNameRequired") : undefined}
        />
      )}
      <h2>{byHelper ? t("aboutOwner") : t("aboutYou")}</h2>
      <p className="hint">{byHelper ? t("aboutOwnerHint") : t("aboutYouHint")}</p>
      <OwnerContactFields
        value={form.contact}
        onChange={(contact) => {
          if (contact.email !== form.contact.email) setEmailTaken(false);
          update({ contact });
        }}
        errors={errors}
        forHelper={byHelper}
      />
      {emailTaken && (
        <div ref={takenRef} className="notice tone-warning" role="alert">
          <div className="notice-text">
            <p>{t("emailTaken")}</p>
            <Button kind="secondary" onClick={() => onSignIn(form.contact.email.trim())}>
              {t("emailTakenSignIn")}
            </Button>
          </div>
        </div>
      )}
      {shownPassword === "password" && (
        <Field
          label={t("setupPassword")}
          type="password"
          autoComplete="new-password"
          value={form.password}
          onChange={(password) => update({ password })}
          hint={t("setupPasswordHint")}
          error={has("password") ? t("passwordTooShort") : undefined}
        />
      )}
      {shownPassword === "offline" && (
        <p className="notice" role="status">
          {t("setupPasswordOffline")}
        </p>
      )}
      {shownPassword === "helperNoPassword" && (
        <p className="notice" role="status">
          {t("helperNoPassword")}
        </p>
      )}
      <Field label={t("phone")} type="tel" inputMode="tel" optional value={form.phone} onChange={(phone) => update({ phone })} hint={t("receiptPhoneHint")} />
      <Field
        label={t("setupCode")}
        optional
        autoCapitalize="characters"
        autoCorrect="off"
        spellCheck={false}
        value={form.code}
        onChange={(code) => {
          update({ code: code.toUpperCase() });
          setCodeFound(null);
          setCodeNotFound(false);
          drop("code");
        }}
        onBlur={() => void checkTypedCode()}
        hint={codeHint}
        error={codeError}
      />
      {form.industry === "custom" ? (
        <>
          <p className="hint">{t("industryCustomHint")}</p>
          <ModuleSwitches modules={form.modules} industry="custom" onChange={(modules) => update({ modules: modules as Record<string, boolean> })} />
        </>
      ) : (
        <IndustrySummary industry={form.industry} hasStarterList={hasStarterList(form.industry)} />
      )}
      <Button type="submit" disabled={busy}>
        {busy ? t("settingUp") : t("start")}
      </Button>
      <Button kind="secondary" onClick={() => setPart("industry")}>
        {t("back")}
      </Button>
    </form>
  );
}
