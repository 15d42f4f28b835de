// Moving stock between the shops of one device.
export { matchTransferProduct, transferHistory, type MoveEntry } from "./match";
export { transferStock, CHOOSE_ANOTHER_SHOP, SHOP_NOT_HERE, ONLY_THE_OWNER, type TransferLine, type TransferResult } from "./transfer";
export { settlePendingTransfers } from "./settle";
