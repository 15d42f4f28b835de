// Days as the shop lives them: in the device's local time.

/** Local midnight of the day of `t`. */
export function startOfDay(t: number): number {
  const day = new Date(t);
  day.setHours(0, 0, 0, 0);
  return day.getTime();
}
