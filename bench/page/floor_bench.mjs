// palvo against its page floor at 1,000 to 1,000,000 tasks (seeded as big_list_bench.mjs seeds):
// the floor is palvo_bench_floor_app, one window of the main window's size with one web view
// whose page is the plain script of plain_list.mjs, its calls answered by the store's
// statements on the bare SQLite C API. Both run under WebKitWebDriver, alternating which goes
// first, on the same database file; each figure is printed as palvo/floor:
//   window mapped  exec to the window found viewable by X (xdotool, polled alike for both)
//   launch rows    exec to the first frame with Tasks rows: palvo's Tasks entry is clicked
//                  as soon as its sidebar is there; the floor lists as soon as its page loads
//   Tasks rows     a click on Tasks in the sidebar, once the start page has settled, to the
//                  first frame with rows (floor: a click on its button, the same list)
//   complete a row a click on a row's check box to the box shown toggled, over the 30 toggles
//                  of the memory figures (each followed by the re-list both do)
//   memory         PSS of the web processes 2 s after the first list, 2 s after those 30
//                  toggles and 20 s after that
// Usage: node floor_bench.mjs <palvo binary> <floor binary> [launches]
//   PALVO_BENCH_MAX_TASKS  the largest size run (1000000)
//   PALVO_BENCH_MIN_TASKS  the smallest size run (1000)
import { execFile } from "node:child_process";
import { readFile, writeFile } from "node:fs/promises";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { setTimeout as sleep } from "node:timers/promises";
import { promisify } from "node:util";

import { databaseFile } from "../../e2e/lib/database.mjs";
import { elementNamed } from "../../e2e/lib/page.mjs";
import { waitFor } from "../../e2e/lib/palvo.mjs";
import { webProcessesOf } from "../../e2e/lib/processes.mjs";
import { WebDriver, childPids } from "../../e2e/lib/webdriver.mjs";
import { seededSandbox } from "./big_list_seed.mjs";
import { ratioText } from "./bench_runs.mjs";
import { frameProbeScript, installFrameProbe, median, timeAction, timeToggle } from "./frame_probe.mjs";
import { plainListScript } from "./plain_list.mjs";
import { processPssKiB } from "./process_memory.mjs";

const [palvoBinary, floorBinary, launchesText] = process.argv.slice(2);
if (!palvoBinary || !floorBinary) {
  console.error("usage: node floor_bench.mjs <palvo binary> <floor binary> [launches]");
  process.exit(2);
}
process.env.PALVO_BINARY = palvoBinary;
const launches = Number(launchesText ?? 3);
const maxTasks = Number(process.env.PALVO_BENCH_MAX_TASKS ?? 1_000_000);
const minTasks = Number(process.env.PALVO_BENCH_MIN_TASKS ?? 1_000);
const sizes = [1_000, 10_000, 100_000, 300_000, 1_000_000].filter((size) => size >= minTasks && size <= maxTasks);
const edits = 30;
const settleMs = 2_000;
const laterMs = 20_000;
const rowsTimeoutMs = 600_000;
const here = dirname(fileURLToPath(import.meta.url));
const stampExec = join(here, "stamp_exec.sh");
const run = promisify(execFile);
const trace = process.env.PALVO_BENCH_TRACE ? (...parts) => console.error(...parts) : () => {};

const viewportSelector = "[data-slot=task-table-viewport]";
const rowsShown = { kind: "present", selector: `${viewportSelector} tr[data-task-id]` };
const floorRowsShown = { kind: "present", selector: "#plain-viewport [data-plain-row]" };

// The floor's page: the page API's invoke on the "floor" message handler, the plain list filling
// the window below its button row, and the Tasks list asked for as soon as the page runs; the
// first frame with rows stamps window.__firstRowsEpoch.
const floorPage = `<!doctype html><html><head><meta charset="utf-8"><title>Palvo floor</title></head><body><script>
window.__PALVO_SHELL__ = {
  invoke: (cmd, args = {}) => window.webkit.messageHandlers.floor.postMessage(JSON.stringify({ cmd, args })).then(JSON.parse),
};
${plainListScript}
${frameProbeScript}
window.__plainList.prepare({ left: 0, top: 40, width: innerWidth, height: innerHeight - 40 }, 64);
window.__plainList.setAction({ kind: "list", list: "tasks" });
window.__plainList.show(true);
const watch = () => {
  if (document.querySelector("#plain-viewport [data-plain-row]")) window.__firstRowsEpoch = performance.timeOrigin + performance.now();
  else requestAnimationFrame(watch);
};
requestAnimationFrame(watch);
document.getElementById("plain-go").click();
</script></body></html>`;

