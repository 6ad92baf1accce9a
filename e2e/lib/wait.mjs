// Polling for an outcome the test cannot be told about.
import { setTimeout as sleep } from "node:timers/promises";

// Polls until check() gives a value other than undefined/false, or fails with the description
// (a text, or a function that gives it once the time is up).
export async function waitFor(check, description, timeoutMs = 20_000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const last = await check();
    if (last !== undefined && last !== false) return last;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${typeof description === "function" ? description() : description}`);
    await sleep(100);
  }
}
