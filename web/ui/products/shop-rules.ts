// The switches of the product screens, read once from the business, its kind and the features.
import { useBusiness } from "../../data/live";
import { useFeature, useToolOn } from "../../data/remote-config";
import { industryPreset, moduleOn } from "../../lib/industries";
import { useLanguage } from "../../lib/i18n/store";

export function useProductRules() {
  const business = useBusiness();
  const language = useLanguage();
  const kind = industryPreset(business?.preset);
  const expiryFeature = useFeature("expiry_tracking");
  const levelsFeature = useFeature("price_levels");
  const etimsFeature = useFeature("etims");
  const serialsTool = useToolOn("serials");
  const variantsTool = useToolOn("variants");
  // Taken as on while the business is still loading, so that the form does not jump.
  const stockModule = business ? moduleOn(business, "stock") : true;
  const expiryModule = business ? moduleOn(business, "expiry") : false;
  const levels = business?.price_levels ?? [];
  return {
    business,
    language,
    kind,
    stockModule,
    barcodeModule: business ? moduleOn(business, "barcode") : false,
    expiryShown: expiryFeature && expiryModule,
    expiryOnNewItems: expiryFeature && expiryModule && kind.expiry_new_items,
    levelsShown: levelsFeature && levels.length > 0,
    levels,
    taxShown: etimsFeature && business?.settings?.etims_on === true,
    serialsTool,
    variantsTool,
    currency: business?.currency,
  };
}
