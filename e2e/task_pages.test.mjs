// The task pages in the real app, driven with real clicks and keys: the Tasks page's filters,
// sorting, column menu and completion; the editor's save, its failed save and its project field;
// My Day's quick add and counters. Pictures go to e2e/artifacts/task-pages/.
import assert from "node:assert/strict";
import { writeFile } from "node:fs/promises";
import { join } from "node:path";

import { holdWriteLock, runSql } from "./lib/database.mjs";
import {
  clickNamed,
  dateFieldValue,
  dialogOpen,
  editorFieldsShown,
  elementNamed,
  focusedValue,
  localSeconds,
  nextFrame,
  openApp,
  openTasksPage,
  picturesFolder,
  retypeFocused,
  sizeMainWindow,
  tableRows,
  waitForRowTitles,
} from "./lib/page.mjs";
import { invokeOk, palvoTest, waitFor } from "./lib/palvo.mjs";
import { Keys } from "./lib/webdriver.mjs";

palvoTest("the Tasks page filters, sorts, shows columns and completes with real clicks", async ({ driver }) => {
  await openApp(driver);
  await invokeOk(driver, "create_task", { input: { title: "Pay rent", priority: 5, dueAt: localSeconds(-1, 10) } });
  await invokeOk(driver, "create_task", { input: { title: "Write report", priority: 3, dueAt: localSeconds(1, 10) } });
  await invokeOk(driver, "create_task", { input: { title: "Buy bread", priority: 3 } });
  await invokeOk(driver, "create_task", {
    input: { title: "Old done", priority: 2, dueAt: localSeconds(-1, 9), completed: true },
  });
  await openTasksPage(driver);

  // Urgent first; within a priority the undated first, then the latest due.
  await waitForRowTitles(driver, ["Pay rent", "Buy bread", "Write report", "Old done"]);
  const overdueLabel = await driver.executeScript(
    "return document.querySelector('tr[data-task-id] td[data-overdue]')?.closest('tr').querySelector('[data-slot=task-title]').textContent",
  );
  assert.equal(overdueLabel, "Pay rent");

  // The due labels' one tooltip: the full instant by the label under the mouse, gone when the
  // mouse leaves, and by the label reached with Tab.
  const due = new Date(localSeconds(1, 10) * 1000);
  const full = `${String(due.getMonth() + 1).padStart(2, "0")}/${String(due.getDate()).padStart(2, "0")}/${due.getFullYear()} 10:00 AM`;
  const dueLabel = await elementNamed(driver, "tr[data-task-id] time", full);
  const tooltipTexts = () =>
    driver.executeScript(
      "return [...document.querySelectorAll('[data-slot=tooltip-content]:not([data-ending-style])')].map((popup) => popup.textContent)",
    );
  const tooltipShows = (texts, description) =>
    waitFor(async () => JSON.stringify(await tooltipTexts()) === JSON.stringify(texts), description);
  await driver.moveMouseTo({ elementId: dueLabel });
  await tooltipShows([full], "the due label's tooltip");
  await driver.moveMouseTo({ x: 600, y: 20 });
  await tooltipShows([], "the tooltip to close");
  await driver.executeScript("document.querySelector(`time[aria-label='${arguments[0]}']`).closest('tr').focus()", [full]);
  await driver.pressKeys(Keys.tab, Keys.tab);
  assert.equal(await driver.executeScript("return document.activeElement.getAttribute('aria-label')"), full);
  await tooltipShows([full], "the tooltip by keyboard");
  await driver.pressKeys(Keys.tab);
  await tooltipShows([], "the tooltip to close with the focus");

  await clickNamed(driver, "[data-slot=task-filter-bar] button", "Active");
  await waitForRowTitles(driver, ["Pay rent", "Buy bread", "Write report"]);

  // Overdue makes the status Active; the menu stays open after the choice.
  await clickNamed(driver, "[data-slot=task-filter-bar] button", "Completed");
  await waitForRowTitles(driver, ["Old done"]);
  await clickNamed(driver, "[data-slot=task-filter-bar] button", "Due Any due date");
  await clickNamed(driver, "[role=menuitemradio]", "Overdue");
  await waitForRowTitles(driver, ["Pay rent"]);
  assert.equal(await driver.executeScript("return document.querySelector('[role=menu]') !== null"), true);
  const pressed = await elementNamed(driver, "[data-slot=task-filter-bar] button", "Active");
  assert.equal(await driver.elementAttribute(pressed, "aria-pressed"), "true");
  await driver.pressKeys(Keys.escape);
  await waitFor(async () => !(await driver.executeScript("return document.querySelector('[role=menu]') !== null")), "the menu to close");

  // A custom range from the Due menu: typed dates stay in their fields.
  await clickNamed(driver, "[data-slot=task-filter-bar] button", "Due Overdue");
  await clickNamed(driver, "[role=menuitemradio]", "Custom range");
  await elementNamed(driver, "[data-slot=date-field]", "Start date");
  assert.equal((await dateFieldValue(driver, '[data-slot=date-field][aria-label="Start date"]')).slice(0, 5), "1970-");
  await driver.pressKeys(Keys.escape);

  await clickNamed(driver, "[data-slot=task-filter-bar] button", "Clear filters");
  await waitForRowTitles(driver, ["Pay rent", "Buy bread", "Write report", "Old done"]);

  // Header clicks: Task alone ascending, then descending.
  await clickNamed(driver, "th button", "Sort by Task");
  await waitForRowTitles(driver, ["Buy bread", "Old done", "Pay rent", "Write report"]);
  await clickNamed(driver, "th button", "Sort by Task");
  await waitForRowTitles(driver, ["Write report", "Pay rent", "Old done", "Buy bread"]);
  await clickNamed(driver, "th button", "Sort by Due");
  await waitForRowTitles(driver, ["Old done", "Pay rent", "Write report", "Buy bread"]);

  // The View menu shows a hidden column and stays open.
  await clickNamed(driver, "button", "View");
  await clickNamed(driver, "[role=menuitemcheckbox]", "Created");
  await elementNamed(driver, "th button", "Sort by Created");
  const folder = await picturesFolder("task-pages");
  await nextFrame(driver);
  await writeFile(join(folder, "tasks-view-menu.png"), await driver.screenshot());
  await driver.pressKeys(Keys.escape);

  // The checkbox completes without opening the editor, once the list is fetched again.
  const checkbox = await elementNamed(driver, "[role=checkbox]", "Buy bread");
  await driver.elementClick(checkbox);
  await waitFor(async () => (await driver.elementAttribute(checkbox, "aria-checked")) === "true", "Buy bread checked");
  assert.equal(await dialogOpen(driver), false);
  const stored = await invokeOk(driver, "list_tasks", { filters: { completed: true } });
  assert.deepEqual(stored.map((task) => task.title).sort(), ["Buy bread", "Old done"]);

  for (const theme of ["light", "dark"]) {
    await driver.executeScript(
      "document.documentElement.classList.remove('light', 'dark'); document.documentElement.classList.add(arguments[0])",
      [theme],
    );
    await nextFrame(driver);
    await writeFile(join(folder, `tasks-${theme}.png`), await driver.screenshot());
  }
});

