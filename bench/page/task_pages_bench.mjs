// The task pages as the user meets them, in the real main window, each figure beside the
// plain-script baseline of plain_list.mjs in the same page and run, alternating:
//   My Day, 100 and 1,000 tasks due today
//     quick add   Enter in the quick-add line to the frame that paints the new row
//                 (baseline: create_task, list_tasks with My Day's filters, redraw)
//     open        a click on My Day in the sidebar, coming from Settings, to the frame that
//                 paints the rows and the counters (baseline: list_tasks, count, draw)
//   Tasks, 10,000 tasks
//     open        a click on Tasks, coming from Settings, to the first frame with rows
//     complete    a click on a row's checkbox to the frame that shows it checked or cleared
//                 (baseline: set_task_completed, list_tasks, redraw)
//     scroll      300 frames scrolling one row per frame, then 50 frames a viewport per
//                 frame, as elapsed time
// Medians of the runs (performance.now() ticks in whole milliseconds here).
// Usage: node task_pages_bench.mjs <palvo binary> [runs] [scroll runs]
import { setTimeout as sleep } from "node:timers/promises";

import { runSql } from "../../e2e/lib/database.mjs";
import { elementNamed, localSeconds, openApp, openSidebarView } from "../../e2e/lib/page.mjs";
import { makeSandbox, startPalvo, waitFor } from "../../e2e/lib/palvo.mjs";
import { Keys } from "../../e2e/lib/webdriver.mjs";
import { ratioOrFailure } from "./bench_runs.mjs";
import { installFrameProbe, median, timeAction, timeScroll } from "./frame_probe.mjs";
import { installPlainList } from "./plain_list.mjs";

const [palvoBinary, runsText, scrollRunsText] = process.argv.slice(2);
if (!palvoBinary) {
  console.error("usage: node task_pages_bench.mjs <palvo binary> [runs] [scroll runs]");
  process.exit(2);
}
process.env.PALVO_BINARY = palvoBinary;
const runs = Number(runsText ?? 30);
const scrollRuns = Number(scrollRunsText ?? 10);
const trace = process.env.PALVO_BENCH_TRACE ? (...parts) => console.error(...parts) : () => {};
const settleMs = 400; // after each run, for the refetches a change started to end

const viewportSelector = "[data-slot=task-table-viewport]";
const rowHeight = 64;

const row = (label, palvo, plain, unit = "ms") =>
  console.log(
    `  ${label.padEnd(30)} palvo ${palvo.toFixed(1).padStart(7)} ${unit}   plain ${plain.toFixed(1).padStart(7)} ${unit}   ${ratioOrFailure(palvo, plain)}`,
  );

// Runs palvo's and the baseline's measurement alternately, each order in turn.
async function alternate(count, palvoRun, plainRun) {
  const palvo = [];
  const plain = [];
  for (let i = 0; i < count; ++i) {
    for (const which of i % 2 ? ["plain", "palvo"] : ["palvo", "plain"]) {
      if (which === "palvo") palvo.push(await palvoRun(i));
      else plain.push(await plainRun(i));
      trace(which, i, (which === "palvo" ? palvo : plain).at(-1));
      await sleep(settleMs);
    }
  }
  return [median(palvo), median(plain)];
}

const viewportRect = (driver) =>
  driver.executeScript(
    `const box = document.querySelector(arguments[0]).getBoundingClientRect();
     return { left: box.left, top: box.top, width: box.width, height: box.height }`,
    [viewportSelector],
  );

async function reloadPage(driver) {
  trace("reloading the page");
  await driver.executeScript("location.reload()");
  await sleep(500);
  await openApp(driver);
  await installFrameProbe(driver);
  await installPlainList(driver);
}

const plain = (driver, method, ...args) => driver.executeScript(`window.__plainList.${method}(...arguments)`, args);

// Shows the baseline box over palvo's list with the given action armed.
async function preparePlain(driver, rect, action) {
  await plain(driver, "clear");
  await plain(driver, "prepare", rect, rowHeight);
  await plain(driver, "setAction", action);
  await plain(driver, "show", true);
}

