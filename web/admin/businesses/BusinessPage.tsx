// One business as the console sees it: its state, details, people, use of the app, feature
// switches for it alone, and the admins' private note.
import { useEffect, useState } from "react";
import { ChevronLeft } from "lucide-react";
import { Link } from "react-router";
import { industryPreset } from "../../lib/industries/presets";
import { whatsappLink } from "../../lib/region";
import { viewAsLink } from "../../data/view-copy";
import { Button } from "../../ui/kit";
import { adminApi } from "../api";
import { formatDate, formatMoney, phoneDisplay, relativeDays } from "../format";
import { adminCan, useMe } from "../me";
import { useAdminQuery } from "../query";
import { BusinessUsagePanel } from "../usage/BusinessUsagePanel";
import { adminAction, Badge, ErrorBox, Loading, PageFrame, Section } from "../ui/blocks";
import { DeleteDialog, SuspendDialog } from "./BusinessDialogs";

interface Detail {
  business: { id: string; name: string | null; phone: string | null; kra_pin: string | null; address: string | null; preset: string | null; vat_enabled: boolean | null; vat_rate: number | null; currency: string | null };
  overview: {
    registered_at: string | null; last_activity: string | null; suspended: boolean; suspended_reason: string; admin_note: string;
    owner_name: string | null; owner_whatsapp: string | null; contact_email: string | null; owner_email: string | null; set_up_by_helper: string | null;
    sales_value: number; sales: number; quotes: number; purchases: number; customers: number; products: number; members: number;
  };
  is_test: boolean;
  members: { user_id: string; email: string | null; display_name: string; role: "owner" | "helper"; last_sign_in_at: string | null }[];
  features: { key: string; name: string; override: boolean | null; plan_default: boolean }[];
}

export const Back = ({ to, label }: { to: string; label: string }) => (
  <Link to={to} className="admin-back">
    <ChevronLeft aria-hidden="true" /> {label}
  </Link>
);

export function BusinessPage({ id }: { id: string }) {
  const q = useAdminQuery(["business", id], () => adminApi.business(id) as Promise<unknown> as Promise<Detail>);
  const back = <Back to="/admin/businesses" label="Businesses" />;
  if (q.error && !q.data)
    return (
      <PageFrame title="Business" back={back}>
        <ErrorBox error={q.error} onRetry={q.refetch} />
      </PageFrame>
    );
  if (!q.data)
    return (
      <PageFrame title="Business" back={back}>
        <Loading />
      </PageFrame>
    );
  return <Loaded detail={q.data} back={back} />;
}

