import { industryTables, type OverrideMap, type OverrideTexts } from "./industryTexts";
import { industryPreset, isIndustryId } from "../../industries/presets";

const built = new Map<string, OverrideMap>();

// Built once per kind: the wording's texts, then the non-shop texts, then the kind's own keys,
// each layer winning over the one before.
function build(kind: string): OverrideMap {
  const preset = industryPreset(kind);
  const map: OverrideMap = {};
  Object.assign(map, industryTables.wording[preset.wording] ?? {});
  if (!preset.shop) Object.assign(map, industryTables.notShop);
  Object.assign(map, industryTables.kinds[preset.id] ?? {});
  return map;
}

/** The business kind's texts for `key` by language, when the kind rewords it. */
export function industryOverride(kind: string, key: string): OverrideTexts | undefined {
  if (!isIndustryId(kind)) return undefined;
  let map = built.get(kind);
  if (!map) {
    map = build(kind);
    built.set(kind, map);
  }
  return Object.prototype.hasOwnProperty.call(map, key) ? map[key] : undefined;
}

/** Every key the kind rewords; read by the help labels and by tests. */
export function industryOverrideKeys(kind: string): string[] {
  if (!isIndustryId(kind)) return [];
  industryOverride(kind, "");
  return Object.keys(built.get(kind)!);
}
