// The pages walked by keyboard in the real app: a focused task row shows its outline; the focus
// goes on to a sensible place when completing, clearing the filters, renaming, adding and
// deleting projects takes its control away; Escape cancels a rename; a right-click's "Edit name
// and color" types into the name field; Escape in an editor opened from a row or "Details"
// gives the focus back to it; a scrolling project list leaves its rows whole; and the
// easy-mode editor keeps Tab off the card it covers. Pictures in e2e/artifacts/keyboard-focus/.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { promisify } from "node:util";

import { holdWriteLock } from "./lib/database.mjs";
import { closeWindow, visibleWindow } from "./lib/desktop.mjs";
import { clickNamed, editorFieldsShown, localSeconds, nextFrame, openApp, openSidebarView, openTasksPage, savePicture, waitForRowTitles } from "./lib/page.mjs";
import { easyModePage, invokeOk, palvoTest, waitFor } from "./lib/palvo.mjs";
import { Keys } from "./lib/webdriver.mjs";

const run = promisify(execFile);

const picture = (driver, name) => savePicture(driver, "keyboard-focus", name);

// The focused element as its accessible name (aria-label, else its trimmed text), or "body".
const focusedName = (driver) =>
  driver.executeScript(
    `const e = document.activeElement
     if (!e || e === document.body) return "body"
     return e.getAttribute("aria-label") ?? e.textContent.trim()`,
  );

async function waitForFocus(driver, name, description = `the focus on "${name}"`) {
  let last;
  try {
    await waitFor(async () => (last = await focusedName(driver)) === name, description);
  } catch (error) {
    throw new Error(`${error.message}; focus on "${last}"`);
  }
}

const focusedMatches = (driver, selector) => driver.executeScript("return document.activeElement?.matches(arguments[0]) ?? false", [selector]);

const press = (driver, ...keys) => driver.pressKeys(...keys);
const shiftTab = (driver) =>
  driver.performActions([
    {
      type: "key",
      id: "keyboard",
      actions: [
        { type: "keyDown", value: Keys.shift },
        { type: "keyDown", value: Keys.tab },
        { type: "keyUp", value: Keys.tab },
        { type: "keyUp", value: Keys.shift },
      ],
    },
  ]);

const focusElement = (driver, selector) =>
  driver.executeScript("document.querySelector(arguments[0]).focus()", [selector]);

const checkboxOf = (title) => `tr[data-task-id] [role=checkbox][aria-label="${title}"]`;

palvoTest("a focused task row shows the focus outline, and completing in Active hands the focus on", async ({ driver }) => {
  await openApp(driver);
  for (const title of ["Buy bread", "Call mum", "Fix the tap"])
    await invokeOk(driver, "create_task", { input: { title, dueAt: localSeconds(1, 9) } });
  await openTasksPage(driver);
  await clickNamed(driver, "[data-slot=task-filter-bar] button", "Active");
  await waitForRowTitles(driver, ["Buy bread", "Call mum", "Fix the tap"]);

  // Back from the first checkbox onto its row, by keyboard: the outline is the one every element
  // gets, 2 px solid inside the row; unfocused rows have none.
  await focusElement(driver, checkboxOf("Buy bread"));
  await shiftTab(driver);
  await waitFor(() => focusedMatches(driver, "tr[data-task-id]"), "the first row to take the focus");
  const outline = await driver.executeScript(
    `const style = (element) => { const s = getComputedStyle(element); return [s.outlineStyle, s.outlineWidth, s.outlineColor] }
     const probe = document.createElement("div")
     document.body.append(probe)
     const base = getComputedStyle(probe).outlineColor
     probe.remove()
     const rows = document.querySelectorAll("tr[data-task-id]")
     return { focused: style(rows[0]), other: style(rows[1])[0], base }`,
  );
  assert.deepEqual(outline.focused, ["solid", "2px", outline.base]);
  assert.equal(outline.other, "none");
  assert.notEqual(outline.base, "rgba(0, 0, 0, 0)");
  await nextFrame(driver);
  await picture(driver, "focused-row");

  // Space on a checkbox completes its task; the row leaves and the focus goes on.
  await press(driver, Keys.tab);
  await waitForFocus(driver, "Buy bread");
  await press(driver, " ");
  await waitForRowTitles(driver, ["Call mum", "Fix the tap"]);
  await waitForFocus(driver, "Call mum", "the next row's checkbox");

  await focusElement(driver, checkboxOf("Fix the tap"));
  await press(driver, " ");
  await waitForRowTitles(driver, ["Call mum"]);
  await waitForFocus(driver, "Call mum", "the previous row's checkbox at the end");

  await press(driver, " ");
  await waitFor(
    () => driver.executeScript("return document.querySelector('[data-slot=task-table-empty]') !== null"),
    "the empty list",
  );
  await waitFor(() => focusedMatches(driver, "[data-slot=task-table-empty]"), "the empty list to take the focus");

  // Clear filters goes away; the focus goes to the bar's first control, the status toggle now
  // pressed, not the toggle that was the group's tab stop.
  await focusElement(driver, "[data-slot=task-filter-bar] button");
  assert.equal(await focusedName(driver), "Clear filters");
  await press(driver, Keys.enter);
  await waitForFocus(driver, "All", "the pressed All toggle");
  assert.equal(await focusedMatches(driver, "[data-slot=task-filter-bar] [aria-pressed=true]"), true);
  assert.equal(await driver.executeScript("return document.querySelector('[data-slot=task-filter-bar]').textContent.includes('Clear filters')"), false);
});

