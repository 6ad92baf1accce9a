// What the page benchmarks share: medians, waiting for a wall-clock time or a
// program's end, and palvo under WebKitWebDriver in a fresh sandbox.
import { readFile } from "node:fs/promises";
import { setTimeout as sleep } from "node:timers/promises";

import { makeSandbox } from "../../e2e/lib/palvo.mjs";
import { WebDriver } from "../../e2e/lib/webdriver.mjs";

export function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

export async function untilWallClock(epochMs) {
  const wait = epochMs - Date.now();
  if (wait > 0) await sleep(wait);
}

export async function ended(child, timeoutMs) {
  if (child.exitCode !== null || child.signalCode !== null) return true;
  return Promise.race([new Promise((resolve) => child.once("exit", () => resolve(true))), sleep(timeoutMs, false)]);
}

// palvo under the driver in a fresh sandbox: body gets the driver once the
// program was launched as launch(sandbox) says; the driver's log is kept on a failure.
export async function withPalvo(launch, body) {
  const sandbox = await makeSandbox();
  const driver = await WebDriver.start({ env: { ...sandbox.env, PALVO_AUTOMATION: "1" }, logFile: sandbox.driverLog });
  try {
    await driver.newSession(launch(sandbox));
    return await body(driver, sandbox);
  } catch (error) {
    const log = await readFile(sandbox.driverLog, "utf8").catch(() => "");
    throw new Error(`${error.message}\n${log.slice(-2000)}`, { cause: error });
  } finally {
    await driver.stop();
    await sandbox.remove();
  }
}

// "1.23 x" for a figure against its baseline; a figure or baseline that is not a positive
// finite number means nothing was measured, which the text says instead of a ratio.
export function ratioText(value, baseline) {
  const measured = Number.isFinite(value) && Number.isFinite(baseline) && value >= 0 && baseline > 0;
  return { measured, text: measured ? `${(value / baseline).toFixed(2)} x` : "measured nothing" };
}

// ratioText's text; a ratio that measured nothing makes the run end non-zero.
export function ratioOrFailure(value, baseline) {
  const ratio = ratioText(value, baseline);
  if (!ratio.measured) process.exitCode = 1;
  return ratio.text;
}