palvoTest("the editor saves a row's task and keeps the typing when the save fails", async ({ driver, sandbox }) => {
  await openApp(driver);
  const task = await invokeOk(driver, "create_task", { input: { title: "Read", priority: 2 } });
  await openTasksPage(driver);
  await waitForRowTitles(driver, ["Read"]);

  await driver.elementClick(await elementNamed(driver, "[data-slot=task-title]", "Read"));
  await waitFor(() => editorFieldsShown(driver), "the editor to open");
  const save = await elementNamed(driver, "[role=dialog] button", "Save changes");
  assert.equal(await driver.elementProperty(save, "disabled"), true);
  // The title has the focus when the panel opens.
  await waitFor(async () => (await focusedValue(driver)) === "Read", "the title focused");
  await retypeFocused(driver, "  Read twice ");
  assert.equal(await driver.elementProperty(save, "disabled"), false);
  const folder = await picturesFolder("task-pages");
  // The driver's picture is the last frame painted: ask for a fresh one first.
  await nextFrame(driver);
  await writeFile(join(folder, "editor-open.png"), await driver.screenshot());
  await driver.pressKeys(Keys.enter);
  await waitFor(async () => !(await dialogOpen(driver)), "the editor to close after saving");
  await waitForRowTitles(driver, ["Read twice"]);
  const [saved] = await invokeOk(driver, "list_tasks", { filters: {} });
  assert.equal(saved.id, task.id);
  assert.equal(saved.title, "Read twice");
  assert.equal(saved.priority, 2);
  assert.equal(saved.dueAt, null);

  // A blank title is refused in the page; nothing is sent.
  await driver.elementClick(await elementNamed(driver, "[data-slot=task-title]", "Read twice"));
  await waitFor(() => editorFieldsShown(driver), "the editor to open again");
  await waitFor(async () => (await focusedValue(driver)) === "Read twice", "the title focused");
  await retypeFocused(driver, "   ");
  await driver.pressKeys(Keys.enter);
  await elementNamed(driver, "[role=dialog] [role=alert]", "Task title is required.");

  // With the database locked the save runs out its busy timeout; the panel stays open with
  // its buttons disabled, then shows the failure and keeps the typing.
  await retypeFocused(driver, "Read thrice");
  const lock = holdWriteLock(sandbox);
  try {
    await lock.held;
    await driver.pressKeys(Keys.enter);
    const cancel = await elementNamed(driver, "[role=dialog] button", "Cancel");
    await waitFor(async () => (await driver.elementProperty(cancel, "disabled")) === true, "Cancel disabled while saving");
    await driver.pressKeys(Keys.escape);
    assert.equal(await dialogOpen(driver), true);
    const alert = await waitFor(
      () => driver.executeScript("return document.querySelector('[role=dialog] p[role=alert]')?.textContent ?? false"),
      "the save failure",
      20_000,
    );
    assert.match(alert, /^database error: .*database is locked/);
    assert.equal(
      await driver.executeScript("return document.querySelector('[role=dialog] input[placeholder]').value"),
      "Read thrice",
    );
  } finally {
    await lock.release();
  }
  const [unchanged] = await invokeOk(driver, "list_tasks", { filters: {} });
  assert.equal(unchanged.title, "Read twice");
});

