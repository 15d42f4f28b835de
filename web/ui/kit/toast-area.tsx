// Where notices show: at the top centre, in the band of the frame's own header (the phone's shop
// row, the desk's top bar), where no page puts a control of its own. One notice at a time, so
// that a run of them never grows down over the page header's buttons or the till's fields; a
// newer one takes the place of the one before, which still leaves on its own time.
import { Toaster } from "sonner";

const EDGE_PX = 8;

export function ToastArea({ theme }: { theme?: "dark" | "light" }) {
  return <Toaster position="top-center" theme={theme} visibleToasts={1} offset={EDGE_PX} mobileOffset={EDGE_PX} />;
}