let measuredNothing = false;
const row = (label, value, floor, unit = "ms") => {
  const ratio = ratioText(value, floor);
  if (!ratio.measured) measuredNothing = true;
  const figure = (number) => (Number.isFinite(number) ? number.toFixed(1) : "-").padStart(9);
  console.log(`  ${label.padEnd(36)} palvo ${figure(value)} ${unit}   floor ${figure(floor)} ${unit}   palvo/floor ${ratio.text}`);
};

async function readStamp(file) {
  return Number((await readFile(file, "utf8")).trim().replace(",", ".")) * 1000;
}

// The wall-clock time at which X first reports a viewable window of this name, polled alike for
// both programs until `stop` is aborted.
async function mappedEpoch(name, stop) {
  const search = ["search", "--onlyvisible", "--name", name];
  while (!stop.aborted) {
    const found = await run("xdotool", search).then(
      ({ stdout }) => stdout.trim() !== "",
      () => false,
    );
    if (found) return Date.now();
    await sleep(10);
  }
  return NaN;
}

// One program under the driver, launched through the exec stamp, with X watched for its window.
async function launchUnderDriver(sandbox, env, binary, args, windowName) {
  const stampFile = join(sandbox.root, "exec-stamp");
  const driver = await WebDriver.start({ env, logFile: sandbox.driverLog });
  const stop = new AbortController();
  const mapped = mappedEpoch(windowName, stop.signal);
  try {
    await driver.newSession({ binary: stampExec, args: [stampFile, binary, ...args], timeoutMs: rowsTimeoutMs });
  } catch (error) {
    stop.abort();
    await driver.stop();
    throw error;
  }
  return { driver, stampFile, mapped, stopWatching: () => stop.abort() };
}

function startPalvoTimed(sandbox) {
  return launchUnderDriver(sandbox, { ...sandbox.env, PALVO_AUTOMATION: "1" }, palvoBinary, ["--automation"], "^Palvo$");
}

function startFloorTimed(sandbox) {
  return launchUnderDriver(
    sandbox,
    sandbox.env,
    floorBinary,
    ["--db", databaseFile(sandbox), "--page", join(sandbox.root, "floor.html"), "--automation"],
    "^Palvo floor$",
  );
}

const withTimeout = (promise, ms, what) =>
  Promise.race([promise, sleep(ms).then(() => Promise.reject(new Error(`${what} did not happen within ${ms} ms`)))]);

// A launch's figures once its page stamped window.__firstRowsEpoch: exec to the window mapped
// and exec to the first rows; the labels name what each wait is for.
async function launchFigures({ driver, stampFile, mapped }, rowsLabel, mappedLabel) {
  const rowsEpoch = await waitFor(() => driver.executeScript("return window.__firstRowsEpoch ?? false"), rowsLabel, rowsTimeoutMs);
  const mappedAt = await withTimeout(mapped, 30_000, mappedLabel);
  const exec = await readStamp(stampFile);
  return { mappedMs: mappedAt - exec, rowsMs: rowsEpoch - exec };
}

async function endLaunch({ driver, stopWatching }) {
  stopWatching();
  await driver.stop();
}

// Palvo's launch: exec to the window mapped, and to the first Tasks rows with the click made
// as soon as the sidebar is there.
async function palvoLaunch(sandbox) {
  const launched = await startPalvoTimed(sandbox);
  const { driver } = launched;
  try {
    const tasks = await waitFor(
      () => elementNamed(driver, "[data-slot=sidebar] button", "Tasks").catch(() => false),
      "palvo's sidebar",
      rowsTimeoutMs,
    );
    await driver.executeScript(
      `const selector = arguments[0];
       const watch = () => {
         if (document.querySelector(selector)) window.__firstRowsEpoch = performance.timeOrigin + performance.now();
         else requestAnimationFrame(watch);
       };
       requestAnimationFrame(watch);`,
      [rowsShown.selector],
    );
    await driver.elementClick(tasks);
    return await launchFigures(launched, "palvo's first Tasks rows", "palvo's window mapped");
  } finally {
    await endLaunch(launched);
  }
}

async function floorLaunch(sandbox) {
  const launched = await startFloorTimed(sandbox);
  try {
    return await launchFigures(launched, "the floor's first rows", "the floor's window mapped");
  } finally {
    await endLaunch(launched);
  }
}

// PSS in MiB of the program's web processes together.
async function webPss(driver) {
  const [pid] = await childPids(driver.pid); // the stamp wrapper became the program
  let kib = 0;
  for (const web of await webProcessesOf(pid)) kib += await processPssKiB(web);
  return kib / 1024;
}

async function memoryAround(driver, toggleOnce) {
  await sleep(settleMs);
  const loaded = await webPss(driver);
  const toggles = [];
  for (let edit = 0; edit < edits; ++edit) {
    toggles.push(await toggleOnce());
    await sleep(300);
  }
  await sleep(settleMs);
  const edited = await webPss(driver);
  await sleep(laterMs);
  return { loaded, edited, later: await webPss(driver), toggleMs: median(toggles) };
}