palvoTest("My Day's quick add files a task for today and the counters follow", async ({ driver }) => {
  await openApp(driver);
  await invokeOk(driver, "create_task", { input: { title: "Late one", dueAt: localSeconds(-1, 12) } });
  const input = await driver.findElement("#quick-add-input");

  // Blanks send nothing: the add button stays disabled.
  await driver.elementSendKeys(input, "   ");
  assert.equal(await driver.elementProperty(await elementNamed(driver, "button", "Quick add"), "disabled"), true);
  await driver.elementClear(input);

  await driver.elementSendKeys(input, "  Buy milk " + Keys.enter);
  await waitForRowTitles(driver, ["Buy milk"]);
  const [stored] = await invokeOk(driver, "list_tasks", { filters: { hasDue: true, completed: false, dueAtStart: localSeconds(0, 0) } });
  assert.deepEqual(
    { title: stored.title, priority: stored.priority, dueAt: stored.dueAt, description: stored.description, projectIds: stored.projectIds },
    { title: "Buy milk", priority: 3, dueAt: localSeconds(0, 23, 59), description: null, projectIds: [] },
  );
  assert.equal(await driver.elementProperty(input, "value"), "");
  await waitFor(
    () => driver.executeScript("return document.activeElement?.id === 'quick-add-input'"),
    "the focus back in the quick-add field",
  );
  const dueLabel = await driver.executeScript("return document.querySelector('tr[data-task-id] td:last-child').textContent");
  assert.equal(dueLabel, "Today");

  const counters = () =>
    driver.executeScript("return [...document.querySelectorAll('[data-slot=my-day-counter-value]')].map((node) => Number(node.textContent))");
  await waitFor(async () => JSON.stringify(await counters()) === "[1,0,1]", "counters 1, 0, 1");

  // Older overdue tasks are listed only on request.
  const toggle = await driver.executeScript(
    "return [...document.querySelectorAll('label')].find((label) => label.textContent.trim() === 'Show older overdue').querySelector('[role=checkbox]')",
  );
  await driver.elementClick(Object.values(toggle)[0]);
  await waitForRowTitles(driver, ["Buy milk", "Late one"]);

  const checkbox = await elementNamed(driver, "[role=checkbox]", "Buy milk");
  await driver.elementClick(checkbox);
  await waitFor(async () => JSON.stringify(await counters()) === "[0,1,1]", "counters 0, 1, 1");
  assert.equal(await dialogOpen(driver), false);
  const folder = await picturesFolder("task-pages");
  await nextFrame(driver);
  await writeFile(join(folder, "my-day-light.png"), await driver.screenshot());
  assert.ok((await tableRows(driver)).length >= 1);
});

