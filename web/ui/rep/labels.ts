// Which text names each stage, lost reason and confirmed-shop state.
import type { LeadStage, LostReason } from "../../portals/rep/types";
import type { RepKey } from "./copy";

export const stageKey: Record<LeadStage, RepKey> = { new: "sNew", visited: "sVisited", demo: "sDemo", signed_up: "sSigned", lost: "sLost" };

export const reasonKey: Record<LostReason, RepKey> = {
  price: "rPrice",
  paper: "rPaper",
  other_app: "rOtherApp",
  no_phone: "rNoPhone",
  not_interested: "rNotInterested",
  owner_away: "rOwnerAway",
  closed: "rClosed",
  other: "rOther",
};

export const shopStateKey: Record<"new" | "using" | "quiet", RepKey> = { new: "stNew", using: "stUsing", quiet: "stQuiet" };
