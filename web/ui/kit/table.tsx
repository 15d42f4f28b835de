// The plain styled table of the admin console and the training pages.
import type { HTMLAttributes, TdHTMLAttributes, ThHTMLAttributes } from "react";

const cls = (base: string, extra?: string) => (extra ? `${base} ${extra}` : base);

export const Table = ({ className, ...p }: HTMLAttributes<HTMLTableElement>) => (
  <div className="table-wrap">
    <table className={cls("table", className)} {...p} />
  </div>
);
export const TableHeader = (p: HTMLAttributes<HTMLTableSectionElement>) => <thead {...p} />;
export const TableBody = (p: HTMLAttributes<HTMLTableSectionElement>) => <tbody {...p} />;
export const TableFooter = (p: HTMLAttributes<HTMLTableSectionElement>) => <tfoot {...p} />;
export const TableRow = (p: HTMLAttributes<HTMLTableRowElement>) => <tr {...p} />;
export const TableHead = (p: ThHTMLAttributes<HTMLTableCellElement>) => <th {...p} />;
export const TableCell = (p: TdHTMLAttributes<HTMLTableCellElement>) => <td {...p} />;
export const TableCaption = (p: HTMLAttributes<HTMLTableCaptionElement>) => <caption {...p} />;
