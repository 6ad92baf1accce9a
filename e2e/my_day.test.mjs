// My Day in the real app beyond quick add: Details with its due default, the past-due range
// of the counter and of the Today list and their reset after leaving the view, the icon's
// celebration once the day's tasks are done from their rows, the new day after the clock
// jumps, tasks due beyond any date, and pictures in dark and French
// (e2e/artifacts/task-pages/).
import assert from "node:assert/strict";
import { writeFile } from "node:fs/promises";
import { join } from "node:path";

import {
  clickNamed,
  dateFieldValue,
  dialogOpen,
  editorFieldsShown,
  elementNamed,
  localSeconds,
  nextFrame,
  openApp,
  openSidebarView,
  openTasksPage,
  picturesFolder,
  retypeFocused,
  waitForRowTitles,
} from "./lib/page.mjs";
import { runSql } from "./lib/database.mjs";
import { invokeOk, palvoTest, waitFor } from "./lib/palvo.mjs";
import { Keys } from "./lib/webdriver.mjs";

const counters = (driver) =>
  driver.executeScript(
    "return [...document.querySelectorAll('[data-slot=my-day-counter-value]')].map((node) => Number(node.textContent))",
  );

async function waitForCounters(driver, expected) {
  let last;
  try {
    await waitFor(async () => JSON.stringify((last = await counters(driver))) === JSON.stringify(expected), `counters ${expected}`);
  } catch (error) {
    throw new Error(`${error.message}; last seen ${JSON.stringify(last)}`);
  }
}

// The two past-due range selects: the counter's, then the Today list's.
const rangeTriggers = async (driver) =>
  (await driver.executeScript("return [...document.querySelectorAll('[aria-label=\"Past due range\"]')]")).map(
    (element) => Object.values(element)[0],
  );

// The labels shown in the two selects.
const rangeLabels = (driver) =>
  driver.executeScript(
    "return [...document.querySelectorAll('[aria-label=\"Past due range\"]')].map((trigger) => trigger.querySelector('[data-slot=select-value]').textContent)",
  );

async function chooseRange(driver, trigger, label) {
  await driver.elementClick(trigger);
  // A closed popup may stay in the document: choose from the open one.
  await clickNamed(driver, "[data-open] [role=option]", label);
  await waitFor(async () => (await rangeLabels(driver)).every((shown) => shown === label), `the range ${label}`);
}

const overdueToggle = async (driver) =>
  Object.values(
    await driver.executeScript(
      "return [...document.querySelectorAll('label')].find((label) => label.textContent.trim() === 'Show older overdue').querySelector('[role=checkbox]')",
    ),
  )[0];

palvoTest("My Day's past-due ranges count and list, and reset after leaving the view", async ({ driver }) => {
  await openApp(driver);
  await invokeOk(driver, "create_task", { input: { title: "Today", dueAt: localSeconds(0, 18) } });
  for (const [title, days] of [
    ["One day late", -1],
    ["Three days late", -3],
    ["Ten days late", -10],
    ["Forty days late", -40],
  ])
    await invokeOk(driver, "create_task", { input: { title, dueAt: localSeconds(days, 12) } });
  await invokeOk(driver, "create_task", { input: { title: "Done late", dueAt: localSeconds(-2, 12), completed: true } });
  await openSidebarView(driver, "Tasks");
  await openSidebarView(driver, "My Day");
  await waitForRowTitles(driver, ["Today"]);
  await waitForCounters(driver, [1, 0, 1]);

  // The counter's range counts open overdue tasks since its start; the list is unchanged.
  const [counterRange, listRange] = await rangeTriggers(driver);
  assert.equal(await driver.elementProperty(listRange, "disabled"), true);
  for (const [label, pastDue] of [
    ["Last 7 days", 2],
    ["Last 30 days", 3],
    ["All", 4],
    ["Yesterday", 1],
  ]) {
    await chooseRange(driver, counterRange, label);
    await waitForCounters(driver, [1, 0, pastDue]);
  }
  await waitForRowTitles(driver, ["Today"]);

  // With older overdue shown, the list's select narrows the list and moves the counter too.
  await driver.elementClick(await overdueToggle(driver));
  await waitForRowTitles(driver, ["Today", "One day late"]);
  assert.equal(await driver.elementProperty(listRange, "disabled"), false);
  await chooseRange(driver, listRange, "Last 30 days");
  await waitForRowTitles(driver, ["Today", "One day late", "Three days late", "Ten days late"]);
  await waitForCounters(driver, [1, 0, 3]);
  assert.deepEqual(await rangeLabels(driver), ["Last 30 days", "Last 30 days"]);

  // Leaving the view and coming back starts it afresh.
  await openTasksPage(driver);
  await openSidebarView(driver, "My Day");
  await waitForRowTitles(driver, ["Today"]);
  await waitForCounters(driver, [1, 0, 1]);
  const [, listAfter] = await rangeTriggers(driver);
  assert.deepEqual(await rangeLabels(driver), ["Yesterday", "Yesterday"]);
  assert.equal(await driver.elementProperty(listAfter, "disabled"), true);
  assert.equal(await driver.elementAttribute(await overdueToggle(driver), "aria-checked"), "false");
});

