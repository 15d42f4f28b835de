// The paper-book page: a photo of a page of the shop's book, read by the server into lines to
// check. Until the photo reader exists (lib/import/photo-reader.ts) every photo is answered as
// not switched on.
import { useEffect, useRef, useState } from "react";
import { useSearchParams } from "react-router";
import { useAccount } from "../data/account/session";
import { useOnline, useRole } from "../data/live";
import { useFeature } from "../data/remote-config";
import { pageGate } from "../data/rights";
import { useT } from "../lib/i18n/useT";
import { photoPagesLeft, readPhoto, type PhotoKind } from "../lib/import/photo-reader";
import { Button, ChoiceGroup } from "../ui/kit";
import { PageGateView } from "../ui/page-gate";
import { PageHeader } from "../ui/page-header";
import "../ui/import/import.css";

export default function PaperBookPage() {
  const t = useT();
  const role = useRole();
  const feature = useFeature("daftari_import");
  const account = useAccount();
  const online = useOnline();
  const [params] = useSearchParams();
  const [kind, setKind] = useState<PhotoKind>(params.get("kind") === "products" ? "products" : "debts");
  const [reading, setReading] = useState(false);
  const [message, setMessage] = useState<string | null>(null);
  const [pagesLeft, setPagesLeft] = useState<number | null>(null);
  const camera = useRef<HTMLInputElement>(null);
  const chooser = useRef<HTMLInputElement>(null);
  const ready = !!account && online;

  useEffect(() => {
    if (!ready) return;
    let live = true;
    void photoPagesLeft().then((n) => live && setPagesLeft(n), () => {});
    return () => {
      live = false;
    };
  }, [ready]);

  const gate = pageGate({ role, ownerOnly: true, partOn: feature });
  if (gate !== "open") return <PageGateView gate={gate} title={t("impTitle")} back="/more" />;

  const read = async (photo: File | undefined) => {
    if (!photo) return;
    setReading(true);
    setMessage(null);
    try {
      const answer = await readPhoto(kind, photo);
      if (answer.pages_left != null) setPagesLeft(answer.pages_left);
      if (answer.status === "not_configured") setMessage(t("impNotConfigured"));
      else if (answer.readable === false) setMessage(t("impUnreadable"));
      else if (!answer.rows?.length) setMessage(t("impNothingFound"));
    } catch (e) {
      setMessage(e instanceof Error ? e.message : t("somethingWrong"));
    } finally {
      setReading(false);
    }
  };

  return (
    <section className="page import-page">
      <PageHeader title={t("impTitle")} back="/more" />
      <ChoiceGroup
        label={<span className="sr-only">{t("impTitle")}</span>}
        value={kind}
        onChange={setKind}
        options={[
          { value: "debts", label: t("impKindDebts") },
          { value: "products", label: t("impKindProducts") },
        ]}
      />
      <p className="hint">{t("impIntro")}</p>
      {!account ? (
        <p className="import-error" role="alert">{t("impNeedsAccount")}</p>
      ) : !online ? (
        <p className="import-error" role="alert">{t("impNeedsNetwork")}</p>
      ) : (
        <div className="import-actions">
          <Button disabled={reading} onClick={() => camera.current?.click()}>
            {t("impTakePhoto")}
          </Button>
          <Button kind="secondary" disabled={reading} onClick={() => chooser.current?.click()}>
            {t("impChoosePhoto")}
          </Button>
          <input ref={camera} type="file" accept="image/*" capture="environment" aria-label={t("impTakePhoto")} onChange={(e) => void read(e.target.files?.[0])} />
          <input ref={chooser} type="file" accept="image/*" aria-label={t("impChoosePhoto")} onChange={(e) => void read(e.target.files?.[0])} />
          <p className="hint">{t("impPrivacy")}</p>
          {pagesLeft != null && <p className="hint">{t("aiPagesLeft", { count: pagesLeft })}</p>}
          {reading && <p className="hint" role="status">{t("impReading")}</p>}
        </div>
      )}
      {message && (
        <p className="import-error" role="alert">
          {message}
        </p>
      )}
    </section>
  );
}
