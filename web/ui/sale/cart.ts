// The cart: its lines, the sale-wide discount and the notes, how products come into it (a tap, a
// barcode from any scanner, the voice, an item typed by hand) and its totals.
import { useCallback, useEffect, useRef, useState } from "react";
import type { UnitChoice } from "../../lib/money";
import { clearField, listenForWedgeScans } from "../../lib/scanning";
import {
  addByBarcode,
  addToCart,
  baseUnit,
  cartTotals,
  otherItemLine,
  repriceLines,
  type CartLine,
  type CartProduct,
  type DiscountChoice,
} from "../../lib/sale-screen";
import { addSpokenLines } from "../../lib/sale-screen/voice";
import { useScansBeforeList } from "./early-scans";
import type { TillMessage } from "./message";
import type { Till } from "./till";

type SpokenLines = Parameters<typeof addSpokenLines>[1];

export function useCart(till: Till, level: string, message: TillMessage) {
  const { products } = till;
  const { setError, setCreditWarned } = message;
  const [lines, setLines] = useState<CartLine[]>([]);
  const [saleOff, setSaleOff] = useState<DiscountChoice | null>(null);
  const [notes, setNotes] = useState("");

  // The lines of a sale the desk is saving: they stay on screen until it is saved (drawing the
  // till again in the middle of the write would hold it up), and what is scanned or tapped
  // meanwhile goes into the next customer's cart beside them, never into one of them.
  const held = useRef<ReadonlySet<CartLine> | null>(null);
  const addLines = useCallback((add: (l: CartLine[]) => CartLine[]) => {
    const h = held.current;
    setLines((l) => (h ? [...l.filter((x) => h.has(x)), ...add(l.filter((x) => !h.has(x)))] : add(l)));
  }, []);

  const add = useCallback(
    (product: CartProduct, qty = 1) => {
      addLines((l) => addToCart(l, product, baseUnit(product), qty, level));
      setError(null);
      setCreditWarned(null);
    },
    [addLines, level, setError, setCreditWarned],
  );

  const takeCode = useCallback(
    (code: string): boolean => {
      setCreditWarned(null);
      if (!addByBarcode([], products ?? [], code, level).found) {
        setError({ key: "barcodeNotFound", vars: { code } });
        return false;
      }
      // Scans can come faster than the screen redraws: each one adds to the cart as it stands.
      addLines((current) => addByBarcode(current, products ?? [], code, level).lines);
      setError(null);
      return true;
    },
    [addLines, products, level, setError, setCreditWarned],
  );

  const addFromIndex = useCallback(
    (product: CartProduct, unit: UnitChoice) => {
      addLines((l) => addToCart(l, product, unit, 1, level));
      setError(null);
      setCreditWarned(null);
    },
    [addLines, level, setError, setCreditWarned],
  );
  const takeScan = useScansBeforeList(products, takeCode, addFromIndex);

  // Wedge scans anywhere on the screen land in the cart; characters typed into the shelf's box
  // by the scanner go again. The page says when it takes scans (before its product list is in).
  const takeScanRef = useRef(takeScan);
  takeScanRef.current = takeScan;
  const [takesScans, setTakesScans] = useState(false);
  useEffect(() => {
    const stop = listenForWedgeScans((scan) => {
      takeScanRef.current(scan.code);
      clearField(scan.typedInto);
    });
    setTakesScans(true);
    return stop;
  }, []);

  const { business } = till;
  return {
    lines,
    setLines,
    saleOff,
    setSaleOff,
    notes,
    setNotes,
    add,
    takeCode,
    takesScans,
    totals: cartTotals(lines, till.discountsOn ? saleOff : null, Boolean(business?.vat_enabled), Number(business?.vat_rate) || 0),
    /** Enter in the shelf's box: true when the text was a barcode it added. */
    /** The desk saves a sale of these lines: they are held until `releaseSale`. */
    holdForSale(sold: readonly CartLine[]): void {
      held.current = new Set(sold);
    },
    /** The held lines leave the cart once their sale is saved (`sold`), or stay in it. */
    releaseSale(sold: boolean): void {
      const h = held.current;
      held.current = null;
      if (h && sold) setLines((l) => l.filter((x) => !h.has(x)));
    },
    addTypedCode(code: string): boolean {
      const found = addByBarcode(lines, products ?? [], code, level).found;
      if (found) {
        addLines((l) => addByBarcode(l, products ?? [], code, level).lines);
        message.clear();
      }
      return found;
    },
    /** "Item not in my list": false when the name or the price is missing. */
    addOtherItem(name: string, price: number): boolean {
      const line = otherItemLine(name, price, till.t("unitEach"));
      if (!line) return false;
      addLines((l) => [...l, line]);
      message.clear();
      return true;
    },
    /** A spoken sale adds to the cart as taps would; answers the lines it added. */
    addSpoken(spoken: SpokenLines): SpokenLines {
      // The cart as it stands once the words are in, not as it was when listening began.
      addLines((l) => addSpokenLines(l, spoken, level).cart);
      message.clear();
      return addSpokenLines([], spoken, level).added;
    },
  };
}

export type Cart = ReturnType<typeof useCart>;

/** A customer's level reprices the cart; typed items keep their prices. */
export function useLevelPrices(cart: Cart, level: string, productMap: Map<string, CartProduct>): void {
  const { setLines } = cart;
  const levelSeen = useRef(level);
  useEffect(() => {
    if (levelSeen.current === level) return;
    levelSeen.current = level;
    setLines((l) => repriceLines(l, productMap, level));
  }, [level, productMap, setLines]);
}
