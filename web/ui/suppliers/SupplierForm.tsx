// The supplier form is the customer form with kind "supplier" and the supplier writers.
import { deleteSupplier, saveSupplier, type Supplier } from "../../lib/purchasing";
import { CustomerForm } from "../customers/CustomerForm";

export function SupplierForm(props: {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  supplier?: Supplier | null;
  onSaved?: (id: string, name: string) => void;
  onDeleted?: () => void;
}) {
  return (
    <CustomerForm
      kind="supplier"
      open={props.open}
      onOpenChange={props.onOpenChange}
      record={props.supplier ?? null}
      onSaved={props.onSaved}
      onDeleted={props.onDeleted}
      save={(input, id) => saveSupplier(input, id)}
      remove={deleteSupplier}
    />
  );
}
