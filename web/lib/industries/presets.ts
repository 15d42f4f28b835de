// The business kinds are a table the business record itself reads, so they sit on the floor
// (web/data/basics/industries.ts); the rules and screens name them here.
export * from "../../data/basics/industries";
