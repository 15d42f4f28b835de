// Products made from other products: recipes, production runs and their cost.
export * from "./recipe";
export * from "./runs";
