// palvo's page-side costs against the bare WebKitGTK window, measured in the
// same run on the same display, each as a ratio:
//   start-up   exec of the program to the end of its page's load event, as the
//              page itself reports it (both programs are timed the same way)
//   memory     PSS (and RSS) summed over the program and every process below it
//              (web, network and any helper process), a fixed time after load
//   round trip a page-API call of greet against one the shell answers at once
//              ("plugin:event|listen") and against the bare message channel
//              (a message turned down before dispatch), in the same web view
//   loads      what the main window's page and the easy-mode page load from the
//              executable, as stored there (compressed) and as plain bytes
// palvo runs under WebKitWebDriver (automation allowed) with fresh XDG folders;
// the runs of both programs alternate so that a drifting machine hits both.
// Usage: node page_bench.mjs <baseline binary> <palvo binary> [runs]
import { spawn } from "node:child_process";
import { readFile } from "node:fs/promises";
import { dirname, join } from "node:path";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";

import { easyModePage, makeSandbox, mainPage, showMainWindow, waitFor, waitForPageLoad } from "../../e2e/lib/palvo.mjs";
import { childPids } from "../../e2e/lib/webdriver.mjs";
import { listLoadedAssetsScript, measureAssets } from "./loaded_assets.mjs";
import { ended, median, ratioOrFailure, untilWallClock, withPalvo } from "./bench_runs.mjs";
import { treeMemory } from "./process_memory.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const stampExec = join(here, "stamp_exec.sh");
const distFolder = join(here, "..", "..", "frontend", "dist"); // what the build embedded
const settleMs = 2_000; // after the load event, before the memory is read
const roundTripBlocks = 10;
const callsPerBlock = 200;

const [baselineBinary, palvoBinary, runsText] = process.argv.slice(2);
if (!baselineBinary || !palvoBinary) {
  console.error("usage: node page_bench.mjs <baseline binary> <palvo binary> [runs]");
  process.exit(2);
}
const runs = Number(runsText ?? 5);

async function readStamp(file) {
  const text = await readFile(file, "utf8");
  return Number(text.trim().replace(",", ".")) * 1000;
}

async function runBaseline() {
  const sandbox = await makeSandbox();
  const stampFile = join(sandbox.root, "exec-stamp");
  const child = spawn(stampExec, [stampFile, baselineBinary, "--stay"], {
    env: sandbox.env,
    stdio: ["ignore", "pipe", "inherit"],
  });
  try {
    const lines = createInterface({ input: child.stdout });
    let loadEnd;
    for await (const line of lines) {
      const match = /^load_end_epoch_ms=([\d.]+)$/.exec(line);
      if (match) {
        loadEnd = Number(match[1]);
        break;
      }
    }
    if (loadEnd === undefined) throw new Error(`the baseline ended (${child.exitCode}) without its load time`);
    const startupMs = loadEnd - (await readStamp(stampFile));
    await untilWallClock(loadEnd + settleMs);
    return { startupMs, memory: await treeMemory(child.pid) };
  } finally {
    child.kill("SIGTERM");
    if (!(await ended(child, 5_000))) child.kill("SIGKILL");
    await sandbox.remove();
  }
}

const roundTripScript = `
  const [blocks, perBlock, done] = arguments;
  const shell = window.__PALVO_SHELL__;
  const channel = window.webkit.messageHandlers.palvo;
  const calls = {
    // The message channel alone: a message the shell turns down before any dispatch.
    channel: () => channel.postMessage("{}"),
    bare: () => shell.invoke("plugin:event|listen", { event: "palvo/bench", handler: 1 }),
    greet: () => shell.invoke("greet", { name: "Ada" }),
  };
  const names = Object.keys(calls);
  (async () => {
    for (let i = 0; i < 50; ++i) for (const name of names) await calls[name]();
    const perCall = { channel: [], bare: [], greet: [] };
    for (let block = 0; block < blocks; ++block) {
      // A different order in each block, so that no call always follows another.
      for (const name of [...names.slice(block % 3), ...names.slice(0, block % 3)]) {
        const started = performance.now();
        for (let i = 0; i < perBlock; ++i) await calls[name]();
        perCall[name].push(((performance.now() - started) * 1000) / perBlock);
      }
    }
    return perCall;
  })().then(done, (error) => done({ error: String(error) }));`;

function runPalvo() {
  const stampFileIn = (sandbox) => join(sandbox.root, "exec-stamp");
  return withPalvo(
    (sandbox) => ({ binary: stampExec, args: [stampFileIn(sandbox), palvoBinary, "--automation"] }),
    async (driver, sandbox) => {
      // Not loaded yet answers false: an undefined result reaches us as null, which
      // waitFor would take as the load time (and the run as a start-up of minus the epoch).
      const loadEnd = await waitFor(
        () =>
          driver.executeScript(`
          const entry = performance.getEntriesByType("navigation")[0];
          return entry && entry.loadEventEnd > 0 ? performance.timeOrigin + entry.loadEventEnd : false;`),
        "palvo's main page to load",
        60_000,
      );
      const startupMs = loadEnd - (await readStamp(stampFileIn(sandbox)));
      const [pid] = await childPids(driver.pid); // the stamp wrapper became palvo
      // Like the baseline's, the window must be on screen: a hidden one never paints.
      const shownBy = await showMainWindow(driver);
      await untilWallClock(Math.max(loadEnd, Date.now()) + settleMs);
      const memory = await treeMemory(pid);
      const perCall = await driver.executeAsyncScript(roundTripScript, [roundTripBlocks, callsPerBlock]);
      if (perCall.error) throw new Error(`round trips failed: ${perCall.error}`);
      return {
        startupMs,
        memory,
        shownBy,
        channelUs: median(perCall.channel),
        bareUs: median(perCall.bare),
        greetUs: median(perCall.greet),
      };
    },
  );
}

