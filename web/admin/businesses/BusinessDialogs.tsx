// Suspending, lifting and deleting a business, each behind its confirmation.
import { useState } from "react";
import { useNavigate } from "react-router";
import { Field } from "../../ui/kit";
import { adminApi } from "../api";
import { ConfirmDialog } from "../ui/confirm";
import { adminAction } from "../ui/blocks";

export function SuspendDialog({ id, suspended, open, onOpenChange }: { id: string; suspended: boolean; open: boolean; onOpenChange: (o: boolean) => void }) {
  const [reason, setReason] = useState("");
  if (suspended)
    return (
      <ConfirmDialog
        open={open}
        onOpenChange={onOpenChange}
        title="Lift the suspension?"
        body="Backup and sync start working again the next time its phones are online."
        confirmLabel="Lift suspension"
        onConfirm={() => adminAction(() => adminApi.setSuspended(id, false, ""), "Suspension lifted")}
      />
    );
  return (
    <ConfirmDialog
      open={open}
      onOpenChange={onOpenChange}
      title="Suspend this business?"
      body="Its phones will stop backing up and syncing, and the app will show a notice. Records already on the phones stay there."
      confirmLabel="Suspend"
      onConfirm={() => adminAction(() => adminApi.setSuspended(id, true, reason.trim()), "Business suspended")}
    >
      <Field label="Reason (the shop owner sees this)" value={reason} onChange={setReason} />
    </ConfirmDialog>
  );
}

export function nameMatches(typed: string, name: string): boolean {
  return name.trim() !== "" && typed.trim().toLowerCase() === name.trim().toLowerCase();
}

export function DeleteDialog({ id, name, customers, products, people, open, onOpenChange }: {
  id: string;
  name: string;
  customers: number;
  products: number;
  people: number;
  open: boolean;
  onOpenChange: (o: boolean) => void;
}) {
  const [step, setStep] = useState<1 | 2>(1);
  const [typed, setTyped] = useState("");
  const navigate = useNavigate();
  const close = (o: boolean) => {
    onOpenChange(o);
    if (!o) {
      setStep(1);
      setTyped("");
    }
  };
  if (step === 1)
    return (
      <ConfirmDialog
        open={open}
        onOpenChange={close}
        title={`Delete ${name || "this business"}?`}
        confirmLabel="Continue"
        onConfirm={async () => (setStep(2), false)}
        body={
          <>
            <p className="hint">Step 1 of 2</p>
            <p>
              The shop and everything in it are deleted for good: its {customers} customers and {products} products, every sale, payment, debt, stock count, purchase
              and expense, the access of its {people} {people === 1 ? "person" : "people"} (owner and helpers), its settings, invite codes and referral code.
            </p>
            <p>The people's sign-in accounts stay; phones that still hold the shop keep what is on them, show that it was removed, and cannot back it up again.</p>
            <p>To stop a business without losing anything, use Suspend instead.</p>
          </>
        }
      />
    );
  return (
    <ConfirmDialog
      open={open}
      onOpenChange={close}
      title="Type the business name to confirm"
      cancelLabel="Back"
      onCancel={() => setStep(1)}
      confirmLabel="Delete for good"
      busyLabel="Deleting…"
      confirmDisabled={!nameMatches(typed, name)}
      onConfirm={async () => {
        const done = await adminAction(() => adminApi.deleteBusiness(id, typed), `${name || "Business"} deleted`);
        if (done) navigate("/admin/businesses");
        return done;
      }}
      body={
        <>
          <p className="hint">Step 2 of 2. This cannot be undone.</p>
          <p>Type {name} below to delete it for good.</p>
        </>
      }
    >
      <Field label="Business name" value={typed} onChange={setTyped} />
    </ConfirmDialog>
  );
}