const element = async (driver, selector) => (await driver.findElement(selector)) ?? Promise.reject(new Error(selector));

// Deletes the tasks with the title, in the page: only the outcome crosses the driver.
async function deleteTaskTitled(driver, title) {
  const outcome = await driver.executeAsyncScript(
    `const [title, done] = arguments;
     const shell = window.__PALVO_SHELL__;
     shell.invoke("list_tasks", { filters: { deleted: false } }).then(async (tasks) => {
       for (const task of tasks) if (task.title === title) await shell.invoke("delete_task", { id: task.id });
       done("deleted");
     }).catch((error) => done(String(error?.message ?? error)));`,
    [title],
  );
  if (outcome !== "deleted") throw new Error(`deleting "${title}": ${outcome}`);
}

async function myDayFigures(driver, sandbox, count) {
  await runSql(
    sandbox,
    `DELETE FROM task_projects; DELETE FROM tasks;
     WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ${count})
     INSERT INTO tasks (title, priority, due_at) SELECT 'Task ' || i, 3, ${localSeconds(0, 0)} + (i % 1320) * 60 FROM n;\n`,
  );
  await reloadPage(driver);
  await openSidebarView(driver, "My Day");
  await waitFor(() => driver.executeScript(`return document.querySelector("${viewportSelector} tr[data-task-id]") !== null`), "My Day's rows");
  const rect = await viewportRect(driver);

  const quickAdd = await alternate(
    runs,
    async (i) => {
      const title = `Quick palvo ${i}`;
      const input = await element(driver, "#quick-add-input");
      await waitFor(() => driver.elementProperty(input, "disabled").then((disabled) => !disabled), "the quick-add line");
      await driver.elementSendKeys(input, title);
      const ms = await timeAction(
        driver,
        { type: "keydown", key: "Enter", awaited: [{ kind: "text", selector: `${viewportSelector} [data-slot=task-title]`, text: title }] },
        () => driver.elementSendKeys(input, Keys.enter),
      );
      await deleteTaskTitled(driver, title);
      return ms;
    },
    async (i) => {
      const title = `Quick plain ${i}`;
      await preparePlain(driver, rect, { kind: "add" });
      const input = await element(driver, "#plain-input");
      await driver.elementSendKeys(input, title);
      const ms = await timeAction(
        driver,
        { type: "keydown", key: "Enter", awaited: [{ kind: "text", selector: "#plain-viewport [data-plain-title]", text: title }] },
        () => driver.elementSendKeys(input, Keys.enter),
      );
      await plain(driver, "show", false);
      await deleteTaskTitled(driver, title);
      return ms;
    },
  );
  row(`quick add, ${count} due today`, ...quickAdd);

  if (count < 1000) return;
  const counters = [String(count), "0", "0"];
  const open = await alternate(
    runs,
    async () => {
      await openSidebarView(driver, "Settings");
      const entry = await elementNamed(driver, "[data-slot=sidebar] button > span", "My Day");
      return timeAction(
        driver,
        {
          type: "click",
          awaited: [
            { kind: "present", selector: `${viewportSelector} tr[data-task-id]` },
            { kind: "texts", selector: "[data-slot=my-day-counter-value]", values: counters },
          ],
        },
        () => driver.elementClick(entry),
      );
    },
    async () => {
      await preparePlain(driver, rect, { kind: "list", list: "myDay" });
      const go = await element(driver, "#plain-go");
      const ms = await timeAction(
        driver,
        {
          type: "click",
          awaited: [
            { kind: "present", selector: "#plain-viewport [data-plain-row]" },
            { kind: "texts", selector: "#plain-counters [data-plain-counter]", values: counters },
          ],
        },
        () => driver.elementClick(go),
      );
      await plain(driver, "show", false);
      return ms;
    },
  );
  row(`open My Day, ${count} due today`, ...open);
}

