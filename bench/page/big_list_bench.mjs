// Big lists, seeded with the sqlite3 tool into the file the app made (50 projects, a quarter of
// the tasks undated, the rest due from 100 hours ago to 100 hours ahead, a fifth completed), at
// 10,000 and 100,000 tasks; each time beside the plain-script list of plain_list.mjs in the same
// page, alternating which goes first:
//   first rows   the first click on Tasks after launch to the first frame with rows (baseline:
//                the plain script's first list after launch, in the same launch)
//   complete     a click on a row's checkbox to the frame that shows it checked or cleared
//                (baseline: set_task_completed, list_tasks, redraw)
//   memory       PSS of the palvo process and of its web processes 2 s after 30 such edits,
//                and again 20 s later, against each one's own 2 s after the first full list
//                (the web process's script heap is collected on its own schedule)
// and, with an empty database, the first click on Tasks as soon as the main window shows
// against the same click 15 s later. A figure that could not be measured is said so and the
// run exits non-zero.
// Usage: node big_list_bench.mjs <palvo binary> [launches] [click runs] [sections]
//   sections: a comma-separated choice of "10000", "100000" and "first-click" (all of them)
import { setTimeout as sleep } from "node:timers/promises";

import { elementNamed, openApp, openSidebarView } from "../../e2e/lib/page.mjs";
import { makeSandbox, startPalvo, waitFor } from "../../e2e/lib/palvo.mjs";
import { webProcessesOf } from "../../e2e/lib/processes.mjs";
import { childPids } from "../../e2e/lib/webdriver.mjs";
import { ratioText } from "./bench_runs.mjs";
import { seededSandbox } from "./big_list_seed.mjs";
import { installFrameProbe, median, timeAction, timeToggle } from "./frame_probe.mjs";
import { installPlainList } from "./plain_list.mjs";
import { processPssKiB } from "./process_memory.mjs";

const [palvoBinary, launchesText, clickRunsText, sectionsText] = process.argv.slice(2);
if (!palvoBinary) {
  console.error("usage: node big_list_bench.mjs <palvo binary> [launches] [click runs]");
  process.exit(2);
}
process.env.PALVO_BINARY = palvoBinary;
const launches = Number(launchesText ?? 3);
const clickRuns = Number(clickRunsText ?? 5);
const sections = (sectionsText || "10000,100000,first-click").split(",");
const edits = 30;
const settleMs = 2_000; // before memory is read: the refetches an edit started have ended
const laterMs = 20_000;
const trace = process.env.PALVO_BENCH_TRACE ? (...parts) => console.error(...parts) : () => {};

const viewportSelector = "[data-slot=task-table-viewport]";
const rowsShown = { kind: "present", selector: `${viewportSelector} tr[data-task-id]` };
const plainRowsShown = { kind: "present", selector: "#plain-viewport [data-plain-row]" };
// Where the baseline box stands: about where the Tasks table is at 1200 x 800.
const plainRect = { left: 280, top: 180, width: 880, height: 580 };
const rowHeight = 64;

let measuredNothing = false;
const row = (label, value, baseline, unit = "ms", baselineName = "plain") => {
  const ratio = ratioText(value, baseline);
  if (!ratio.measured) measuredNothing = true;
  const figure = (number) => (Number.isFinite(number) ? number.toFixed(1) : "-").padStart(8);
  console.log(`  ${label.padEnd(40)} palvo ${figure(value)} ${unit}   ${baselineName} ${figure(baseline)} ${unit}   ${ratio.text}`);
};

const plain = (driver, method, ...args) => driver.executeScript(`window.__plainList.${method}(...arguments)`, args);

async function plainList(driver) {
  await plain(driver, "clear");
  await plain(driver, "prepare", plainRect, rowHeight);
  await plain(driver, "setAction", { kind: "list", list: "tasks" });
  await plain(driver, "show", true);
  const go = await driver.findElement("#plain-go");
  const ms = await timeAction(driver, { type: "click", awaited: [plainRowsShown], timeoutMs: 120_000 }, () => driver.elementClick(go));
  return ms;
}

async function clickTasks(driver) {
  const entry = await elementNamed(driver, "[data-slot=sidebar] button", "Tasks");
  return timeAction(driver, { type: "click", awaited: [rowsShown], timeoutMs: 120_000 }, () => driver.elementClick(entry));
}

const toggle = (driver, selector) => timeToggle(driver, selector, 120_000);

// PSS in MiB of the palvo process alone and of its web processes together.
async function memoryOf(palvoPid) {
  let webKiB = 0;
  for (const pid of await webProcessesOf(palvoPid)) webKiB += await processPssKiB(pid);
  return { palvo: (await processPssKiB(palvoPid)) / 1024, web: webKiB / 1024 };
}

