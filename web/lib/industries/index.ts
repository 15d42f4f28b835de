export {
  industryPresets,
  industryPreset,
  industryIds,
  isIndustryId,
  industryText,
  moduleIds,
  moduleOn,
  type IndustryId,
  type IndustryPreset,
  type ModuleId,
  type Modules,
  type Wording,
  type Texts,
  type BusinessModules,
} from "./presets";
export { applyIndustryPreset, type AppliedPreset, type CustomerField, type PriceLevel } from "./apply";
export { industryIcons, wordingIcons } from "./icons";
export { IndustryPicker, ModuleSwitches, IndustrySummary } from "./controls";
