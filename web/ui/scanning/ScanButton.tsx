import { ScanBarcode } from "lucide-react";
import { useBusiness } from "../../data/live";
import { useFeature } from "../../data/remote-config";
import { moduleOn } from "../../lib/industries";
import { useT } from "../../lib/i18n/useT";
import "./scanning.css";

/** Whether camera scanning is offered: the feature, a business, and its barcode module. */
export function useScanningOn(): boolean {
  const feature = useFeature("barcode_scan");
  const business = useBusiness();
  return feature && !!business && moduleOn(business, "barcode");
}

/** The square camera-scan button; nothing where scanning is not offered. */
export function ScanButton({ onPress }: { onPress: () => void }) {
  const t = useT();
  if (!useScanningOn()) return null;
  return (
    <button type="button" className="btn btn-secondary scan-button" aria-label={t("scanBarcode")} title={t("scanBarcode")} onClick={onPress}>
      <ScanBarcode aria-hidden="true" />
    </button>
  );
}
