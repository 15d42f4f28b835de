// The product page's "How it is made" panel, for the owner: the recipe in a line, and the
// buttons that record production and change the recipe.
import { useState } from "react";
import { Button } from "../kit";
import { useT } from "../../lib/i18n/useT";
import { formatAmount } from "../../lib/money";
import type { Product } from "../../lib/products";
import { readRecipe } from "../../lib/production";
import { ProduceSheet } from "./ProduceSheet";
import { RecipeEditor } from "./RecipeEditor";
import "./production.css";

export function RecipePanel({ product, products, levels, currency }: { product: Product; products: Product[]; levels: ReadonlyMap<string, number> | undefined; currency?: string }) {
  const t = useT();
  const [editing, setEditing] = useState(false);
  const [making, setMaking] = useState(false);
  const recipe = readRecipe(product);
  const byId = new Map(products.map((p) => [p.id, p]));
  return (
    <section className="recipe-panel" aria-labelledby="recipe-panel-title">
      <h2 id="recipe-panel-title">{t("prodRecipe")}</h2>
      {recipe ? (
        <>
          <p className="recipe-summary">{t("prodBatchSummary", { qty: formatAmount(recipe.yield), unit: product.base_unit, count: recipe.materials.length })}</p>
          <p className="hint">{recipe.materials.map((m) => `${formatAmount(m.qty)} ${byId.get(m.product_id)?.name ?? m.name}`).join(", ")}</p>
          <div className="recipe-actions">
            <Button onClick={() => setMaking(true)}>{t("prodMake")}</Button>
            <Button kind="secondary" onClick={() => setEditing(true)}>
              {t("prodRecipeEdit")}
            </Button>
          </div>
        </>
      ) : (
        <>
          <p className="hint">{t("prodRecipeHint")}</p>
          <div className="recipe-actions">
            <Button kind="secondary" onClick={() => setEditing(true)}>
              {t("prodRecipeSet")}
            </Button>
          </div>
        </>
      )}
      <RecipeEditor product={product} products={products} currency={currency} open={editing} onOpenChange={setEditing} />
      <ProduceSheet product={making ? product : null} products={products} levels={levels} currency={currency} onClose={() => setMaking(false)} />
    </section>
  );
}