palvoTest("ten thousand tasks scroll with only the visible rows in the document", async ({ driver, sandbox }) => {
  await openApp(driver);
  await runSql(
    sandbox,
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000)\n" +
      "INSERT INTO tasks (title, priority) SELECT 'Task ' || i, 3 FROM n;\n",
  );
  const listed = await invokeOk(driver, "list_tasks", { filters: { deleted: false } });
  assert.equal(listed.length, 10_000);
  await openTasksPage(driver);
  await waitFor(async () => (await tableRows(driver)).length > 0, "the first rows");

  const layout = () =>
    driver.executeScript(`
      const viewport = document.querySelector("[data-slot=task-table-viewport]");
      const rows = [...viewport.querySelectorAll("tr[data-task-id]")];
      const spacers = [...viewport.querySelectorAll("[data-slot=task-table-spacer]")];
      const head = viewport.querySelector("thead").getBoundingClientRect();
      return {
        clientHeight: viewport.clientHeight,
        viewportTop: viewport.getBoundingClientRect().top,
        headTop: head.top,
        rendered: rows.length,
        rowHeights: [...new Set(rows.map((row) => row.getBoundingClientRect().height))],
        spacerTotal: spacers.reduce((sum, spacer) => sum + spacer.getBoundingClientRect().height, 0),
        lastId: Number(rows.at(-1).dataset.taskId),
        bottomGap: viewport.scrollHeight - viewport.scrollTop - viewport.clientHeight,
      };
    `);
  const check = async (where) => {
    const seen = await layout();
    assert.ok(seen.rendered <= Math.ceil(seen.clientHeight / 64) + 16 + 1, `${where}: ${seen.rendered} rows rendered`);
    assert.deepEqual(seen.rowHeights, [64], where);
    assert.equal(seen.spacerTotal + seen.rendered * 64, 640_000, where);
    assert.ok(Math.abs(seen.headTop - seen.viewportTop) <= 1, `${where}: the header stays at the top`);
    return seen;
  };
  await check("at the top");

  for (const fraction of [0.37, 1]) {
    await driver.executeScript(
      "const v = document.querySelector('[data-slot=task-table-viewport]'); v.scrollTop = (v.scrollHeight - v.clientHeight) * arguments[0]",
      [fraction],
    );
    await nextFrame(driver);
    await nextFrame(driver);
    await check(`at ${fraction * 100} %`);
  }
  const bottom = await layout();
  assert.equal(bottom.lastId, listed.at(-1).id);
  assert.ok(bottom.bottomGap <= 1);
  const folder = await picturesFolder("task-pages");
  await nextFrame(driver);
  await writeFile(join(folder, "tasks-long-list.png"), await driver.screenshot());

  // A narrow window scrolls the table sideways over its minimum width.
  await sizeMainWindow(driver, 640, 700);
  const sideways = await driver.executeScript(
    "const v = document.querySelector('[data-slot=task-table-viewport]'); return v.scrollWidth > v.clientWidth",
  );
  assert.equal(sideways, true);
});

