// Scans while the till's product list is still loading (a big shop's first seconds): each is
// answered by the products store's barcode index, in the order scanned. A code the index does not
// know (a carton's) waits for the list, and so does every scan after it, so lines never change
// their order; once the list is there it answers everything.
import { useCallback, useEffect, useRef } from "react";
import type { UnitChoice } from "../../lib/money";
import type { CartProduct } from "../../lib/sale-screen";
import { lookUpStoredBarcode } from "../../lib/sale-screen/stored-code";

export function useScansBeforeList(
  products: CartProduct[] | undefined,
  fromList: (code: string) => void,
  fromIndex: (product: CartProduct, unit: UnitChoice) => void,
): (code: string) => void {
  const waiting = useRef<string[]>([]);
  const running = useRef(false);
  const list = useRef(products);
  list.current = products;
  const handlers = useRef({ fromList, fromIndex });
  handlers.current = { fromList, fromIndex };

  const takeAllFromList = useCallback(() => {
    for (const code of waiting.current.splice(0)) handlers.current.fromList(code);
  }, []);

  const drain = useCallback(async () => {
    if (running.current) return;
    running.current = true;
    try {
      while (waiting.current.length && !list.current) {
        let hit: Awaited<ReturnType<typeof lookUpStoredBarcode>>;
        try {
          hit = await lookUpStoredBarcode(waiting.current[0]);
        } catch {
          hit = undefined;
        }
        // The list came meanwhile: it answers this scan and the rest.
        if (list.current || !hit) break;
        waiting.current.shift();
        handlers.current.fromIndex(hit.product, hit.unit);
      }
    } finally {
      running.current = false;
    }
  }, []);

  useEffect(() => {
    if (products) takeAllFromList();
  }, [products, takeAllFromList]);

  return useCallback(
    (code: string) => {
      waiting.current.push(code);
      if (list.current) takeAllFromList();
      else void drain();
    },
    [drain, takeAllFromList],
  );
}