// The page's clock moved on by some days while its timers keep waiting, as after a suspend or
// a clock set by hand: every new Date of the page's scripts reads the moved clock.
const moveClock = (driver, days) =>
  driver.executeScript(
    `const RealDate = window.__realDate ??= Date
     const offset = arguments[0] * 86_400_000
     class MovedDate extends RealDate {
       constructor(...args) {
         if (args.length === 0) super(RealDate.now() + offset)
         else super(...args)
       }
       static now() { return RealDate.now() + offset }
       static [Symbol.hasInstance](value) { return value instanceof RealDate }
     }
     window.Date = MovedDate`,
    [days],
  );

palvoTest("My Day follows the clock moved forward a day and files a quick add on the new day", async ({ driver }) => {
  await openApp(driver);
  await invokeOk(driver, "create_task", { input: { title: "Due yesterday by then", dueAt: localSeconds(0, 23, 59) } });
  await openSidebarView(driver, "My Day");
  await waitForRowTitles(driver, ["Due yesterday by then"]);
  await waitForCounters(driver, [1, 0, 0]);

  // The midnight timer is hours away and keeps waiting: the page's day check notices.
  await moveClock(driver, 1);
  await waitFor(
    async () => JSON.stringify(await counters(driver)) === "[0,0,1]",
    "the counters of the new day",
    90_000,
  );
  await waitForRowTitles(driver, []);

  const field = await driver.findElement("#quick-add-input");
  await driver.elementClick(field);
  await driver.elementSendKeys(field, "Filed on the new day" + Keys.enter);
  await waitForRowTitles(driver, ["Filed on the new day"]);
  await waitForCounters(driver, [1, 0, 1]);
});

// The rows as [title, the text of their due cell].
const dueCells = (driver) =>
  driver.executeScript(
    `return [...document.querySelectorAll("tr[data-task-id]")].map((row) =>
       [row.querySelector("[data-slot=task-title]").textContent, row.querySelector("td:nth-child(2)").textContent])`,
  );

palvoTest("tasks due beyond any date are listed as out of range and sort by their stored instant", async ({ driver, sandbox }) => {
  await openApp(driver);
  const today = localSeconds(0, 23, 59);
  for (const title of ["Far future", "Far past"]) await invokeOk(driver, "create_task", { input: { title, dueAt: today } });
  // The back end stores any 64-bit instant; these two lie beyond what a date holds.
  await runSql(
    sandbox,
    `UPDATE tasks SET due_at = 9223372036854775807 WHERE title = 'Far future';
     UPDATE tasks SET due_at = -9223372036854775808 WHERE title = 'Far past';\n`,
  );
  // A change from the page itself makes the lists load again, with the stored instants.
  await invokeOk(driver, "create_task", { input: { title: "Today", dueAt: today } });

  await openTasksPage(driver);
  // Latest due first within one priority.
  await waitForRowTitles(driver, ["Far future", "Today", "Far past"]);
  assert.deepEqual(await dueCells(driver), [
    ["Far future", "Date out of range"],
    ["Today", "Today"],
    ["Far past", "Date out of range"],
  ]);
  await clickNamed(driver, "th button", "Sort by Due");
  await waitForRowTitles(driver, ["Far past", "Today", "Far future"]);

  // My Day counts and lists the one due before today among the older overdue tasks.
  await openSidebarView(driver, "My Day");
  await waitForRowTitles(driver, ["Today"]);
  const [counterRange, listRange] = await rangeTriggers(driver);
  await chooseRange(driver, counterRange, "All");
  await waitForCounters(driver, [1, 0, 1]);
  await driver.elementClick(await overdueToggle(driver));
  await chooseRange(driver, listRange, "All");
  await waitForRowTitles(driver, ["Today", "Far past"]);
  assert.deepEqual(await dueCells(driver), [
    ["Today", "Today"],
    ["Far past", "Date out of range"],
  ]);
});