palvoTest("a save that takes the edited task out of the list hands the focus to the next row", async ({ driver }) => {
  await openApp(driver);
  for (const title of ["Buy bread", "Call mum", "Fix the tap"])
    await invokeOk(driver, "create_task", { input: { title, dueAt: localSeconds(0, 23, 59) } });
  const rowOf = (title) => `tr[data-task-id]:has([role=checkbox][aria-label="${title}"])`;
  const openEditorOn = async (title) => {
    await focusElement(driver, rowOf(title));
    await press(driver, Keys.enter);
    await waitFor(() => focusedMatches(driver, "[role=dialog] input"), "the editor's title field");
    await waitFor(() => editorFieldsShown(driver), "the editor's fields");
  };

  // Tasks › Active: the task is marked done in its editor and saved.
  await openTasksPage(driver);
  await clickNamed(driver, "[data-slot=task-filter-bar] button", "Active");
  await waitForRowTitles(driver, ["Buy bread", "Call mum", "Fix the tap"]);
  await openEditorOn("Call mum");
  await clickNamed(driver, "[role=dialog] [role=checkbox]", "Completed");
  await clickNamed(driver, "[role=dialog] button", "Save changes");
  await waitForRowTitles(driver, ["Buy bread", "Fix the tap"]);
  await waitForFocus(driver, "Fix the tap", "the next row's checkbox after the save");

  // My Day, which lists the day's done tasks too: the due date moves to tomorrow, out of the
  // day's list.
  await openSidebarView(driver, "My Day");
  await waitForRowTitles(driver, ["Buy bread", "Call mum", "Fix the tap"]);
  await openEditorOn("Buy bread");
  await focusElement(driver, "[role=dialog] [data-slot=date-field] [role=spinbutton][data-part=day]");
  await press(driver, Keys.arrowUp);
  await clickNamed(driver, "[role=dialog] button", "Save changes");
  await waitForRowTitles(driver, ["Call mum", "Fix the tap"]);
  await waitForFocus(driver, "Call mum", "the row now in its place after the save");
});

palvoTest("completing an older overdue task in My Day hands the focus to the next row's checkbox", async ({ driver }) => {
  await openApp(driver);
  for (const [title, hour] of [["Buy bread", 9], ["Call mum", 10]])
    await invokeOk(driver, "create_task", { input: { title, dueAt: localSeconds(-1, hour) } });
  await invokeOk(driver, "create_task", { input: { title: "Fix the tap", dueAt: localSeconds(0, 23) } });
  await openSidebarView(driver, "My Day");
  await waitForRowTitles(driver, ["Fix the tap"]);
  await focusElement(driver, "[data-slot=today-list] label [role=checkbox]");
  await press(driver, " ");
  // Latest due first.
  await waitForRowTitles(driver, ["Fix the tap", "Call mum", "Buy bread"]);

  // Done, an overdue task leaves the list: the focus goes to the row now in its place, or the
  // one before at the end.
  await focusElement(driver, checkboxOf("Call mum"));
  await press(driver, " ");
  await waitForRowTitles(driver, ["Fix the tap", "Buy bread"]);
  await waitForFocus(driver, "Buy bread", "the next row's checkbox");
  await picture(driver, "my-day-completed");
  await press(driver, " ");
  await waitForRowTitles(driver, ["Fix the tap"]);
  await waitForFocus(driver, "Fix the tap", "the previous row's checkbox at the end");

  // Done, a task due today stays listed, and so does the focus on its checkbox.
  await press(driver, " ");
  await waitFor(
    () => driver.executeScript("return document.querySelector(arguments[0]).getAttribute('aria-checked') === 'true'", [checkboxOf("Fix the tap")]),
    "the task done",
  );
  await waitForRowTitles(driver, ["Fix the tap"]);
  assert.equal(await focusedName(driver), "Fix the tap");
});