palvoTest("the editor files a row's task under a project and the project page lists it", async ({ driver }) => {
  await openApp(driver);
  const garden = await invokeOk(driver, "create_project", { input: { name: "Garden", color: "#10b981" } });
  await invokeOk(driver, "create_project", { input: { name: "Taxes" } });
  const task = await invokeOk(driver, "create_task", { input: { title: "Plant bulbs" } });
  await invokeOk(driver, "create_task", { input: { title: "File returns" } });
  await openTasksPage(driver);
  await waitForRowTitles(driver, ["Plant bulbs", "File returns"]);

  await clickNamed(driver, "[data-slot=task-title]", "Plant bulbs");
  await waitFor(() => editorFieldsShown(driver), "the editor to open");
  const chips = '[role=dialog] [role=group][aria-label="Projects selected"]';
  assert.equal(await driver.executeScript(`return document.querySelector('${chips}').querySelectorAll('[aria-label]').length`), 1);
  const search = await elementNamed(driver, "[role=dialog] input", "Projects");
  await waitFor(async () => (await driver.elementProperty(search, "disabled")) === false, "the project field to load");
  await driver.elementSendKeys(search, "Gar");
  await waitFor(
    async () => JSON.stringify(await driver.executeScript("return [...document.querySelectorAll('[role=option]')].map((o) => o.textContent)")) === '["Garden"]',
    "only Garden offered for Gar",
  );
  await clickNamed(driver, "[role=option]", "Garden");
  await elementNamed(driver, `${chips} [aria-label]`, "Garden", "the Garden chip");
  // The panel is open while its Save button is there. A click outside the open project list
  // only closes the list, so Save is clicked until the panel has closed.
  const panelOpen = () =>
    driver.executeScript("return [...document.querySelectorAll('[role=dialog] button')].some((b) => b.textContent.trim() === 'Save changes')");
  const save = await elementNamed(driver, "[role=dialog] button", "Save changes");
  await waitFor(
    async () => {
      if (!(await panelOpen())) return true;
      await driver.elementClick(save).catch(() => {});
      return waitFor(async () => !(await panelOpen()), "the panel to close", 2_000).catch(() => false);
    },
    "the editor to close after saving",
    40_000,
  );

  const stored = await invokeOk(driver, "get_task", { id: task.id });
  assert.deepEqual(stored.projectIds, [garden.id]);
  assert.equal(stored.title, "Plant bulbs");
  await waitFor(
    () =>
      driver.executeScript(
        `return document.querySelector('[data-project-row="${garden.id}"] [data-sidebar=menu-badge]')?.textContent === "1"`,
      ),
    "Garden's count of 1",
  );
  await clickNamed(driver, "[data-project-row] button", "Garden");
  await waitFor(() => driver.executeScript("return document.querySelector('h1')?.textContent === 'Garden'"), "Garden's page");
  await waitForRowTitles(driver, ["Plant bulbs"]);
  await clickNamed(driver, "[data-project-row] button", "Taxes");
  await waitFor(() => driver.executeScript("return document.querySelector('h1')?.textContent === 'Taxes'"), "Taxes' page");
  await waitForRowTitles(driver, []);
});
