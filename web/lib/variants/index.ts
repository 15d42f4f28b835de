// Sizes and colours: one article sold as several products, grouped.
export * from "./labels";
export * from "./group";
export { createVariants, addVariant, type VariantEntry } from "./records";
