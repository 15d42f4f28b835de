// A spoken sale on the till: when it is offered, what was heard turned into lines (with the
// assistant's help when the device's own reading left words over), and those lines in the cart.
import { levelPrice, productUnits } from "../money";
import { mergeVoiceAnswer, preselectProducts, voiceProductList, type VoiceAnswer } from "../voice/assist";
import { voiceAvailable } from "../voice/listen";
import { parseSpokenSale, type SpokenLine, type SpokenSale, type VoiceCustomer } from "../voice/parse";
import { addToCart, type CartProduct } from "./cart";
import type { CartLine } from "./discounts";

type VoiceCartProduct = CartProduct & { base_unit: string; units?: { name: string }[] | null };

/** The voice button is offered where speech can be heard and the till speaks English or Swahili. */
export function voiceEntryAvailable(language: string): boolean {
  return (language === "en" || language === "sw") && voiceAvailable();
}

export interface SpokenSaleSteps<P extends VoiceCartProduct, C extends VoiceCustomer> {
  products: P[];
  customers: C[];
  /** Asks the assistant, or null when it is not ready. A failure keeps the device's own reading. */
  assist: ((products: ReturnType<typeof voiceProductList>) => Promise<VoiceAnswer>) | null;
  /** Told when the assistant is asked, for the screen to say it is working. */
  onAsking?: () => void;
}

export async function readSpokenSale<P extends VoiceCartProduct, C extends VoiceCustomer>(text: string, steps: SpokenSaleSteps<P, C>): Promise<SpokenSale<P, C>> {
  const parse = parseSpokenSale(text, steps.products, steps.customers);
  if ((parse.unmatched.length === 0 && parse.lines.length > 0) || !steps.assist) return parse;
  const candidates = preselectProducts(text, steps.products);
  if (!candidates.length) return parse;
  steps.onAsking?.();
  try {
    return mergeVoiceAnswer(parse, await steps.assist(voiceProductList(candidates)), candidates, steps.customers);
  } catch {
    return parse;
  }
}

/** Spoken lines added as if tapped, each held to what a typed line must be. */
export function addSpokenLines<P extends VoiceCartProduct>(cart: CartLine[], spoken: SpokenLine<P>[], level = ""): { cart: CartLine[]; added: SpokenLine<P>[] } {
  let next = cart;
  const added: SpokenLine<P>[] = [];
  for (const line of spoken) {
    const units = productUnits(line.product);
    const unit = units.find((u) => u.name === line.unitName) ?? units[0];
    const price = levelPrice(line.product, unit, level);
    if (!(typeof line.qty === "number" && Number.isFinite(line.qty) && line.qty > 0)) continue;
    if (!(typeof price === "number" && Number.isFinite(price) && price >= 0)) continue;
    next = addToCart(next, line.product, unit, line.qty, level);
    added.push(line);
  }
  return { cart: next, added };
}
