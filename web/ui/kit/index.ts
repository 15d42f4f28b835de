// The interface kit: every screen builds from these, none makes its own.
export { toast } from "sonner";
export { Button, ButtonLink, type ButtonKind } from "./buttons";
export { Field, type FieldProps } from "./field";
export { SwitchRow, ToggleSwitch, ChoiceGroup, ChipRow, LinkChip, ToggleChip, type ChoiceOption, type ChipTone } from "./controls";
export { StatusPill, StatTile, RowLink, RowList, EmptyState, ListSkeleton, PageSkeleton, type Tone } from "./display";
export { SearchBox } from "./search-box";
export { Sheet, ConfirmSheet, isSheetOpen, type SheetProps, type ConfirmSheetProps } from "./sheet";
export { Dialog } from "./dialog";
export { showSavedMoment } from "./saved-moment";
export { useWindowedRows, ShowMore, WINDOW_ROWS, type Windowed } from "./windowed";
export { Table, TableHeader, TableBody, TableFooter, TableRow, TableHead, TableCell, TableCaption } from "./table";
export { useMediaQuery, useWideScreen, useReducedMotion } from "./media";