// The row's drop-down menu, opened and chosen from by keyboard.
async function chooseByKeyboard(driver, projectName, item) {
  await focusElement(driver, `[data-project-row] [aria-label="Project actions for ${projectName}"]`);
  await press(driver, Keys.enter);
  await waitFor(() => driver.executeScript("return document.querySelector('[role=menu]:not([data-starting-style])') !== null"), "the menu");
  // Clicked while it still scales in, an item may be missed.
  await nextFrame(driver);
  await clickNamed(driver, "[role=menu] [role=menuitem]", item);
}

const rowNames = (driver) =>
  driver.executeScript(
    `return [...document.querySelectorAll("[data-project-row]")].map((row) =>
       row.querySelector("[data-sidebar=menu-button]")?.textContent ?? row.querySelector("input:not([type=color])")?.value)`,
  );

async function waitForRows(driver, names) {
  let last;
  try {
    await waitFor(async () => JSON.stringify((last = await rowNames(driver))) === JSON.stringify(names), `rows ${JSON.stringify(names)}`);
  } catch (error) {
    throw new Error(`${error.message}; last seen ${JSON.stringify(last)}`);
  }
}

const idle = (driver) =>
  waitFor(
    () => driver.executeScript("return !document.querySelector('[data-project-group] [data-sidebar=group-action]').disabled"),
    "the project group to be idle",
  );

palvoTest("renaming, adding and deleting projects leave the focus on the rows, and Escape cancels", async ({ driver }) => {
  await openApp(driver);
  for (const name of ["Garden", "Taxes", "Errands"]) await invokeOk(driver, "create_project", { input: { name } });
  await waitForRows(driver, ["Garden", "Taxes", "Errands"]);

  // Enter saves the rename: the renamed row's button has the focus.
  await chooseByKeyboard(driver, "Garden", "Edit name and color");
  await waitForFocus(driver, "Project name");
  await press(driver, ..."Yard", Keys.enter);
  await waitForRows(driver, ["Yard", "Taxes", "Errands"]);
  await waitForFocus(driver, "Yard", "the renamed row's button");
  await idle(driver);

  // Escape and the cancel button leave the name and focus the row's button.
  await chooseByKeyboard(driver, "Taxes", "Edit name and color");
  await waitForFocus(driver, "Project name");
  await press(driver, ..."Levies", Keys.escape);
  await waitForRows(driver, ["Yard", "Taxes", "Errands"]);
  await waitForFocus(driver, "Taxes", "the row's button after Escape");
  await chooseByKeyboard(driver, "Taxes", "Edit name and color");
  await waitForFocus(driver, "Project name");
  await clickNamed(driver, "[data-project-edit-form] button", "Cancel edit");
  await waitForFocus(driver, "Taxes", "the row's button after Cancel");

  // Add: the new row's field, then after saving its row.
  await clickNamed(driver, "[data-project-group] button", "Add project");
  await waitFor(
    async () => (await driver.executeScript("return document.activeElement?.value ?? null")) === "New project 4",
    "the new row's name field",
  );
  await press(driver, ..."Shed", Keys.enter);
  await waitForRows(driver, ["Shed", "Yard", "Taxes", "Errands"]);
  await waitForFocus(driver, "Shed", "the added row's button");
  await idle(driver);

  // Delete: the next row, the one before at the end, Add project when none is left.
  await chooseByKeyboard(driver, "Yard", "Delete");
  await waitForRows(driver, ["Shed", "Taxes", "Errands"]);
  await waitForFocus(driver, "Taxes", "the next row's button");
  await idle(driver);
  await chooseByKeyboard(driver, "Errands", "Delete");
  await waitForRows(driver, ["Shed", "Taxes"]);
  await waitForFocus(driver, "Taxes", "the row before the last one");
  await idle(driver);
  await chooseByKeyboard(driver, "Shed", "Delete");
  await waitForRows(driver, ["Taxes"]);
  await waitForFocus(driver, "Taxes", "the row now first");
  await idle(driver);
  await chooseByKeyboard(driver, "Taxes", "Delete");
  await waitForRows(driver, []);
  await waitForFocus(driver, "Add project", "the Add project button");
});

