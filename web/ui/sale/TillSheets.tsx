// The sheets the till opens over itself: the product list, sizes and colours, the customer list,
// the camera, an item typed by hand, a line's changes and a discount.
import { useState } from "react";
import { levelPrice } from "../../lib/money";
import { applyLineDiscount, baseUnit, editLine, inCart, itemOffers, lineGross, saleOffers, type CartProduct } from "../../lib/sale-screen";
import { CustomerPicker } from "../customers/CustomerPicker";
import { BarcodeScanner } from "../scanning";
import { VariantSheet } from "../variants/VariantSheet";
import type { Cart } from "./cart";
import type { TillCustomer } from "./customer";
import type { TillMessage } from "./message";
import { DiscountSheet, LineSheet, OtherItemSheet, ProductPicker } from "./sheets";
import type { Till } from "./till";

export function useTillSheets() {
  const [pickerOpen, setPickerOpen] = useState(false);
  const [variantGroup, setVariantGroup] = useState<CartProduct[] | null>(null);
  const [scanOpen, setScanOpen] = useState(false);
  const [customerOpen, setCustomerOpen] = useState(false);
  const [otherOpen, setOtherOpen] = useState(false);
  const [editIndex, setEditIndex] = useState<number | null>(null);
  const [discountFor, setDiscountFor] = useState<number | "sale" | null>(null);
  return {
    pickerOpen,
    setPickerOpen,
    variantGroup,
    setVariantGroup,
    scanOpen,
    setScanOpen,
    customerOpen,
    setCustomerOpen,
    otherOpen,
    setOtherOpen,
    editIndex,
    setEditIndex,
    discountFor,
    setDiscountFor,
  };
}

export type Sheets = ReturnType<typeof useTillSheets>;

export function TillSheets(props: { till: Till; cart: Cart; chosen: TillCustomer; message: TillMessage; sheets: Sheets }) {
  const { till, cart, chosen, message, sheets } = props;
  const { productMap, currency, money, stock } = till;
  const { level } = chosen;
  const { lines, setLines } = cart;
  const { editIndex, discountFor, variantGroup } = sheets;
  const editing_line = editIndex != null ? lines[editIndex] ?? null : null;
  return (
    <>
      <ProductPicker
        open={sheets.pickerOpen}
        onOpenChange={sheets.setPickerOpen}
        products={till.products ?? []}
        stock={stock}
        level={level}
        currency={currency}
        onPick={(p) => {
          cart.add(p);
          sheets.setPickerOpen(false);
        }}
        variantsOn={till.variantsOn}
        onPickGroup={(group) => {
          // The variant sheet takes the picker's place.
          sheets.setPickerOpen(false);
          sheets.setVariantGroup(group);
        }}
        onScan={() => {
          // The camera sheet takes the picker's place; its code goes to the cart like a pick.
          sheets.setPickerOpen(false);
          sheets.setScanOpen(true);
        }}
      />
      <VariantSheet
        group={variantGroup}
        price={(p) => levelPrice(p, baseUnit(p), level)}
        levels={stock}
        inSale={new Map((variantGroup ?? []).map((p) => [p.id, inCart(lines, p.id)]))}
        showOtherShops={till.isOwner}
        money={money}
        currency={currency || undefined}
        onAdd={(p, qty) => {
          cart.add(p, qty);
          sheets.setVariantGroup(null);
        }}
        onClose={() => sheets.setVariantGroup(null)}
      />
      <CustomerPicker
        open={sheets.customerOpen}
        onOpenChange={sheets.setCustomerOpen}
        onPick={(id) => {
          chosen.choose(id);
          message.clear();
          sheets.setCustomerOpen(false);
        }}
      />
      <BarcodeScanner open={sheets.scanOpen} onOpenChange={sheets.setScanOpen} onDetected={cart.takeCode} />
      <OtherItemSheet
        open={sheets.otherOpen}
        onOpenChange={sheets.setOtherOpen}
        onAdd={(name, price) => {
          if (!cart.addOtherItem(name, price)) return false;
          sheets.setOtherOpen(false);
          return true;
        }}
      />
      <LineSheet
        line={editing_line}
        product={editing_line?.product_id ? productMap.get(editing_line.product_id) : undefined}
        level={level}
        mayPrice={till.mayPrice}
        discountsOn={till.discountsOn}
        serialsOn={till.serialsOn && till.isSale}
        onClose={() => sheets.setEditIndex(null)}
        onDone={(edit) => {
          const i = editIndex!;
          setLines((l) =>
            l.map((line, j) => {
              if (j !== i) return line;
              const product = line.product_id ? productMap.get(line.product_id) : undefined;
              const unit = edit.unit && product ? unitsOf(product).find((u) => u.name === edit.unit) : undefined;
              // A new unit brings its own price; a typed price is taken only when the unit stays.
              const next = editLine(line, { qty: edit.qty, price: unit ? undefined : edit.price, unit }, product, level);
              return edit.serials ? { ...next, serials: edit.serials } : next;
            }),
          );
          sheets.setEditIndex(null);
        }}
        onRemove={() => {
          const i = editIndex!;
          setLines((l) => l.filter((_, j) => j !== i));
          sheets.setEditIndex(null);
        }}
        onDiscount={() => {
          sheets.setDiscountFor(editIndex);
          sheets.setEditIndex(null);
        }}
      />
      {discountFor != null ? (
        <DiscountSheet
          open
          onOpenChange={(o) => !o && sheets.setDiscountFor(null)}
          lineName={discountFor === "sale" ? null : lines[discountFor]?.name ?? ""}
          base={discountFor === "sale" ? cart.totals.itemsTotal : lines[discountFor] ? lineGross(lines[discountFor]) : 0}
          current={discountFor === "sale" ? cart.saleOff : lines[discountFor]?.off}
          cap={till.cap}
          currency={currency}
          offers={
            discountFor === "sale"
              ? saleOffers(till.savedDiscounts, Date.now())
              : itemOffers(till.savedDiscounts, lines[discountFor]?.product_id ? productMap.get(lines[discountFor].product_id!) : null, Date.now())
          }
          onApply={(off) => {
            if (discountFor === "sale") cart.setSaleOff(off);
            else setLines((l) => l.map((line, j) => (j === discountFor ? applyLineDiscount({ ...line, off: off ?? undefined }) : line)));
            sheets.setDiscountFor(null);
            message.clear();
          }}
        />
      ) : null}
    </>
  );
}

function unitsOf(product: CartProduct) {
  return [baseUnit(product), ...(product.units ?? [])];
}