const toggle = (driver, selector) => timeToggle(driver, selector, rowsTimeoutMs);

// Palvo once its start page settled: the click on Tasks to rows, then the memory figures.
async function palvoSession(sandbox, withMemory) {
  const { driver, stopWatching } = await startPalvoTimed(sandbox);
  stopWatching();
  try {
    await waitFor(() => elementNamed(driver, "[data-slot=sidebar] button", "Tasks").catch(() => false), "palvo's sidebar", rowsTimeoutMs);
    await installFrameProbe(driver);
    await sleep(1_000); // the start page's own list
    const entry = await elementNamed(driver, "[data-slot=sidebar] button", "Tasks");
    const clickMs = await timeAction(driver, { type: "click", awaited: [rowsShown], timeoutMs: rowsTimeoutMs }, () => driver.elementClick(entry));
    if (!withMemory) return { clickMs };
    const firstId = await driver.executeScript(`return document.querySelector("${viewportSelector} tr[data-task-id]").dataset.taskId`);
    const memory = await memoryAround(driver, () => toggle(driver, `${viewportSelector} tr[data-task-id="${firstId}"] [role=checkbox]`));
    return { clickMs, memory };
  } finally {
    await driver.stop();
  }
}

async function floorSession(sandbox, withMemory) {
  const { driver, stopWatching } = await startFloorTimed(sandbox);
  stopWatching();
  try {
    await waitFor(() => driver.executeScript("return window.__firstRowsEpoch ?? false"), "the floor's first rows", rowsTimeoutMs);
    await sleep(1_000);
    await driver.executeScript("window.__plainList.clear()");
    const go = await driver.findElement("#plain-go");
    const clickMs = await timeAction(driver, { type: "click", awaited: [floorRowsShown], timeoutMs: rowsTimeoutMs }, () => driver.elementClick(go));
    if (!withMemory) return { clickMs };
    const firstId = await driver.executeScript(`return document.querySelector("#plain-viewport [data-plain-row]").dataset.plainRow`);
    const memory = await memoryAround(driver, () => toggle(driver, `#plain-viewport [data-plain-row="${firstId}"] [role=checkbox]`));
    return { clickMs, memory };
  } finally {
    await driver.stop();
  }
}

async function measureSize(count) {
  const sandbox = await seededSandbox(count);
  try {
    await writeFile(join(sandbox.root, "floor.html"), floorPage);
    const palvo = { mapped: [], rows: [], click: [] };
    const floor = { mapped: [], rows: [], click: [] };
    const memory = {};
    for (let i = 0; i < launches; ++i) {
      for (const which of i % 2 ? ["floor", "palvo"] : ["palvo", "floor"]) {
        const launched = which === "palvo" ? await palvoLaunch(sandbox) : await floorLaunch(sandbox);
        const figures = which === "palvo" ? palvo : floor;
        figures.mapped.push(launched.mappedMs);
        figures.rows.push(launched.rowsMs);
        // The memory figures once, in the last launch of each.
        const withMemory = i === launches - 1;
        const session = which === "palvo" ? await palvoSession(sandbox, withMemory) : await floorSession(sandbox, withMemory);
        figures.click.push(session.clickMs);
        if (session.memory) memory[which] = session.memory;
        trace(count, which, launched, session);
      }
    }
    const label = count.toLocaleString("en");
    row(`launch to window mapped, ${label}`, median(palvo.mapped), median(floor.mapped));
    row(`launch to first Tasks rows, ${label}`, median(palvo.rows), median(floor.rows));
    row(`click Tasks to rows, ${label}`, median(palvo.click), median(floor.click));
    row(`complete a row, ${label}`, memory.palvo?.toggleMs, memory.floor?.toggleMs);
    row(`web PSS after load, ${label}`, memory.palvo?.loaded, memory.floor?.loaded, "MiB");
    row(`  after ${edits} edits`, memory.palvo?.edited, memory.floor?.edited, "MiB");
    row(`  and 20 s later`, memory.palvo?.later, memory.floor?.later, "MiB");
  } finally {
    await sandbox.remove();
  }
}

console.log(`palvo against the page floor, medians of ${launches} launches each, up to ${maxTasks.toLocaleString("en")} tasks:`);
for (const count of sizes) await measureSize(count);
if (sizes.length === 0) {
  console.log(`floor: no size up to PALVO_BENCH_MAX_TASKS=${maxTasks}`);
  measuredNothing = true;
}
if (measuredNothing) {
  console.log("floor: a figure above measured nothing");
  process.exitCode = 1;
}
