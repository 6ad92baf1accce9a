// The memory of palvo's two windows against a bare window pair, in the same run:
//   palvo    both windows shown with both pages mounted (the easy-mode window
//            shares the main window's web process)
//   baseline two GtkWindows with a WebKitWebView each on the small static page,
//            made as WebKitGTK makes any view (a web process each)
// PSS summed over each program's process tree, a fixed time after both pages
// loaded; the runs alternate. Prints each process and the number of web processes.
// Usage: node window_pair_bench.mjs <baseline binary> <palvo binary> [runs]
//   PALVO_BENCH_SETTLE_MS  the wait after both pages loaded (2000)
import { spawn } from "node:child_process";
import { createInterface } from "node:readline";

import { easyModePage, mainPage, makeSandbox, showMainWindow, waitFor, waitForPageLoad } from "../../e2e/lib/palvo.mjs";
import { childPids } from "../../e2e/lib/webdriver.mjs";
import { ended, median, ratioOrFailure, untilWallClock, withPalvo } from "./bench_runs.mjs";
import { treeMemory, webProcessCount } from "./process_memory.mjs";

const settleMs = Number(process.env.PALVO_BENCH_SETTLE_MS ?? 2_000); // after both pages loaded, before the memory is read
const goal = 1.25;

const [baselineBinary, palvoBinary, runsText] = process.argv.slice(2);
if (!baselineBinary || !palvoBinary) {
  console.error("usage: node window_pair_bench.mjs <baseline binary> <palvo binary> [runs]");
  process.exit(2);
}
const runs = Number(runsText ?? 3);

async function runBaselinePair() {
  const sandbox = await makeSandbox();
  const child = spawn(baselineBinary, ["--stay", "--pair"], { env: sandbox.env, stdio: ["ignore", "pipe", "inherit"] });
  try {
    let loaded = false;
    for await (const line of createInterface({ input: child.stdout })) {
      if (line.startsWith("load_end_epoch_ms=")) {
        loaded = true;
        break;
      }
    }
    if (!loaded) throw new Error(`the baseline pair ended (${child.exitCode}) before both pages loaded`);
    await untilWallClock(Date.now() + settleMs);
    return await treeMemory(child.pid);
  } finally {
    child.kill("SIGTERM");
    if (!(await ended(child, 5_000))) child.kill("SIGKILL");
    await sandbox.remove();
  }
}

// Each window's page, loaded and mounted (its root holds the view).
async function mounted(driver, url) {
  await driver.switchToWindowWhere((candidate) => candidate === url, `showing ${url}`);
  await waitForPageLoad(driver);
  await waitFor(() => driver.executeScript("return document.querySelector('#root > *') !== null"), `${url} to mount`);
}

function runPalvoPair() {
  return withPalvo(
    () => ({ binary: palvoBinary, args: ["--automation"] }),
    async (driver) => {
      await mounted(driver, mainPage);
      await showMainWindow(driver);
      await mounted(driver, easyModePage);
      const visible = await driver.executeScript("return document.visibilityState");
      if (visible !== "visible") throw new Error(`the easy-mode window is ${visible}`);
      await untilWallClock(Date.now() + settleMs);
      const [pid] = await childPids(driver.pid);
      return treeMemory(pid);
    },
  );
}

const baseline = [];
const palvo = [];
for (let run = 0; run < runs; ++run) {
  baseline.push(await runBaselinePair());
  palvo.push(await runPalvoPair());
}

const mib = (kib) => (kib / 1024).toFixed(1);
const row = (label, text) => console.log(`  ${label.padEnd(22)} ${text}`);
const basePss = median(baseline.map((r) => r.pssKiB));
const palvoPss = median(palvo.map((r) => r.pssKiB));
console.log(
  `memory of two windows with their pages, ${settleMs / 1000} s after both loaded ` +
    `(PSS median of ${runs}; each process's PSS in MiB, last run):`,
);
for (const [label, results] of [
  ["bare window pair", baseline],
  ["palvo's two windows", palvo],
]) {
  const last = results.at(-1);
  row(label, `PSS ${mib(median(results.map((r) => r.pssKiB)))} MiB, ${webProcessCount(last)} web process(es)`);
  for (const each of last.processes) console.log(`    ${each}`);
}
row("palvo / pair", `${ratioOrFailure(palvoPss, basePss)} (goal: at most ${goal} x)`);