// The window-relative centre of the element the script's selector finds, and its box.
const boxOf = (driver, selector) =>
  driver.executeScript(
    "const box = document.querySelector(arguments[0]).getBoundingClientRect(); return { left: box.left, top: box.top, right: box.right, bottom: box.bottom }",
    [selector],
  );

palvoTest("Move up and Move down leave the focus on the moved project's action button", async ({ driver }) => {
  await openApp(driver);
  for (const name of ["Garden", "Taxes", "Errands"]) await invokeOk(driver, "create_project", { input: { name } });
  await waitForRows(driver, ["Garden", "Taxes", "Errands"]);
  for (const [item, rows] of [
    ["Move up", ["Garden", "Errands", "Taxes"]],
    ["Move up", ["Errands", "Garden", "Taxes"]],
    ["Move down", ["Garden", "Errands", "Taxes"]],
    ["Move down", ["Garden", "Taxes", "Errands"]],
    ["Move up", ["Garden", "Errands", "Taxes"]],
  ]) {
    await idle(driver);
    await chooseByKeyboard(driver, "Errands", item);
    await waitForRows(driver, rows);
    await idle(driver);
    await waitForFocus(driver, "Project actions for Errands", `the action button after ${item} to ${rows}`);
  }
});

palvoTest("a focused project deleted elsewhere hands the focus to the row now in its place", async ({ driver }) => {
  await openApp(driver);
  const projects = [];
  for (const name of ["Garden", "Taxes", "Errands"]) projects.push(await invokeOk(driver, "create_project", { input: { name } }));
  await waitForRows(driver, ["Garden", "Taxes", "Errands"]);
  await focusElement(driver, `[data-project-row="${projects[1].id}"] [data-sidebar=menu-button]`);
  await waitForFocus(driver, "Taxes");
  // Not through this page's own delete: the list changes under the focused row.
  await invokeOk(driver, "delete_project", { id: projects[1].id });
  await waitForRows(driver, ["Garden", "Errands"]);
  await waitForFocus(driver, "Errands", "the next row's button");
});

palvoTest("Edit name and color from a real right-click types into the name field", async ({ driver }) => {
  await openApp(driver);
  for (const name of ["Garden", "Taxes", "Errands"]) await invokeOk(driver, "create_project", { input: { name } });
  await waitForRows(driver, ["Garden", "Taxes", "Errands"]);
  const window = await waitFor(() => visibleWindow("Palvo"), "the main window to show");
  // The easy-mode window starts at the screen's corner, over the sidebar.
  await closeWindow("Palvo Easy");
  await waitFor(async () => (await visibleWindow("Palvo Easy")) === undefined, "the easy-mode window to hide");

  // The keyboard was last on another row: a menu that gives the focus back would put it there.
  await focusElement(driver, '[data-project-row] [aria-label="Taxes"]');
  const row = await boxOf(driver, '[data-project-row] [aria-label="Garden"]');
  await run("xdotool", ["mousemove", "--window", window.id, String(Math.round(row.left + 40)), String(Math.round((row.top + row.bottom) / 2)), "click", "3"]);
  await waitFor(() => driver.executeScript("return document.querySelector('[role=menu]:not([data-starting-style])') !== null"), "the right-click menu");
  await nextFrame(driver);
  const item = await driver.executeScript(
    `const item = [...document.querySelectorAll("[role=menu] [role=menuitem]")].find((each) => each.textContent === "Edit name and color")
     const box = item.getBoundingClientRect()
     return [Math.round(box.left + box.width / 2), Math.round(box.top + box.height / 2)]`,
  );
  await run("xdotool", ["mousemove", "--window", window.id, String(item[0]), String(item[1]), "click", "1"]);
  await waitForFocus(driver, "Project name");
  // Nothing takes the focus away once the menu has gone.
  await waitFor(() => driver.executeScript("return document.querySelector('[role=menu]') === null"), "the menu to close");
  for (let frame = 0; frame < 10; frame++) await nextFrame(driver);
  assert.deepEqual(
    await driver.executeScript("const e = document.activeElement; return [e.getAttribute('aria-label'), e.selectionStart, e.selectionEnd]"),
    ["Project name", 0, "Garden".length],
  );
  await run("xdotool", ["type", "--delay", "20", "Yard"]);
  await run("xdotool", ["key", "Return"]);
  await waitForRows(driver, ["Yard", "Taxes", "Errands"]);
  // The row shows the new name before the update is stored; the group is busy until then.
  await idle(driver);
  assert.deepEqual(
    (await invokeOk(driver, "list_projects", { input: { deleted: false } })).map((project) => project.name),
    ["Yard", "Taxes", "Errands"],
  );
});

