// How long a test waits for what it needs, scaled to the machine. A suite's configuration times
// a small fixed piece of work once before any file starts (the median of a few tries, against
// what it takes this kind of machine when idle) and hands the factor to every worker: a machine
// that is busy with other work, or slower, gets longer deadlines. Deadlines only decide when a
// test gives up on something that is not coming; a wait ends as soon as its thing is there.
const IDLE_MS = 60;
const ENV = "TELLIMORO_TEST_SLOWNESS";

function fixedWork(): number {
  let x = 0;
  for (let i = 0; i < 30_000_000; i++) x = (x * 31 + i) | 0;
  return x;
}

/**
 * Times the fixed work and keeps the factor for this process and the workers it starts.
 * `share` is how many times over the suite's own workers ask for the machine's cores: the timing
 * is taken before they start, so a machine that they will keep busy is slower than it shows.
 */
export function calibrate(share = 1): number {
  const tries: number[] = [];
  for (let i = 0; i < 7; i++) {
    const start = performance.now();
    fixedWork();
    tries.push(performance.now() - start);
  }
  tries.sort((a, b) => a - b);
  const factor = Math.min(6, Math.max(1, tries[3] / IDLE_MS) * Math.max(1, share));
  process.env[ENV] = factor.toFixed(2);
  return factor;
}

/** This run's factor (1 on an idle machine of this kind). */
export function slowness(): number {
  return Number(process.env[ENV]) || 1;
}

/** A deadline of `ms` on an idle machine, as long as this machine needs. */
export function within(ms: number): number {
  return Math.round(ms * slowness());
}
