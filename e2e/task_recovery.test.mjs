// The task pages when the data changes behind their back: a list that fails to load and comes
// back with Retry, a completion of a task that is gone, and an editor whose task is completed
// from elsewhere while it is open.
import assert from "node:assert/strict";

import { runSql } from "./lib/database.mjs";
import {
  clickNamed,
  dialogOpen,
  editorFieldsShown,
  elementNamed,
  focusedValue,
  openApp,
  openSidebarView,
  openTasksPage,
  retypeFocused,
  waitForRowTitles,
} from "./lib/page.mjs";
import { invokeOk, palvoTest, waitFor } from "./lib/palvo.mjs";
import { Keys } from "./lib/webdriver.mjs";

const alertTexts = (driver) =>
  driver.executeScript("return [...document.querySelectorAll('[role=alert]')].map((alert) => alert.textContent)");

palvoTest("a failed list and a failed completion show their alerts, and Retry recovers", async ({ driver, sandbox }) => {
  await openApp(driver);
  await invokeOk(driver, "create_task", { input: { title: "Keep", priority: 4 } });
  const gone = await invokeOk(driver, "create_task", { input: { title: "Gone", priority: 2 } });
  await openTasksPage(driver);
  await waitForRowTitles(driver, ["Keep", "Gone"]);

  // The row is removed behind the page's back: its checkbox fails with the back end's text,
  // the row stays until the list is fetched again.
  await runSql(sandbox, `DELETE FROM tasks WHERE id = ${gone.id};\n`);
  await driver.elementClick(await elementNamed(driver, "[role=checkbox]", "Gone"));
  await waitFor(
    async () => (await alertTexts(driver)).some((text) => text.includes(`task ${gone.id} was not found`)),
    "the completion alert",
  );
  const [completionAlert] = await alertTexts(driver);
  assert.match(completionAlert, /^Unable to load tasks/);
  await waitForRowTitles(driver, ["Keep", "Gone"]);
  await clickNamed(driver, "[role=alert] button", "Retry");
  await waitForRowTitles(driver, ["Keep"]);
  await waitFor(async () => (await alertTexts(driver)).length === 0, "the completion alert to clear");

  // The table is taken away: the page, shown again, has only the list's alert.
  await runSql(sandbox, "ALTER TABLE tasks RENAME TO tasks_aside;\n");
  await openSidebarView(driver, "Settings");
  await openTasksPage(driver);
  const [listAlert] = await waitFor(async () => {
    const texts = await alertTexts(driver);
    return texts.length > 0 && texts;
  }, "the list alert");
  assert.match(listAlert, /^Unable to load tasks.*no such table: tasks/);
  assert.equal(await driver.executeScript("return document.querySelector('[data-slot=task-filter-bar], table') === null"), true);

  // Back in place, Retry brings the toolbar and the table back with the same rows.
  await runSql(sandbox, "ALTER TABLE tasks_aside RENAME TO tasks;\n");
  await clickNamed(driver, "[role=alert] button", "Retry");
  await waitForRowTitles(driver, ["Keep"]);
  await elementNamed(driver, "[data-slot=task-filter-bar] button", "Active");
  assert.deepEqual(await alertTexts(driver), []);
});

palvoTest("an open editor keeps its typing when its task is completed elsewhere", async ({ driver }) => {
  await openApp(driver);
  const task = await invokeOk(driver, "create_task", { input: { title: "Draft", priority: 3 } });
  await openTasksPage(driver);
  await clickNamed(driver, "button", "Active");
  await waitForRowTitles(driver, ["Draft"]);

  await driver.elementClick(await elementNamed(driver, "[data-slot=task-title]", "Draft"));
  await waitFor(() => editorFieldsShown(driver), "the editor to open");
  await waitFor(async () => (await focusedValue(driver)) === "Draft", "the title focused");
  await retypeFocused(driver, "Draft two");

  // Completed through the page API, as another window would: the row leaves the Active list,
  // the panel and its typing stay.
  await invokeOk(driver, "set_task_completed", { id: task.id, completed: true });
  await waitForRowTitles(driver, []);
  assert.equal(await dialogOpen(driver), true);
  assert.equal(await focusedValue(driver), "Draft two");

  // The save replaces the whole task with the panel's fields.
  await driver.pressKeys(Keys.enter);
  await waitFor(async () => !(await dialogOpen(driver)), "the editor to close after saving");
  const [saved] = await invokeOk(driver, "list_tasks", { filters: {} });
  assert.equal(saved.id, task.id);
  assert.equal(saved.title, "Draft two");
  assert.equal(saved.completedAt, null);
  await waitForRowTitles(driver, ["Draft two"]);
});