palvoTest("a scrolling project list keeps its rows whole and its hidden action buttons hidden", async ({ driver, sandbox }) => {
  await openApp(driver);
  const names = Array.from({ length: 22 }, (_, index) => `Project ${String(index + 1).padStart(2, "0")}`);
  names[1] = "A project with a name far too long for the sidebar to show";
  for (const name of names) await invokeOk(driver, "create_project", { input: { name } });
  await waitForRows(driver, names);
  assert.ok(
    await driver.executeScript("const list = document.querySelector('[data-project-list-viewport]'); return list.scrollHeight > list.clientHeight"),
    "the list scrolls",
  );

  // The long name stops before the action button.
  const long = await driver.executeScript(
    `const row = document.querySelectorAll("[data-project-row]")[1]
     const name = row.querySelector("[data-sidebar=menu-button] span").getBoundingClientRect()
     const action = row.querySelector("[data-sidebar=menu-action]").getBoundingClientRect()
     return [name.right, action.left]`,
  );
  assert.ok(long[0] <= long[1], `the name ends at ${long[0]}, the action button starts at ${long[1]}`);

  // While a change runs (a delete, held up by a second connection's write lock), the rows'
  // hidden action buttons stay hidden.
  const lock = holdWriteLock(sandbox);
  try {
    await lock.held;
    await chooseByKeyboard(driver, "Project 20", "Delete");
    await waitFor(
      () => driver.executeScript("return document.querySelector('[data-project-group] [data-sidebar=group-action]').disabled"),
      "the group to be busy",
    );
    await nextFrame(driver);
    // A row that holds the focus (its action button, back from the menu) shows it.
    const opacities = await driver.executeScript(
      `return [...document.querySelectorAll("[data-project-row]")]
         .filter((row) => !row.matches(":focus-within, :hover"))
         .map((row) => getComputedStyle(row.querySelector("[data-sidebar=menu-action]")).opacity)`,
    );
    assert.ok(opacities.length >= names.length - 1, `${opacities.length} rows neither hovered nor focused`);
    assert.deepEqual([...new Set(opacities)], ["0"]);
    await picture(driver, "busy-list");
  } finally {
    await lock.release();
  }
  await idle(driver);

  // Every point of the editor's cancel button is the button's, up to its right edge.
  await chooseByKeyboard(driver, "Project 05", "Edit name and color");
  await waitForFocus(driver, "Project name");
  const cancel = await boxOf(driver, '[data-project-edit-form] [aria-label="Cancel edit"]');
  const hits = await driver.executeScript(
    `const [box] = arguments
     const button = document.querySelector('[data-project-edit-form] [aria-label="Cancel edit"]')
     // Its edges at their middles, and its rounded corners a little inside.
     const midX = (box.left + box.right) / 2
     const midY = (box.top + box.bottom) / 2
     const points = [
       [box.left + 1, midY], [box.right - 1, midY], [midX, box.top + 1], [midX, box.bottom - 1], [midX, midY],
       [box.left + 4, box.top + 4], [box.right - 4, box.top + 4], [box.left + 4, box.bottom - 4], [box.right - 4, box.bottom - 4],
     ]
     return points.map(([x, y]) => button.contains(document.elementFromPoint(x, y)) || document.elementFromPoint(x, y)?.outerHTML.slice(0, 80))`,
    [cancel],
  );
  assert.deepEqual(hits, Array(9).fill(true));
  await nextFrame(driver);
  await picture(driver, "scrolling-list-editor");
  const window = await waitFor(() => visibleWindow("Palvo"), "the main window to show");
  await closeWindow("Palvo Easy");
  await waitFor(async () => (await visibleWindow("Palvo Easy")) === undefined, "the easy-mode window to hide");
  await run("xdotool", [
    "mousemove", "--window", window.id, String(Math.floor(cancel.right - 2)), String(Math.round((cancel.top + cancel.bottom) / 2)), "click", "1",
  ]);
  await waitFor(() => driver.executeScript("return document.querySelector('[data-project-edit-form]') === null"), "the editor to close");
  await waitForFocus(driver, "Project 05");
});

