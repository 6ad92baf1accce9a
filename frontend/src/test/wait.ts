// How long a page test waits for an outcome: long enough that only a hang fails, also on a
// machine busy with builds (the page tests' own time limit is 20 s).
import { vi } from "vitest"

export const outcomeTimeout = 10_000

// vi.waitFor with that bound; it also advances fake timers between its checks.
export function waitUntil<T>(check: () => T | Promise<T>): Promise<T> {
  return vi.waitFor(check, { timeout: outcomeTimeout })
}
