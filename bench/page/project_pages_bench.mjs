// The page's first rows after a reload with 10, 1,000 and 10,000 projects (three tasks each),
// 1,000 against 10 and 10,000 against 1,000. Then Move down in the project sidebar, in the real
// main window, with 50 and 500 projects: from the click on the row menu's "Move down" to the
// first frame that shows the rows in the new order, beside the same reorder_projects and
// list_projects calls made by a plain button in the same page, alternating. Medians of the runs (performance.now() ticks in whole
// milliseconds here).
// Usage: node project_pages_bench.mjs <palvo binary> [runs]
import { setTimeout as sleep } from "node:timers/promises";

import { runSql } from "../../e2e/lib/database.mjs";
import { elementNamed, nextFrame, openApp } from "../../e2e/lib/page.mjs";
import { makeSandbox, startPalvo, waitFor } from "../../e2e/lib/palvo.mjs";
import { ratioOrFailure } from "./bench_runs.mjs";
import { installFrameProbe, median, timeAction } from "./frame_probe.mjs";

const [palvoBinary, runsText] = process.argv.slice(2);
if (!palvoBinary) {
  console.error("usage: node project_pages_bench.mjs <palvo binary> [runs]");
  process.exit(2);
}
process.env.PALVO_BINARY = palvoBinary;
const runs = Number(runsText ?? 30);

// A button that swaps the first two projects of the last list it fetched, then lists again;
// data-round counts the rounds finished.
const plainReorderScript = `
  const shell = window.__PALVO_SHELL__;
  const button = document.createElement("button");
  button.id = "plain-reorder";
  button.textContent = "Move down";
  Object.assign(button.style, { position: "fixed", right: "0px", bottom: "0px", zIndex: 1000 });
  button.dataset.round = "0";
  const listIds = async () => (await shell.invoke("list_projects", { input: { deleted: false } })).map((project) => project.id);
  let ids = [];
  void listIds().then((listed) => (ids = listed));
  button.addEventListener("click", async () => {
    const moved = [ids[1], ids[0], ...ids.slice(2)];
    await shell.invoke("reorder_projects", { input: { projectIds: moved } });
    ids = await listIds();
    button.dataset.round = String(Number(button.dataset.round) + 1);
  });
  document.body.append(button);`;

const rowIds = (driver) =>
  driver.executeScript(`return [...document.querySelectorAll("[data-project-row]")].map((row) => row.dataset.projectRow)`);

// No project change runs: Add project is enabled again once the new list is shown.
const waitForIdle = (driver) =>
  waitFor(
    () => driver.executeScript("return document.querySelector('[aria-label=\"Add project\"]')?.disabled === false"),
    "the project group to be idle",
  );

// Opens the first row's menu through its contextmenu event (a right click through the
// driver would also open the project) and waits for the menu to settle.
async function openFirstRowMenu(driver) {
  await driver.executeScript(
    `const button = document.querySelector("[data-project-row] [data-sidebar=menu-button]");
     const box = button.getBoundingClientRect();
     button.dispatchEvent(new MouseEvent("contextmenu", {
       bubbles: true, cancelable: true, button: 2, clientX: box.left + 24, clientY: box.top + box.height / 2 }));`,
  );
  await waitFor(
    () => driver.executeScript("const menu = document.querySelector('[role=menu]'); return menu !== null && !menu.hasAttribute('data-starting-style')"),
    "the row's menu",
  );
  await nextFrame(driver);
}

const seedProjects = (sandbox, count, tasksEach = 0) =>
  runSql(
    sandbox,
    `DELETE FROM task_projects; DELETE FROM tasks; DELETE FROM projects;
     WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ${count})
     INSERT INTO projects (id, name, color) SELECT i, 'Project ' || i, '#3b82f6' FROM n;
     WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ${count * tasksEach})
     INSERT INTO tasks (id, title, priority) SELECT i, 'Task ' || i, 3 FROM n;
     INSERT INTO task_projects (task_id, project_id) SELECT id, 1 + (id - 1) / ${Math.max(tasksEach, 1)} FROM tasks;\n`,
  );

// From the reload to the first poll that finds the page's heading and a project row, in the
// page's own clock (milliseconds since its navigation began).
async function firstRowsMs(driver) {
  await driver.executeScript("location.reload()");
  await sleep(200);
  let shown = null;
  await waitFor(
    async () =>
      (shown = await driver.executeScript(
        `return document.querySelector("h1") && document.querySelector("[data-project-row]") ? performance.now() : null`,
      )) !== null,
    "the page's first rows",
    120_000,
  );
  return shown;
}

async function firstRowFigures(driver, sandbox) {
  const sizes = [10, 1000, 10000];
  const medians = {};
  for (const count of sizes) {
    await seedProjects(sandbox, count, 3);
    await firstRowsMs(driver);
    const times = [];
    for (let i = 0; i < Math.min(runs, 10); ++i) times.push(await firstRowsMs(driver));
    medians[count] = median(times);
  }
  for (const [count, against] of [[1000, 10], [10000, 1000]])
    console.log(
      `  first rows, ${String(count).padStart(5)} projects   ${medians[count].toFixed(0).padStart(6)} ms   ${String(against).padStart(4)} projects ${medians[against].toFixed(0).padStart(6)} ms   ${ratioOrFailure(medians[count], medians[against])}`,
    );
}

async function figures(driver, sandbox, count) {
  await seedProjects(sandbox, count);
  await driver.executeScript("location.reload()");
  await sleep(500);
  await openApp(driver);
  await installFrameProbe(driver);
  await driver.executeScript(plainReorderScript);
  await waitFor(async () => (await rowIds(driver)).length === count, `${count} project rows`);

  const palvo = [];
  const plain = [];
  for (let i = 0; i < runs; ++i) {
    for (const which of i % 2 ? ["plain", "palvo"] : ["palvo", "plain"]) {
      await waitForIdle(driver);
      if (which === "palvo") {
        const ids = await rowIds(driver);
        await openFirstRowMenu(driver);
        const item = await elementNamed(driver, "[role=menu] [role=menuitem]", "Move down");
        const moved = [ids[1], ids[0], ...ids.slice(2)];
        palvo.push(
          await timeAction(
            driver,
            { type: "click", awaited: [{ kind: "order", selector: "[data-project-row]", name: "data-project-row", values: moved }] },
            () => driver.elementClick(item),
          ),
        );
      } else {
        const button = await driver.findElement("#plain-reorder");
        plain.push(
          await timeAction(
            driver,
            { type: "click", awaited: [{ kind: "attribute", selector: "#plain-reorder", name: "data-round", value: String(plain.length + 1) }] },
            () => driver.elementClick(button),
          ),
        );
      }
      await sleep(300);
    }
  }
  const [palvoMs, plainMs] = [median(palvo), median(plain)];
  console.log(
    `  Move down, ${String(count).padStart(3)} projects   palvo ${palvoMs.toFixed(1).padStart(6)} ms   calls ${plainMs.toFixed(1).padStart(6)} ms   ${ratioOrFailure(palvoMs, plainMs)}`,
  );
}

const sandbox = await makeSandbox();
const driver = await startPalvo(sandbox);
try {
  await openApp(driver);
  console.log("first rows with many projects against fewer, median of the runs:");
  await firstRowFigures(driver, sandbox);
  console.log(`project sidebar against the same calls from the page, median of ${runs} runs:`);
  await figures(driver, sandbox, 50);
  await figures(driver, sandbox, 500);
} finally {
  await driver.stop();
  await sandbox.remove();
}