async function tasksFigures(driver, sandbox) {
  const now = Math.floor(Date.now() / 1000);
  // Every priority, a quarter undated, the rest due from 100 hours ago to 100 hours ahead.
  await runSql(
    sandbox,
    `DELETE FROM task_projects; DELETE FROM tasks;
     WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000)
     INSERT INTO tasks (title, description, priority, due_at)
     SELECT 'Task ' || i, CASE WHEN i % 3 = 0 THEN 'Notes on task ' || i END, 1 + i % 5,
            CASE WHEN i % 4 = 0 THEN NULL ELSE ${now} + ((i % 200) - 100) * 3600 END FROM n;\n`,
  );
  await reloadPage(driver);
  await openTasksRows(driver);
  const rect = await viewportRect(driver);

  const open = await alternate(
    runs,
    async () => {
      await openSidebarView(driver, "Settings");
      const entry = await elementNamed(driver, "[data-slot=sidebar] button", "Tasks");
      return timeAction(
        driver,
        { type: "click", awaited: [{ kind: "present", selector: `${viewportSelector} tr[data-task-id]` }] },
        () => driver.elementClick(entry),
      );
    },
    async () => {
      await preparePlain(driver, rect, { kind: "list", list: "tasks" });
      const go = await element(driver, "#plain-go");
      const ms = await timeAction(
        driver,
        { type: "click", awaited: [{ kind: "present", selector: "#plain-viewport [data-plain-row]" }] },
        () => driver.elementClick(go),
      );
      await plain(driver, "show", false);
      return ms;
    },
  );
  row("open Tasks, 10,000 tasks", ...open);

  await openTasksRows(driver);
  // palvo completes the first row, the baseline the second: neither sees the other's change.
  const [firstId, secondId] = await driver.executeScript(
    `return [...document.querySelectorAll("${viewportSelector} tr[data-task-id]")].slice(0, 2).map((row) => row.dataset.taskId)`,
  );
  const toggle = async (selector) => {
    const checkbox = await element(driver, selector);
    const checked = await driver.executeScript("return document.querySelector(arguments[0]).getAttribute('aria-checked')", [selector]);
    return timeAction(
      driver,
      { type: "click", awaited: [{ kind: "attribute", selector, name: "aria-checked", value: checked === "true" ? "false" : "true" }] },
      () => driver.elementClick(checkbox),
    );
  };
  const complete = await alternate(
    runs,
    () => toggle(`${viewportSelector} tr[data-task-id="${firstId}"] [role=checkbox]`),
    async () => {
      await showPlainTasks(driver, rect);
      const ms = await toggle(`#plain-viewport [data-plain-row="${secondId}"] [role=checkbox]`);
      await plain(driver, "show", false);
      return ms;
    },
  );
  row("complete a row, 10,000 tasks", ...complete);

  const steps = [...Array(300).fill(rowHeight), ...Array(50).fill("viewport")];
  const scroll = await alternate(
    scrollRuns,
    () => timeScroll(driver, viewportSelector, steps),
    async () => {
      await showPlainTasks(driver, rect);
      const ms = await timeScroll(driver, "#plain-viewport", steps);
      await plain(driver, "show", false);
      return ms;
    },
  );
  row("scroll 300 rows + 50 pages", ...scroll);
}

async function openTasksRows(driver) {
  await openSidebarView(driver, "Tasks");
  await waitFor(() => driver.executeScript(`return document.querySelector("${viewportSelector} tr[data-task-id]") !== null`), "the Tasks rows");
}

// The baseline box showing the whole list, as a plain page would before the user acts.
async function showPlainTasks(driver, rect) {
  await preparePlain(driver, rect, { kind: "list", list: "tasks" });
  const go = await element(driver, "#plain-go");
  await timeAction(driver, { type: "click", awaited: [{ kind: "present", selector: "#plain-viewport [data-plain-row]" }] }, () =>
    driver.elementClick(go),
  );
}

const sandbox = await makeSandbox();
const driver = await startPalvo(sandbox);
try {
  await openApp(driver);
  console.log(`task pages against the plain script, median of ${runs} runs (scrolling ${scrollRuns}):`);
  await myDayFigures(driver, sandbox, 100);
  await myDayFigures(driver, sandbox, 1000);
  await tasksFigures(driver, sandbox);
} finally {
  await driver.stop();
  await sandbox.remove();
}
