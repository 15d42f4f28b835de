export { useSyncStatus, syncStatus, subscribeSyncStatus, SUSPENDED, syncRefusalKey, type SyncStatus, type SyncState } from "./status";
export { useClockStatus, clockStatus, CLOCK_ALLOWANCE_MS, type ClockState } from "./status";
export { runSync, requestSync, scheduleSync, startSyncScheduler, isOnline, LAST_SYNCED_KEY } from "./run";
export { CHANGE_DEBOUNCE_MS, RETURN_DELAY_MS, FIRST_RUN_MS, PERIOD_MS } from "./timing";
export {
  listShops,
  ownedOtherShops,
  shopSummary,
  syncOtherShops,
  findAccountShops,
  downloadShop,
  addShop,
  copyProducts,
  prepareShopDb,
  deviceMetaEntries,
  ONLY_THE_OWNER,
  NOT_FOUND,
  OTHER_SHOP_STALE_MS,
  type ShopSummary,
  type AccountShop,
  type NewShop,
  type ShopRole,
} from "./shops";
export { createPullGesture, indicatorLook, PULL_THRESHOLD, PULL_MAX, PULL_DAMPING, PULL_SPIN_MS, PULL_ANIMATION_MS, type PullView } from "./pull-gesture";
