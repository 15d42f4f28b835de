// Which page's print style is in force. The frame fetches the main pages' code, styles
// included, long before they open, so a page's print rules would otherwise hide what another
// page prints. Each page that prints marks the root while it is shown; its print rules start
// with `:root[data-print="<name>"]`.
import { useEffect } from "react";

export type PrintStyle = "labels" | "receipt" | "statement" | "report";

/** Marks the root with this page's print style while the calling component is shown. */
export function usePrintStyle(name: PrintStyle): void {
  useEffect(() => {
    const root = document.documentElement;
    root.setAttribute("data-print", name);
    return () => {
      if (root.getAttribute("data-print") === name) root.removeAttribute("data-print");
    };
  }, [name]);
}
