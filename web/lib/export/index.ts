// The accounting export: the shop's records of a period as sheets, and the files made from them.
export { EXPORT_PARTS, PART_NAME_KEYS, exportSheets, methodLabeller, type Cell, type ExportContext, type ExportPart, type ExportSheet, type ExportTables } from "./sheets";
export { csvBlob, csvCell, csvFile, CSV_MIME } from "./csv";
export { exportFileName, sheetNames } from "./names";
export { workbookBlob, XLSX_MIME } from "./workbook";
