// The product and stock pages on their own, in a memory router, with the data layer and the
// selling action on `window`: browser tests and the search benchmark seed a shop and drive the
// real pages without the first-run setup.
import { createRoot } from "react-dom/client";
import { createMemoryRouter, RouterProvider } from "react-router";
import { Toaster } from "sonner";
import * as business from "../../../data/business";
import * as db from "../../../data/db";
import * as writer from "../../../data/writer";
import * as selling from "../../../lib/selling";
import * as products from "../../../lib/products";
import * as stock from "../../../lib/stock";
import StockListPage from "../../../routes/stock.index";
import NewProductPage from "../../../routes/stock.new";
import ProductPage from "../../../routes/stock.$id";
import InventoryPage from "../../../routes/stock.inventory";
import StarterPage from "../../../routes/stock.starter";
import "../../../styles/app.css";

const router = createMemoryRouter(
  [
    { path: "/stock", Component: StockListPage },
    { path: "/stock/new", Component: NewProductPage },
    { path: "/stock/inventory", Component: InventoryPage },
    { path: "/stock/starter", Component: StarterPage },
    { path: "/stock/:id", Component: ProductPage },
    { path: "*", element: null },
  ],
  { initialEntries: ["/blank"] },
);

const api = { db, writer, business, selling, products, stock, navigate: (to: string) => router.navigate(to) };

declare global {
  interface Window {
    tellimoroShop: typeof api;
    tellimoroShopReady: boolean;
  }
}

window.tellimoroShop = api;
createRoot(document.getElementById("root")!).render(
  <>
    <RouterProvider router={router} />
    <Toaster position="top-center" />
  </>,
);
window.tellimoroShopReady = true;
