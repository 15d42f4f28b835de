// The shop's catalogue: products, their units, prices and barcodes, and the starter lists.
export { productUnits, levelPrice, findByBarcode, hasBarcode, quantityText } from "../money";
export * from "./types";
export { saveProduct, deleteProduct, addProducts, cleanLevelPrices } from "./records";
export { searchProducts, matchesProduct, searchKey, prepareCatalogue } from "./search";
export * from "./form";
export * from "./starter";
