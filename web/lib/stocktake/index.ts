// Shelf counts taken on several devices at once, turned into stock corrections on approval.
export * from "./types";
export * from "./compute";
export * from "./write";
