// Opening the task editor, in the real main window: from the click on the Tasks page's
// "Add task" (and on a row) to the first frame in which the editor's title input holds the
// focus, beside a bare modal dialog with one input opened by a plain button in the same page,
// alternating. Medians of the runs (performance.now() ticks in whole milliseconds here).
// PALVO_BENCH_LOAD busy loops (0 unless set) run beside palvo for the whole measurement.
// Usage: node editor_open_bench.mjs <palvo binary> [runs]
import { setTimeout as sleep } from "node:timers/promises";

import { elementNamed, openApp, openTasksPage } from "../../e2e/lib/page.mjs";
import { invokeOk, makeSandbox, startPalvo, waitFor } from "../../e2e/lib/palvo.mjs";
import { busyLoops } from "../../e2e/lib/processes.mjs";
import { Keys } from "../../e2e/lib/webdriver.mjs";
import { ratioOrFailure } from "./bench_runs.mjs";
import { installFrameProbe, median, timeAction } from "./frame_probe.mjs";

const [palvoBinary, runsText] = process.argv.slice(2);
if (!palvoBinary) {
  console.error("usage: node editor_open_bench.mjs <palvo binary> [runs]");
  process.exit(2);
}
process.env.PALVO_BINARY = palvoBinary;
const runs = Number(runsText ?? 30);
const loops = Number(process.env.PALVO_BENCH_LOAD ?? 0);
const settleMs = 300; // after each run, for a closing panel's animation to end

const titleSelector = '[role=dialog] input[placeholder="Write a task name"]';

// A button that opens a modal dialog holding one input and focuses it, as a page without a
// component kit would.
const plainDialogScript = `
  const button = document.createElement("button");
  button.id = "plain-dialog-open";
  button.textContent = "Open";
  Object.assign(button.style, { position: "fixed", right: "0px", bottom: "0px", zIndex: 1000 });
  const dialog = document.createElement("dialog");
  dialog.id = "plain-dialog";
  const input = document.createElement("input");
  input.id = "plain-dialog-input";
  dialog.append(input);
  button.addEventListener("click", () => {
    dialog.showModal();
    input.focus();
  });
  document.body.append(button, dialog);`;

const row = (label, palvo, plain) =>
  console.log(`  ${label.padEnd(30)} palvo ${palvo.toFixed(1).padStart(7)} ms   plain ${plain.toFixed(1).padStart(7)} ms   ${ratioOrFailure(palvo, plain)}`);

async function alternate(count, palvoRun, plainRun) {
  const palvo = [];
  const plain = [];
  for (let i = 0; i < count; ++i) {
    for (const which of i % 2 ? ["plain", "palvo"] : ["palvo", "plain"]) {
      if (which === "palvo") palvo.push(await palvoRun());
      else plain.push(await plainRun());
      await sleep(settleMs);
    }
  }
  return [median(palvo), median(plain)];
}

const dialogGone = (driver) => driver.executeScript("return document.querySelector('[role=dialog]') === null");

async function timeEditor(driver, element) {
  const ms = await timeAction(driver, { type: "click", awaited: [{ kind: "focused", selector: titleSelector }] }, () =>
    driver.elementClick(element),
  );
  await driver.pressKeys(Keys.escape);
  await waitFor(() => dialogGone(driver), "the editor to close");
  return ms;
}

async function timePlain(driver) {
  const button = await driver.findElement("#plain-dialog-open");
  const ms = await timeAction(driver, { type: "click", awaited: [{ kind: "focused", selector: "#plain-dialog-input" }] }, () =>
    driver.elementClick(button),
  );
  await driver.executeScript("document.querySelector('#plain-dialog').close()");
  return ms;
}

const load = busyLoops(loops);
const sandbox = await makeSandbox();
const driver = await startPalvo(sandbox);
try {
  await openApp(driver);
  for (const name of ["Errands", "Home", "Work"]) await invokeOk(driver, "create_project", { input: { name } });
  const titles = Array.from({ length: 40 }, (_, i) => `Task ${String(i + 1).padStart(2, "0")}`);
  for (const title of titles) await invokeOk(driver, "create_task", { input: { title } });
  await openTasksPage(driver);
  await waitFor(() => driver.executeScript("return document.querySelector('tr[data-task-id]') !== null"), "the Tasks rows");
  await installFrameProbe(driver);
  await driver.executeScript(plainDialogScript);
  console.log(`task editor against a bare dialog, median of ${runs} runs${loops ? `, ${loops} busy loops beside` : ""}:`);
  const addTask = await elementNamed(driver, "button", "Add task");
  row("open from Add task", ...(await alternate(runs, () => timeEditor(driver, addTask), () => timePlain(driver))));
  const firstRow = await elementNamed(driver, "[data-slot=task-title]", titles[0]);
  row("open from a row", ...(await alternate(runs, () => timeEditor(driver, firstRow), () => timePlain(driver))));
} finally {
  await driver.stop();
  await sandbox.remove();
  load.stop();
}
