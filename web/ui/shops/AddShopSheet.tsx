// A new shop on this device, made from the open one; the page then opens in it.
import { useState } from "react";
import { Button, Field, Sheet, SwitchRow, toast } from "../kit";
import { switchShop } from "../../data/db";
import { addShop } from "../../data/scheduler/shops";
import { useT } from "../../lib/i18n/useT";

const same = (a: string, b: string) => a.trim().toLowerCase() === b.trim().toLowerCase();

export function AddShopSheet(props: { open: boolean; onOpenChange: (open: boolean) => void; shopName: string; shopPhone: string; productCount: number; takenNames: string[] }) {
  const t = useT();
  const [name, setName] = useState("");
  const [address, setAddress] = useState("");
  const [phone, setPhone] = useState("");
  const [copy, setCopy] = useState(true);
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);

  const create = async () => {
    if (!name.trim()) return setError("shopsNameRequired");
    if (props.takenNames.some((n) => same(n, name))) return setError("shopsNameTaken");
    setBusy(true);
    try {
      const db = await addShop({ name, address, phone, copyProducts: copy && props.productCount > 0 });
      switchShop(db);
    } catch (e) {
      toast.error(e instanceof Error ? e.message : t("somethingWrong"));
      setBusy(false);
    }
  };

  return (
    <Sheet open={props.open} onOpenChange={props.onOpenChange} title={t("shopsAdd")} description={t("shopsAddHint")}>
      <form
        className="form add-shop-form"
        noValidate
        onSubmit={(e) => {
          e.preventDefault();
          void create();
        }}
      >
        <Field
          label={t("shopsName")}
          hint={t("shopsNameHint", { name: props.shopName })}
          value={name}
          onChange={(v) => {
            setName(v);
            setError(null);
          }}
          error={error ? t(error) : undefined}
          name="shop-name"
        />
        <Field label={t("shopsAddress")} optional hint={t("shopsAddressHint")} value={address} onChange={setAddress} name="shop-address" />
        <Field label={t("phone")} optional hint={props.shopPhone ? t("shopsPhoneHint", { phone: props.shopPhone }) : undefined} value={phone} onChange={setPhone} inputMode="tel" name="shop-phone" />
        {props.productCount > 0 && (
          <SwitchRow label={t("shopsCopy")} hint={t("shopsCopyHint", { count: props.productCount, name: props.shopName })} checked={copy} onChange={setCopy} />
        )}
        <Button type="submit" disabled={busy}>
          {t("shopsCreate")}
        </Button>
        <Button kind="secondary" onClick={() => props.onOpenChange(false)}>
          {t("cancel")}
        </Button>
      </form>
    </Sheet>
  );
}
