// One backend for the whole suite; each test file makes its own users and businesses.
import type { TestProject } from "vitest/node";
import { startBackend, type Backend } from "../testing/start";

let backend: Backend | null = null;

declare module "vitest" {
  export interface ProvidedContext {
    backend: { url: string; anonKey: string; serviceRoleKey: string; outboxDir: string; storageDir: string; database: Record<string, unknown> };
  }
}

export async function setup(project: TestProject): Promise<void> {
  backend = await startBackend();
  project.provide("backend", {
    url: backend.url,
    anonKey: backend.anonKey,
    serviceRoleKey: backend.serviceRoleKey,
    outboxDir: backend.outboxDir,
    storageDir: backend.storageDir,
    database: backend.database as Record<string, unknown>,
  });
}

export async function teardown(): Promise<void> {
  await backend?.stop();
}