function Loaded({ detail, back }: { detail: Detail; back: React.ReactNode }) {
  const me = useMe();
  const { business: b, overview: o } = detail;
  const [dialog, setDialog] = useState<"suspend" | "delete" | null>(null);
  const value = (v: React.ReactNode) => (v === null || v === undefined || v === "" ? "–" : v);
  const whatsapp = o.owner_whatsapp ? phoneDisplay(o.owner_whatsapp) : "";
  return (
    <PageFrame
      back={back}
      title={b.name || "Unnamed business"}
      description={`Joined ${formatDate(o.registered_at)} · last active ${relativeDays(o.last_activity)}`}
      actions={
        <>
          {adminCan(me, "support") ? (
            <Button kind="secondary" className="btn-small" onClick={() => void adminAction(() => adminApi.setBusinessTest(b.id, !detail.is_test), detail.is_test ? "Counted in reports again" : "Marked as test: left out of reports")}>
              {detail.is_test ? "Count in reports" : "Mark as test"}
            </Button>
          ) : null}
          {adminCan(me, "everything") ? (
            <>
              <Button kind="secondary" className="btn-small" onClick={() => setDialog("suspend")}>
                {o.suspended ? "Lift suspension" : "Suspend"}
              </Button>
              <Button kind="danger" className="btn-small" onClick={() => setDialog("delete")}>
                Delete business
              </Button>
            </>
          ) : null}
        </>
      }
    >
      {detail.is_test ? (
        <div className="card admin-box">
          <strong>Test / internal business</strong>
          <p className="hint">Its data and its devices are left out of every report page of the console, including what happened before it was marked; this page still shows everything.</p>
        </div>
      ) : null}
      {o.suspended ? (
        <div className="card admin-box tone-bad">
          <strong>This business is suspended</strong>
          <p className="hint">Its phones cannot back up or sync, and the app shows a notice. Records already on the phones stay there.</p>
          {o.suspended_reason ? <p>Reason: {o.suspended_reason}</p> : null}
        </div>
      ) : null}

      <Section title="Details">
        <dl className="admin-details">
          <dt>Owner</dt>
          <dd>{value(o.owner_name)}</dd>
          {o.set_up_by_helper ? (
            <>
              <dt>Set up by</dt>
              <dd>{o.set_up_by_helper} (helper), for the owner. Follow up so the owner creates the login.</dd>
            </>
          ) : null}
          <dt>WhatsApp</dt>
          <dd>{whatsapp ? <a href={whatsappLink(o.owner_whatsapp, "")} target="_blank" rel="noopener noreferrer">{whatsapp}</a> : "–"}</dd>
          <dt>Email</dt>
          <dd>{value(o.contact_email || o.owner_email)}</dd>
          <dt>Account</dt>
          <dd>{o.owner_email ? "Signed up with email" : "No account yet (guest backup)"}</dd>
          <dt>Phone</dt>
          <dd>{value(b.phone)}</dd>
          <dt>KRA PIN</dt>
          <dd>{value(b.kra_pin)}</dd>
          <dt>Address</dt>
          <dd>{value(b.address)}</dd>
          <dt>Type</dt>
          <dd>{b.preset ? industryPreset(b.preset).name.en : "–"}</dd>
          <dt>VAT</dt>
          <dd>{b.vat_enabled ? `On, ${b.vat_rate ?? 0}%` : "Off"}</dd>
          <dt>Value of sales</dt>
          <dd>{formatMoney(o.sales_value, b.currency || "KES")}</dd>
          <dt>Activity</dt>
          <dd>
            {o.sales} sales, {o.quotes} quotes, {o.purchases} purchases
          </dd>
        </dl>
      </Section>

      <Section title="People">
        <ul className="admin-list">
          {detail.members.map((m) => (
            <li key={m.user_id} className="card admin-row">
              <span>
                <Link to={`/admin/users/${encodeURIComponent(m.user_id)}`}>{m.email || "No email"}</Link>
                {m.display_name ? ` · ${m.display_name}` : ""}
                <span className="hint"> Last signed in {relativeDays(m.last_sign_in_at)} · open for devices and sign-in help</span>
              </span>
              <Badge>{m.role === "owner" ? "Owner" : "Helper"}</Badge>
              {adminCan(me, "everything") ? (
                <a href={viewAsLink(m.user_id, b.id)} target="_blank" rel="noopener noreferrer" title="Opens their app in a new tab, on a copy. Nothing there changes their records.">
                  View as
                </a>
              ) : null}
            </li>
          ))}
        </ul>
      </Section>

      <BusinessUsagePanel businessId={b.id} />

      <FeatureSwitches id={b.id} features={detail.features} />
      <PrivateNote id={b.id} note={o.admin_note} />

      <SuspendDialog id={b.id} suspended={o.suspended} open={dialog === "suspend"} onOpenChange={(open) => setDialog(open ? "suspend" : null)} />
      <DeleteDialog id={b.id} name={b.name ?? ""} customers={o.customers} products={o.products} people={o.members} open={dialog === "delete"} onOpenChange={(open) => setDialog(open ? "delete" : null)} />
    </PageFrame>
  );
}

function FeatureSwitches({ id, features }: { id: string; features: Detail["features"] }) {
  const me = useMe();
  if (features.length === 0) return null;
  return (
    <Section title="Feature switches">
      <ul className="admin-list">
        {features.map((f) => {
          const on = f.override ?? f.plan_default;
          return (
            <li key={f.key} className="card admin-row">
              <span>
                <strong>{f.name}</strong>
                <span className="hint">
                  {" "}
                  {on ? "Now on" : "Now off"} · {f.override === null ? "follows the default" : "set here"}
                </span>
              </span>
              <select
                className="admin-select"
                aria-label={f.name}
                disabled={!adminCan(me, "support")}
                value={f.override === null ? "default" : f.override ? "on" : "off"}
                onChange={(e) => {
                  const v = e.target.value;
                  void adminAction(() => adminApi.setBusinessFeature(id, f.key, v === "default" ? null : v === "on"), "Feature updated");
                }}
              >
                <option value="default">Follow the default</option>
                <option value="on">Always on</option>
                <option value="off">Always off</option>
              </select>
            </li>
          );
        })}
      </ul>
    </Section>
  );
}

function PrivateNote({ id, note }: { id: string; note: string }) {
  const [text, setText] = useState(note);
  useEffect(() => setText(note), [note]);
  return (
    <Section title="Private note">
      <textarea className="admin-note" aria-label="Private note" placeholder="Only admins see this" value={text} onChange={(e) => setText(e.target.value)} />
      <Button kind="secondary" className="btn-small" disabled={text === note} onClick={() => void adminAction(() => adminApi.setBusinessNote(id, text), "Note saved")}>
        Save note
      </Button>
    </Section>
  );
}
