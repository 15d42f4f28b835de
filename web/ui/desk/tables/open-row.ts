// Opening a row keeps the list's own address parameters (the sales tab, the low-stock switch),
// so that the table beside the record still lists it; a one-off request such as `add` is dropped.
export function searchWithout(search: string, drop: readonly string[] = ["add"]): string {
  const params = new URLSearchParams(search);
  for (const name of drop) params.delete(name);
  const text = params.toString();
  return text ? `?${text}` : "";
}
