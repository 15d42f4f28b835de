import type { Supplier } from "../../lib/purchasing";
import type { StocktakeScope } from "../../lib/stocktake";

type T = (key: string, vars?: Record<string, unknown>) => string;

export function scopeLabel(t: T, scope: StocktakeScope, suppliers: Supplier[] | undefined): string {
  if (scope.kind === "category") return t("stkScopeCategoryOf", { name: scope.value });
  if (scope.kind === "supplier") return t("stkScopeSupplierOf", { name: suppliers?.find((s) => s.id === scope.value)?.name ?? "?" });
  return t("stkScopeAll");
}
