// The signed-in rep's home and training state: each loaded with one retry and kept for 30 s,
// so that switching tabs does not ask again; the queue of unsent shops is sent when the home
// opens, when the browser comes back online and on request. Selling stays locked until the
// training call has answered: only an answer of nothing says no training is kept for the rep.
import { useCallback, useEffect, useRef, useState, useSyncExternalStore } from "react";
import { toast } from "../kit";
import { repApi } from "../../portals/rep/api";
import { flushRepOutbox, onOutboxChange, readOutbox } from "../../portals/rep/outbox";
import type { RepHome, RepLeadInput, TrainingState } from "../../portals/rep/types";
import { repErrorText, type RepT } from "./copy";

const FRESH_MS = 30_000;
type Cached<T> = { at: number; value: T } | null;
let homeCache: Cached<RepHome | null> = null;
let trainingCache: Cached<TrainingState | null> = null;

async function withRetry<T>(load: () => Promise<T>): Promise<T> {
  try {
    return await load();
  } catch {
    return load();
  }
}

export type HomeState = { kind: "loading" } | { kind: "error"; error: unknown } | { kind: "ready"; home: RepHome | null };
export type TrainingLoad = { kind: "loading" } | { kind: "error"; error: unknown } | { kind: "ready"; state: TrainingState | null };

/** Whether selling waits on the training: while it is unknown, and while it is required and not passed. */
export function sellingLocked(training: TrainingLoad): boolean {
  if (training.kind !== "ready") return true;
  return !!training.state && training.state.required && !training.state.trained;
}

export function useRepData(t: RepT) {
  const [state, setState] = useState<HomeState>(homeCache ? { kind: "ready", home: homeCache.value } : { kind: "loading" });
  const [training, setTraining] = useState<TrainingLoad>(trainingCache ? { kind: "ready", state: trainingCache.value } : { kind: "loading" });
  const live = useRef(true);

  const load = useCallback(async (force = false) => {
    const now = Date.now();
    if (!force && homeCache && now - homeCache.at < FRESH_MS) {
      setState({ kind: "ready", home: homeCache.value });
    } else {
      if (!homeCache) setState({ kind: "loading" });
      try {
        const home = await withRetry(repApi.home);
        homeCache = { at: Date.now(), value: home };
        if (live.current) setState({ kind: "ready", home });
      } catch (error) {
        if (live.current) setState({ kind: "error", error });
      }
    }
    if (force || !trainingCache || now - trainingCache.at >= FRESH_MS) {
      if (!trainingCache) setTraining({ kind: "loading" });
      try {
        const value = await withRetry(repApi.training);
        trainingCache = { at: Date.now(), value };
        if (live.current) setTraining({ kind: "ready", state: value });
      } catch (error) {
        // The course still opens; selling waits for a state that has been read.
        if (live.current && !trainingCache) setTraining({ kind: "error", error });
      }
    }
  }, []);

  const flush = useCallback(async () => {
    const result = await flushRepOutbox(repApi.saveLead);
    for (const { lead, error } of result.refused) toast.error(t("notSaved", { shop: lead.shop_name, reason: repErrorText(t, error) }));
    if (result.sent > 0) {
      toast.success(t("sent", { n: result.sent }));
      await load(true);
    }
    return result;
  }, [load, t]);

  useEffect(() => {
    live.current = true;
    void load().then(() => flush());
    const online = () => void flush();
    window.addEventListener("online", online);
    return () => {
      live.current = false;
      window.removeEventListener("online", online);
    };
  }, [load, flush]);

  const updateTraining = useCallback((next: TrainingState) => {
    trainingCache = { at: Date.now(), value: next };
    setTraining({ kind: "ready", state: next });
  }, []);

  return { state, training, reload: () => load(true), flush, updateTraining };
}

export function forgetRepData(): void {
  homeCache = null;
  trainingCache = null;
}

let outboxSnapshot: RepLeadInput[] = readOutboxSafe();
function readOutboxSafe(): RepLeadInput[] {
  return typeof localStorage === "undefined" ? [] : readOutbox();
}
function subscribeOutbox(listener: () => void): () => void {
  return onOutboxChange(() => {
    outboxSnapshot = readOutbox();
    listener();
  });
}

/** The queued leads, following every change of the queue on this page. */
export function useOutbox(): RepLeadInput[] {
  return useSyncExternalStore(subscribeOutbox, () => outboxSnapshot, () => outboxSnapshot);
}
