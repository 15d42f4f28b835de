// The phone's contact picker, where the host has one: the mobile shell's, or the browser's.
import { isMobileShell } from "../../native";
import { callMobilePlugin } from "../../native/mobile";

export interface PickedContact {
  name: string;
  phone: string;
}

interface BrowserContacts {
  select: (props: string[], options: { multiple: boolean }) => Promise<{ name?: string[]; tel?: string[] }[]>;
}

function browserContacts(): BrowserContacts | undefined {
  const contacts = (globalThis.navigator as { contacts?: BrowserContacts } | undefined)?.contacts;
  return typeof contacts?.select === "function" ? contacts : undefined;
}

export function hasContactPicker(): boolean {
  return isMobileShell() || browserContacts() !== undefined;
}

/** The contact chosen, or null when the person backed out. */
export async function pickContact(): Promise<PickedContact | null> {
  if (isMobileShell()) {
    const r = await callMobilePlugin<{ cancelled?: boolean; name?: string; phone?: string }>("ZembroNative", "pickContact");
    return r?.cancelled ? null : { name: String(r?.name ?? ""), phone: String(r?.phone ?? "") };
  }
  const [first] = (await browserContacts()?.select(["name", "tel"], { multiple: false })) ?? [];
  return first ? { name: first.name?.[0] ?? "", phone: first.tel?.[0] ?? "" } : null;
}