palvoTest("Details opens a new task due today at 23:59", async ({ driver }) => {
  await openApp(driver);
  await clickNamed(driver, "button", "Details");
  await waitFor(() => editorFieldsShown(driver), "the Details panel");
  const due = await dateFieldValue(driver, "[role=dialog] [data-slot=date-field]");
  const today = new Date();
  const day = `${today.getFullYear()}-${String(today.getMonth() + 1).padStart(2, "0")}-${String(today.getDate()).padStart(2, "0")}`;
  assert.equal(due, `${day}T23:59`);
  // The panel has arrived once its title field has the focus.
  await waitFor(
    () => driver.executeScript("return document.activeElement?.placeholder === 'Write a task name'"),
    "the title focused",
  );
  await retypeFocused(driver, "Call the bank");
  await clickNamed(driver, "[role=dialog] button", "Add task");
  await waitFor(async () => !(await dialogOpen(driver)), "the panel to close after adding");
  await waitForRowTitles(driver, ["Call the bank"]);
  const [stored] = await invokeOk(driver, "list_tasks", { filters: {} });
  assert.equal(stored.title, "Call the bank");
  assert.equal(stored.dueAt, localSeconds(0, 23, 59));
  assert.equal(stored.completedAt, null);
});

const iconPhase = (driver) =>
  driver.executeScript("return document.querySelector('[data-slot=sidebar] [data-app-icon]').dataset.celebrationPhase");

palvoTest("completing the day's last task from its row lets the icon celebrate", async ({ driver }) => {
  await openApp(driver);
  await invokeOk(driver, "create_task", { input: { title: "Water plants", dueAt: localSeconds(0, 20) } });
  await invokeOk(driver, "create_task", { input: { title: "Walk", dueAt: localSeconds(0, 8), completed: true } });
  await openSidebarView(driver, "Tasks");
  await openSidebarView(driver, "My Day");
  await waitForRowTitles(driver, ["Water plants", "Walk"]);
  const icon = Object.values(await driver.executeScript("return document.querySelector('[data-slot=sidebar] [data-app-icon]')"))[0];

  // An open task due today: a click on the icon does nothing.
  await driver.elementClick(icon);
  await nextFrame(driver); // a click that starts the celebration shows its first phase by then
  assert.equal(await iconPhase(driver), "idle");

  await driver.elementClick(await elementNamed(driver, "[role=checkbox]", "Water plants"));
  await waitForCounters(driver, [0, 2, 0]);
  await driver.elementClick(icon);
  await waitFor(async () => (await iconPhase(driver)) === "celebrated", "the icon to celebrate");
  assert.equal(await driver.elementAttribute(icon, "data-celebrated"), "true");
});

palvoTest("pictures of My Day in dark and in French", async ({ driver }) => {
  await openApp(driver);
  await invokeOk(driver, "create_task", { input: { title: "Plan the week", dueAt: localSeconds(0, 17), priority: 4 } });
  await invokeOk(driver, "create_task", { input: { title: "Pay the rent", dueAt: localSeconds(-1, 9), priority: 5 } });
  await invokeOk(driver, "create_task", { input: { title: "Stretch", dueAt: localSeconds(0, 7), completed: true } });
  await openSidebarView(driver, "Tasks");
  await openSidebarView(driver, "My Day");
  await waitForRowTitles(driver, ["Plan the week", "Stretch"]);
  const folder = await picturesFolder("task-pages");

  await invokeOk(driver, "update_settings", { input: { theme: "dark" } });
  await waitFor(() => driver.executeScript("return document.documentElement.classList.contains('dark')"), "html.dark");
  await nextFrame(driver);
  await writeFile(join(folder, "my-day-dark.png"), await driver.screenshot());

  await invokeOk(driver, "update_settings", { input: { theme: "light", locale: "fr" } });
  await waitFor(
    () => driver.executeScript("return document.querySelector('h1')?.textContent === 'Ma journée'"),
    "My Day in French",
  );
  await elementNamed(driver, "button", "Détails");
  await nextFrame(driver);
  await writeFile(join(folder, "my-day-fr.png"), await driver.screenshot());
});