async function loadedAssets(driver) {
  const paths = await driver.executeAsyncScript(listLoadedAssetsScript);
  if (paths.error) throw new Error(`listing the loaded assets failed: ${paths.error}`);
  return measureAssets(distFolder, paths);
}

// One more palvo: the main page once it has mounted in its shown window, then
// the easy-mode page in the same web view.
function measureLoads() {
  return withPalvo(
    () => ({ binary: palvoBinary, args: ["--automation"] }),
    async (driver) => {
      await driver.switchToWindowWhere((url) => url === mainPage, `showing ${mainPage}`);
      await waitForPageLoad(driver);
      await waitFor(() => driver.executeScript("return document.querySelector('h1') !== null"), "the main page to mount");
      await showMainWindow(driver);
      const main = await loadedAssets(driver);
      await driver.executeScript("location.href = arguments[0]", [easyModePage]);
      await waitFor(
        () =>
          driver.executeScript("return document.readyState === 'complete' && location.href === arguments[0]", [
            easyModePage,
          ]),
        "the easy-mode page to load",
      );
      await waitFor(
        () => driver.executeScript("return document.querySelector('[data-palvo-view=easy-mode] #root > *') !== null"),
        "the easy-mode page to mount",
      );
      return { main, easyMode: await loadedAssets(driver) };
    },
  );
}

const baseline = [];
const palvo = [];
for (let run = 0; run < runs; ++run) {
  baseline.push(await runBaseline());
  palvo.push(await runPalvo());
}

const mib = (kib) => (kib / 1024).toFixed(1);
const row = (label, text) => console.log(`  ${label.padEnd(22)} ${text}`);

const baseStart = median(baseline.map((r) => r.startupMs));
const palvoStart = median(palvo.map((r) => r.startupMs));
console.log(`start-up, exec to the end of the page's load event (median of ${runs}; palvo under the driver):`);
row("baseline", `${baseStart.toFixed(1)} ms`);
row("palvo", `${palvoStart.toFixed(1)} ms   ${ratioOrFailure(palvoStart, baseStart)} baseline`);

const basePss = median(baseline.map((r) => r.memory.pssKiB));
const palvoPss = median(palvo.map((r) => r.memory.pssKiB));
const baseRss = median(baseline.map((r) => r.memory.rssKiB));
const palvoRss = median(palvo.map((r) => r.memory.rssKiB));
const names = (r) => r.memory.processes.join(", ");
console.log(
  `memory of the process tree ${settleMs / 1000} s after the page loaded and its window was shown ` +
    `(median of ${runs}; palvo's window shown by its ${palvo.at(-1).shownBy}; PSS of each process in MiB, last run):`,
);
row("baseline", `PSS ${mib(basePss)} MiB, RSS ${mib(baseRss)} MiB   (${names(baseline.at(-1))})`);
row(
  "palvo",
  `PSS ${mib(palvoPss)} MiB, RSS ${mib(palvoRss)} MiB   PSS ${ratioOrFailure(palvoPss, basePss)} baseline, ` +
    `RSS ${ratioOrFailure(palvoRss, baseRss)}   (${names(palvo.at(-1))})`,
);

const channel = median(palvo.map((r) => r.channelUs));
const bare = median(palvo.map((r) => r.bareUs));
const greet = median(palvo.map((r) => r.greetUs));
console.log(
  `round trip page -> back end -> page, per call (median over ${roundTripBlocks} blocks of ${callsPerBlock}, ` +
    `median of ${runs} runs):`,
);
row("message channel only", `${channel.toFixed(1)} us`);
row("plugin:event|listen", `${bare.toFixed(1)} us   ${ratioOrFailure(bare, channel)} channel`);
row("greet", `${greet.toFixed(1)} us   ${ratioOrFailure(greet, bare)} plugin:event|listen, ${ratioOrFailure(greet, channel)} channel`);

const loads = await measureLoads();
const kib = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;
console.log("what each window's page loads from the executable (stored compressed, and plain):");
for (const [label, load] of [
  ["main window", loads.main],
  ["easy-mode page", loads.easyMode],
]) {
  row(label, `${kib(load.storedBytes)} stored, ${kib(load.plainBytes)} plain, ${load.files.length} files`);
  for (const file of load.files)
    console.log(`    ${file.path.padEnd(52)} ${kib(file.storedBytes).padStart(10)} ${kib(file.plainBytes).padStart(11)}`);
}
