// The maker's form: the business, the document, its items and the payment.
import { Plus, Trash2 } from "lucide-react";
import { formatMoney } from "../../lib/money/amounts";
import { Button, ChoiceGroup, Field } from "../../ui/kit";
import type { DocBusiness, DocDocument, DocKind, DocLanguage, PayMethod } from "./doc-logic";

export interface DocFormProps {
  kind: DocKind;
  doc: DocDocument;
  total: number;
  change: (patch: Partial<DocDocument>) => void;
  changeBusiness: (patch: Partial<DocBusiness>) => void;
  changeItem: (id: string, patch: { name?: string; qty?: string; price?: string }) => void;
  addItem: () => void;
  removeItem: (id: string) => void;
  saveDetails: () => void;
  changeLanguage: (language: DocLanguage) => void;
}

export function DocForm({ kind, doc, total, change, changeBusiness, changeItem, addItem, removeItem, saveDetails, changeLanguage }: DocFormProps) {
  const receipt = kind === "receipt";
  return (
    <form className="doc-form" onSubmit={(e) => e.preventDefault()} noValidate>
      <fieldset className="card doc-box">
        <legend>Your business</legend>
        <Field label="Business name" value={doc.business.name} maxLength={80} onChange={(name) => changeBusiness({ name })} onBlur={saveDetails} autoComplete="organization" />
        <Field label="Phone number" type="tel" value={doc.business.phone} maxLength={30} onChange={(phone) => changeBusiness({ phone })} onBlur={saveDetails} />
        <Field label="Place or address (optional)" value={doc.business.address} maxLength={80} onChange={(address) => changeBusiness({ address })} onBlur={saveDetails} />
        <Field
          label="KRA PIN (optional)"
          value={doc.business.kra_pin}
          maxLength={11}
          onChange={(v) => changeBusiness({ kra_pin: v.toUpperCase() })}
          onBlur={saveDetails}
          hint="Remembered on this phone only, so you do not type it again."
        />
      </fieldset>

      <fieldset className="card doc-box">
        <legend>{receipt ? "The receipt" : "The invoice"}</legend>
        <div className="doc-pair">
          <Field label="Number" value={doc.number} maxLength={20} onChange={(number) => change({ number })} />
          <Field label="Date" type="date" value={doc.date} onChange={(date) => change({ date })} />
        </div>
        <Field label="Customer's name (optional)" value={doc.customer} maxLength={80} onChange={(customer) => change({ customer })} />
        <Field label="Customer's WhatsApp number (optional)" type="tel" value={doc.customerPhone} maxLength={30} onChange={(customerPhone) => change({ customerPhone })} />
        <ChoiceGroup<DocLanguage>
          label={receipt ? "Receipt language" : "Invoice language"}
          options={[
            { value: "en", label: "English" },
            { value: "sw", label: "Kiswahili" },
          ]}
          value={doc.language}
          onChange={changeLanguage}
        />
      </fieldset>

      <fieldset className="card doc-box">
        <legend>Items</legend>
        {doc.items.map((item, i) => (
          <div key={item.id} className="doc-item" data-testid="doc-item">
            <Field label={`Item ${i + 1}`} value={item.name} maxLength={80} placeholder="What was sold" onChange={(name) => changeItem(item.id, { name })} />
            <div className="doc-item-figures">
              <Field label="How many" inputMode="decimal" value={item.qty} maxLength={10} onChange={(qty) => changeItem(item.id, { qty })} />
              <Field label="Price each (KES)" inputMode="decimal" value={item.price} maxLength={14} onChange={(price) => changeItem(item.id, { price })} />
              <button type="button" className="doc-remove" aria-label={`Remove item ${i + 1}`} title={`Remove item ${i + 1}`} onClick={() => removeItem(item.id)}>
                <Trash2 aria-hidden="true" />
              </button>
            </div>
          </div>
        ))}
        <Button kind="secondary" onClick={addItem}>
          <Plus aria-hidden="true" /> Add another item
        </Button>
        <p className="doc-total">
          <span>Total</span>
          <strong>{formatMoney(total, "KES")}</strong>
        </p>
      </fieldset>

      <fieldset className="card doc-box">
        <legend>{receipt ? "Payment" : "Payment and pay-by date"}</legend>
        <ChoiceGroup<PayMethod>
          label={receipt ? "How the customer paid" : "How any deposit was paid"}
          options={[
            { value: "cash", label: "Cash" },
            { value: "mpesa", label: "M-Pesa" },
            { value: "bank", label: "Bank" },
          ]}
          value={doc.method}
          onChange={(method) => change({ method })}
        />
        <Field
          label={receipt ? "Amount paid (KES, optional)" : "Deposit paid (KES, optional)"}
          inputMode="decimal"
          value={doc.paid}
          maxLength={14}
          onChange={(paid) => change({ paid })}
          hint={receipt ? "Leave empty if the customer paid everything." : "Leave empty if nothing has been paid yet."}
        />
        {doc.method !== "cash" ? (
          <Field
            label={doc.method === "mpesa" ? "M-Pesa code (optional)" : "Bank reference (optional)"}
            value={doc.reference}
            maxLength={30}
            onChange={(v) => change({ reference: v.toUpperCase() })}
          />
        ) : null}
        {!receipt ? <Field label="Pay by (optional)" type="date" value={doc.dueDate} onChange={(dueDate) => change({ dueDate })} /> : null}
        <Field
          label="VAT rate % (optional)"
          inputMode="decimal"
          value={doc.vatRate}
          maxLength={5}
          onChange={(vatRate) => change({ vatRate })}
          hint="Only if you charge VAT. Prices above are treated as including VAT."
        />
        <Field label="Note at the bottom (optional)" value={doc.notes} maxLength={140} placeholder={receipt ? "Thank you, welcome again" : undefined} onChange={(notes) => change({ notes })} />
      </fieldset>
    </form>
  );
}
