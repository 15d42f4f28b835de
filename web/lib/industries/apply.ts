// Applying a kind is the business record's own step (web/data/basics/industry-apply.ts).
export { applyIndustryPreset, type AppliedPreset, type CustomerField, type PriceLevel } from "../../data/basics/industry-apply";