async function launch(sandbox) {
  const driver = await startPalvo(sandbox);
  await openApp(driver);
  await installFrameProbe(driver);
  await installPlainList(driver);
  const [pid] = await childPids(driver.pid);
  return { driver, pid };
}

async function bigList(count) {
  const sandbox = await seededSandbox(count);
  try {
    const firstRows = { palvo: [], plain: [] };
    for (let i = 0; i < launches; ++i) {
      const { driver } = await launch(sandbox);
      try {
        await sleep(1_000); // the start page's own list
        for (const which of i % 2 ? ["plain", "palvo"] : ["palvo", "plain"]) {
          if (which === "palvo") firstRows.palvo.push(await clickTasks(driver));
          else {
            firstRows.plain.push(await plainList(driver));
            await plain(driver, "show", false);
          }
          trace(count, "first rows", which, firstRows[which].at(-1));
          await sleep(500);
        }
      } finally {
        await driver.stop();
      }
    }

    const { driver, pid } = await launch(sandbox);
    try {
      await sleep(1_000);
      await clickTasks(driver);
      await sleep(settleMs);
      const firstList = await memoryOf(pid);
      trace(count, "memory after the first list", firstList);
      const [firstId, secondId] = await driver.executeScript(
        `return [...document.querySelectorAll("${viewportSelector} tr[data-task-id]")].slice(0, 2).map((row) => row.dataset.taskId)`,
      );
      const palvoClicks = [];
      for (let edit = 0; edit < edits; ++edit) {
        palvoClicks.push(await toggle(driver, `${viewportSelector} tr[data-task-id="${firstId}"] [role=checkbox]`));
        trace(count, "edit", edit, palvoClicks.at(-1));
        await sleep(300);
      }
      await sleep(settleMs);
      const afterEdits = await memoryOf(pid);
      trace(count, "memory after the edits", afterEdits);
      await sleep(laterMs);
      const later = await memoryOf(pid);
      trace(count, "memory 20 s later", later);

      const plainClicks = [];
      await plainList(driver);
      for (let run = 0; run < clickRuns; ++run) {
        plainClicks.push(await toggle(driver, `#plain-viewport [data-plain-row="${secondId}"] [role=checkbox]`));
        trace(count, "plain click", run, plainClicks.at(-1));
        await sleep(300);
      }
      await plain(driver, "show", false);

      const label = count.toLocaleString("en");
      row(`first Tasks rows, ${label}`, median(firstRows.palvo), median(firstRows.plain));
      row(`complete a row, ${label}`, median(palvoClicks), median(plainClicks));
      row(`palvo after ${edits} edits, ${label}`, afterEdits.palvo, firstList.palvo, "MiB", "first list");
      row(`  and 20 s later`, later.palvo, firstList.palvo, "MiB", "first list");
      row(`web process after ${edits} edits, ${label}`, afterEdits.web, firstList.web, "MiB", "first list");
      row(`  and 20 s later`, later.web, firstList.web, "MiB", "first list");
    } finally {
      await driver.stop();
    }
  } finally {
    await sandbox.remove();
  }
}

// The first click on Tasks once the main window shows, then the same click 15 s later.
async function firstClick() {
  const first = [];
  const later = [];
  const tasksHeading = { kind: "texts", selector: "h1", values: ["Tasks"] };
  for (let i = 0; i < launches; ++i) {
    const sandbox = await makeSandbox();
    const driver = await startPalvo(sandbox);
    try {
      await waitFor(
        () => driver.executeScript("return document.visibilityState === 'visible' && document.querySelector('[data-slot=sidebar] button') !== null"),
        "the main window to show its sidebar",
        60_000,
      );
      await installFrameProbe(driver);
      const click = async () => {
        const entry = await elementNamed(driver, "[data-slot=sidebar] button", "Tasks");
        return timeAction(driver, { type: "click", awaited: [tasksHeading], timeoutMs: 60_000 }, () => driver.elementClick(entry));
      };
      first.push(await click());
      await openSidebarView(driver, "Settings");
      await sleep(15_000);
      later.push(await click());
      trace("first click", first.at(-1), "later", later.at(-1));
    } finally {
      await driver.stop();
      await sandbox.remove();
    }
  }
  row("first click on Tasks after showing", median(first), median(later), "ms", "15 s later");
}

console.log(`big lists against the plain script, medians of ${launches} launches (clicks: ${edits} palvo, ${clickRuns} plain):`);
for (const count of [10_000, 100_000]) if (sections.includes(String(count))) await bigList(count);
if (sections.includes("first-click")) await firstClick();
if (!["10000", "100000", "first-click"].some((section) => sections.includes(section))) {
  console.log(`big lists: no section named in "${sectionsText}"`);
  measuredNothing = true;
}
if (measuredNothing) {
  console.log("big lists: a figure above measured nothing");
  process.exitCode = 1;
}