palvoTest("the easy-mode editor keeps Tab and keys off the card it covers", async ({ driver }) => {
  await waitFor(() => visibleWindow("Palvo Easy"), "the easy-mode window");
  await driver.switchToWindowWhere((url) => url === easyModePage, "showing the easy-mode page");
  await invokeOk(driver, "create_task", { input: { title: "Water the plants", dueAt: localSeconds(0, 23) } });
  await waitForRowTitles(driver, ["Water the plants"]);
  await focusElement(driver, "tr[data-task-id]");
  await press(driver, Keys.enter);
  await waitFor(() => driver.executeScript("return document.querySelector('[role=dialog]') !== null"), "the editor");
  const covered = "[data-slot=easy-mode-frame] > div, [data-slot=easy-mode-frame] > footer";
  assert.deepEqual(await driver.executeScript(`return [...document.querySelectorAll("${covered}")].map((e) => e.inert)`), [true, true]);

  // Tab after Cancel, the panel's last control, goes on to a control one can see, also once the
  // start's fallback notice (the one control after the panel) has gone.
  await waitFor(() => driver.executeScript("return document.querySelector('[data-sonner-toast]') === null"), "no toast");
  await focusElement(driver, "[role=dialog] [data-slot=sheet-footer] button");
  await waitForFocus(driver, "Cancel");
  await press(driver, Keys.tab);
  const afterCancel = await driver.executeScript(
    `const e = document.activeElement
     const box = e.getBoundingClientRect()
     return { guard: e.hasAttribute("data-base-ui-focus-guard"), body: e === document.body, width: box.width, height: box.height, html: e.outerHTML.slice(0, 120) }`,
    [],
  );
  assert.ok(!afterCancel.guard && !afterCancel.body && afterCancel.width > 1 && afterCancel.height > 1, JSON.stringify(afterCancel));

  // Around the page and back: the focus stays in the panel and the header (and the start's
  // fallback notice, outside the card), on no invisible stop.
  const seen = [];
  for (let step = 0; step < 30; step++) {
    await press(driver, Keys.tab);
    seen.push(
      await driver.executeScript(
        `const e = document.activeElement
         const allowed = e.closest("[role=dialog], header, [data-sonner-toaster]") !== null
         return [e.closest("${covered}") !== null, allowed]`,
        [],
      ),
    );
  }
  assert.deepEqual(seen.filter(([inCovered]) => inCovered), [], "a covered control took the focus");
  assert.ok(seen.every(([, allowed]) => allowed), JSON.stringify(seen));
  await picture(driver, "easy-mode-editor");

  // Not even a script puts the focus there, so no key reaches a covered checkbox.
  await focusElement(driver, checkboxOf("Water the plants"));
  assert.equal(await focusedMatches(driver, checkboxOf("Water the plants")), false);
});

palvoTest("Escape in an editor opened from a row or from Details gives the focus back to it", async ({ driver }) => {
  await openApp(driver);
  for (const title of ["Buy bread", "Call mum"])
    await invokeOk(driver, "create_task", { input: { title, dueAt: localSeconds(0, 23, 59) } });
  const rowOf = (title) => `tr[data-task-id]:has([role=checkbox][aria-label="${title}"])`;
  const closeWithEscape = async () => {
    await waitFor(() => focusedMatches(driver, "[role=dialog] input"), "the editor's title field");
    await waitFor(() => editorFieldsShown(driver), "the editor's fields");
    await press(driver, Keys.escape);
    await waitFor(() => driver.executeScript("return document.querySelector('[role=dialog]') === null"), "the editor to close");
  };

  await waitForRowTitles(driver, ["Buy bread", "Call mum"]);
  await clickNamed(driver, "button", "Details");
  await closeWithEscape();
  await waitForFocus(driver, "Details", "the focus back on Details");

  await focusElement(driver, rowOf("Call mum"));
  await press(driver, Keys.enter);
  await closeWithEscape();
  await waitFor(() => focusedMatches(driver, rowOf("Call mum")), "the focus back on My Day's row");

  await openTasksPage(driver);
  await waitForRowTitles(driver, ["Buy bread", "Call mum"]);
  await focusElement(driver, rowOf("Buy bread"));
  await press(driver, Keys.enter);
  await closeWithEscape();
  await waitFor(() => focusedMatches(driver, rowOf("Buy bread")), "the focus back on the Tasks row");
});
