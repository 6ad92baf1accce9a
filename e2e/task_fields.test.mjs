// The task editor's fields as a user meets them in the real app: the due field empty, set,
// partly and wholly cleared, and in the interface language's order and time form with its
// calendar (and the Due filter's range fields); an untouched due instant surviving a save in the
// repeated hour of a fall-back night; the project search whatever the case and accents, and
// Enter in it never saving. Pictures in e2e/artifacts/task-fields/.
import assert from "node:assert/strict";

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
  retypeFocused,
  savePicture,
  waitForRowTitles,
} from "./lib/page.mjs";
import { invokeOk, palvoTest, startPalvo, waitFor } from "./lib/palvo.mjs";
import { Keys } from "./lib/webdriver.mjs";

const picture = (driver, name) => savePicture(driver, "task-fields", name);

// The editor's due field as the page shows it: its state, its value, the text shown in place
// of an empty date with that text's colour against the muted colour, whether it is marked
// invalid, its parts' texts, and the parts as written with their separators (blanks as spaces).
const dueField = (driver) =>
  driver.executeScript(
    `const field = document.querySelector("[role=dialog] [data-slot=date-field]")
     const empty = field?.querySelector("[data-slot=date-field-empty]")
     const probe = document.createElement("span")
     probe.className = "text-muted-foreground"
     document.body.append(probe)
     const muted = getComputedStyle(probe).color
     probe.remove()
     return field ? {
       state: field.dataset.state,
       lang: field.lang,
       emptyText: empty?.textContent ?? null,
       emptyShown: empty ? getComputedStyle(empty).display !== "none" : false,
       emptyMuted: empty ? getComputedStyle(empty).color === muted : null,
       invalid: field.querySelector("[role=spinbutton]").getAttribute("aria-invalid") === "true",
       parts: [...field.querySelectorAll("[role=spinbutton]")].map((part) => part.textContent).join(" "),
       text: field.querySelector("[data-slot=date-field-parts]").textContent.replaceAll("\\u00a0", " "),
     } : null`,
  ).then(async (field) => field && { ...field, value: await dateFieldValue(driver, "[role=dialog] [data-slot=date-field]") });

async function waitForDueField(driver, expected, description) {
  let last;
  try {
    await waitFor(async () => {
      last = await dueField(driver);
      return last !== null && Object.entries(expected).every(([key, value]) => last[key] === value);
    }, description);
  } catch (error) {
    throw new Error(`${error.message}; last seen ${JSON.stringify(last)}`);
  }
}

async function openEditorOf(driver, title) {
  await clickNamed(driver, "[data-slot=task-title]", title);
  await waitFor(() => editorFieldsShown(driver), `the editor of ${title}`);
  await waitFor(async () => (await focusedValue(driver)) === title, "the title focused");
}

async function closeEditor(driver) {
  await driver.pressKeys(Keys.escape);
  await waitFor(async () => !(await dialogOpen(driver)), "the editor to close");
}

// Focuses the element and waits until the focus stays there for a painted frame (a panel
// that is still arriving may move it once more).
async function focusElement(driver, selector) {
  await waitFor(async () => {
    await driver.executeScript("document.querySelector(arguments[0]).focus()", [selector]);
    await nextFrame(driver);
    return driver.executeScript("return document.activeElement === document.querySelector(arguments[0])", [selector]);
  }, `${selector} focused`);
}

// Types the digits one by one into the focused element, as a user does.
async function typeDigits(driver, digits) {
  await driver.performActions([
    {
      type: "key",
      id: "keyboard",
      actions: [...digits].flatMap((key) => [
        { type: "keyDown", value: key },
        { type: "keyUp", value: key },
      ]),
    },
  ]);
}

const firstDuePart = "[role=dialog] [data-slot=date-field] [role=spinbutton]";

palvoTest("the due field looks empty without a date and reads in the interface language's order", async ({ driver }) => {
  await openApp(driver);
  await invokeOk(driver, "create_task", { input: { title: "Undated" } });
  await invokeOk(driver, "create_task", { input: { title: "Dated", dueAt: localSeconds(1, 14, 30) } });
  await invokeOk(driver, "create_task", { input: { title: "Afternoon", dueAt: localSeconds(2, 14, 30) } });
  await openTasksPage(driver);
  await waitForRowTitles(driver, ["Undated", "Afternoon", "Dated"]);

  // A new task from the toolbar, and an undated one: "No due date", muted, instead of a date.
  await clickNamed(driver, "button", "Add task");
  await waitFor(() => editorFieldsShown(driver), "the new task's editor");
  await waitForDueField(driver, { state: "empty", value: "", emptyText: "No due date", emptyShown: true, emptyMuted: true, lang: "en" }, "an empty due field");
  await picture(driver, "due-empty-new");
  await closeEditor(driver);
  await openEditorOf(driver, "Undated");
  await waitForDueField(driver, { state: "empty", emptyText: "No due date", emptyShown: true, emptyMuted: true }, "the undated task's empty field");
  await closeEditor(driver);

  // A set date shows as it is, its time as the English short time 2:30 PM; clearing one part
  // marks it incomplete, clearing every part makes it look empty again, and saving then drops
  // the due date.
  await openEditorOf(driver, "Dated");
  const due = new Date(localSeconds(1, 14, 30) * 1000);
  const pad = (number) => String(number).padStart(2, "0");
  const [year, month, day] = [String(due.getFullYear()), pad(due.getMonth() + 1), pad(due.getDate())];
  await waitForDueField(
    driver,
    { state: "set", value: `${year}-${month}-${day}T14:30`, emptyText: null, invalid: false, text: `${month}/${day}/${year} 2:30 PM` },
    "the set due field",
  );
  await picture(driver, "due-set");
  await focusElement(driver, firstDuePart);
  await driver.pressKeys(Keys.backspace);
  await waitForDueField(driver, { state: "partial", value: "", emptyText: null, invalid: true, parts: `-- ${day} ${year} 2 30 PM` }, "a partly cleared field");
  await picture(driver, "due-partly-cleared");
  // Month, day, year, hour, minute and the half of the day: each part cleared in turn, the
  // field incomplete until the last one, AM or PM, goes too.
  for (let part = 1; part < 5; part++) await driver.pressKeys(Keys.arrowRight, Keys.backspace);
  await waitForDueField(driver, { state: "partial", parts: "-- -- ---- -- -- PM" }, "every part but the half of the day cleared");
  await driver.pressKeys(Keys.arrowRight, Keys.backspace);
  assert.equal(await driver.executeScript("return document.activeElement.dataset.part"), "dayPeriod");
  await waitForDueField(driver, { state: "empty", value: "", emptyText: "No due date", invalid: false }, "a wholly cleared field");
  await driver.executeScript("document.querySelector('[role=dialog] input[placeholder]').focus()");
  await waitForDueField(driver, { emptyShown: true, emptyMuted: true }, "the cleared field's empty text once left");
  await picture(driver, "due-cleared");
  await clickNamed(driver, "[role=dialog] button", "Save changes");
  await waitFor(async () => !(await dialogOpen(driver)), "the editor to close after saving");
  const dated = (await invokeOk(driver, "list_tasks", { filters: {} })).find((task) => task.title === "Dated");
  assert.equal(dated.dueAt, null);
  // In French the parts run day, month, year, the time is 24-hour, and the calendar's weeks
  // start on Monday: typed digits land in that order.
  await invokeOk(driver, "update_settings", { input: { locale: "fr" } });
  await waitFor(() => driver.executeScript("return document.querySelector('h1')?.textContent === 'Tâches'"), "Tasks in French");
  await openEditorOf(driver, "Afternoon");
  const afternoon = new Date(localSeconds(2, 14, 30) * 1000);
  await waitForDueField(
    driver,
    { state: "set", lang: "fr", text: `${pad(afternoon.getDate())}/${pad(afternoon.getMonth() + 1)}/${afternoon.getFullYear()} 14:30` },
    "the French field at 14:30",
  );
  await closeEditor(driver);
  await openEditorOf(driver, "Dated");
  await waitForDueField(driver, { state: "empty", emptyText: "Aucune échéance", emptyShown: true, lang: "fr" }, "the French empty field");
  await focusElement(driver, firstDuePart);
  assert.equal(await driver.executeScript("return document.activeElement.dataset.part"), "day");
  await typeDigits(driver, "281220261030");
  await waitForDueField(driver, { state: "set", value: "2026-12-28T10:30", parts: "28 12 2026 10 30" }, "28/12/2026 10:30 typed in French order");
  await clickNamed(driver, "[role=dialog] [data-slot=date-field-calendar-button]", "Échéance");
  const firstShown = await waitFor(
    () => driver.executeScript("return document.querySelector('[data-slot=date-field-calendar] [data-day]')?.dataset.day ?? false"),
    "the calendar",
  );
  assert.equal(firstShown, "2026-11-30", "the French calendar's first column is Monday");
  await picture(driver, "due-set-fr");
  await clickNamed(driver, "[data-slot=date-field-calendar] [data-day]", "jeudi 3 décembre 2026");
  await waitForDueField(driver, { value: "2026-12-03T10:30" }, "the day picked in the calendar");
  await closeEditor(driver);

  // The Due filter's range fields follow the language too: year, month, day in Chinese.
  await invokeOk(driver, "update_settings", { input: { locale: "zh-Hans" } });
  await clickNamed(driver, "[data-slot=task-filter-bar] button", "截止时间 任意截止时间");
  await clickNamed(driver, "[role=menuitemradio]", "自定义范围");
  const start = '[role=menu] [data-slot=date-field][aria-label="开始日期"]';
  await waitFor(() => driver.executeScript("return document.querySelector(arguments[0])?.lang === 'zh-Hans'", [start]), "the range field");
  await focusElement(driver, `${start} [role=spinbutton]`);
  await typeDigits(driver, "20261228");
  await waitFor(async () => (await dateFieldValue(driver, start)) === "2026-12-28", "2026/12/28 typed in Chinese order");
  assert.equal(await driver.executeScript("return document.querySelector('[role=menu]') !== null"), true, "the menu stays open");
  await picture(driver, "range-zh-hans");
});

palvoTest("saving leaves an untouched due instant of the repeated hour and its seconds as stored", { launch: false }, async ({ sandbox, setDriver }) => {
  sandbox.env.TZ = "Europe/London";
  const driver = await startPalvo(sandbox);
  setDriver(driver);
  await openApp(driver);
  // The second 01:30 of the night the clocks go back, and a time with seconds.
  const repeated = await invokeOk(driver, "create_task", { input: { title: "Night shift", dueAt: 1824946200 } });
  const withSeconds = await invokeOk(driver, "create_task", { input: { title: "Late", dueAt: localSeconds(2, 23, 59) + 30 } });
  await openTasksPage(driver);
  await waitForRowTitles(driver, ["Night shift", "Late"]);
  assert.equal(await driver.executeScript("return new Date(1824946200 * 1000).getTimezoneOffset()"), 0);

  for (const [task, title] of [
    [repeated, "Night shift moved"],
    [withSeconds, "Late again"],
  ]) {
    await openEditorOf(driver, task.title);
    await retypeFocused(driver, title);
    await driver.pressKeys(Keys.enter);
    await waitFor(async () => !(await dialogOpen(driver)), "the editor to close after saving");
    const saved = await invokeOk(driver, "get_task", { id: task.id });
    assert.equal(saved.title, title);
    assert.equal(saved.dueAt, task.dueAt, `${title} keeps its due instant`);
  }
});

palvoTest("the project search ignores case and accents, and Enter in it never saves", { launch: false }, async ({ sandbox, setDriver }) => {
  // The system locale that matches exactly by itself.
  sandbox.env.LANG = "C.UTF-8";
  delete sandbox.env.LC_ALL;
  const driver = await startPalvo(sandbox);
  setDriver(driver);
  await openApp(driver);
  for (const name of ["Garden", "Health & Fitness", "Très long nom"]) await invokeOk(driver, "create_project", { input: { name } });
  const task = await invokeOk(driver, "create_task", { input: { title: "Water plants" } });
  await openTasksPage(driver);
  await waitForRowTitles(driver, ["Water plants"]);
  await openEditorOf(driver, "Water plants");
  // A changed title, so that the form could be sent.
  await retypeFocused(driver, "Water the plants");
  const search = await elementNamed(driver, "[role=dialog] input", "Projects");
  await waitFor(async () => (await driver.elementProperty(search, "disabled")) === false, "the project field to load");
  const options = () => driver.executeScript("return [...document.querySelectorAll('[role=option]')].map((o) => o.textContent)");

  for (const [typed, offered] of [
    ["gar", ["Garden"]],
    ["health", ["Health & Fitness"]],
    ["tres", ["Très long nom"]],
    ["TRÈS", ["Très long nom"]],
  ]) {
    await focusElement(driver, "[role=dialog] input[aria-label=Projects]");
    await retypeFocused(driver, typed);
    await waitFor(async () => JSON.stringify(await options()) === JSON.stringify(offered), `${JSON.stringify(offered)} offered for "${typed}"`);
  }

  // Enter with nothing to pick: the panel stays open and nothing is saved. The page takes the
  // keys in order, so once a later search shows its match the Enter was handled; a save it had
  // started would have disabled the search, or closed the panel on finishing.
  await retypeFocused(driver, "zzz");
  await elementNamed(driver, "*", "No projects available");
  await driver.pressKeys(Keys.enter);
  await picture(driver, "search-no-match-enter");
  await retypeFocused(driver, "gar");
  await waitFor(async () => JSON.stringify(await options()) === '["Garden"]', "Garden offered after the Enter");
  assert.equal(await dialogOpen(driver), true);
  assert.equal((await invokeOk(driver, "get_task", { id: task.id })).title, "Water plants");
  // Enter on a match picks it, and only Save saves.
  await retypeFocused(driver, "health");
  await waitFor(async () => JSON.stringify(await options()) === '["Health & Fitness"]', "Health & Fitness offered");
  await driver.pressKeys(Keys.enter);
  await elementNamed(driver, '[role=dialog] [role=group][aria-label="Projects selected"] [aria-label]', "Health & Fitness", "the chip");
  assert.equal(await dialogOpen(driver), true);
  const kept = await invokeOk(driver, "get_task", { id: task.id });
  assert.deepEqual(kept.projectIds, []);
  assert.equal(kept.title, "Water plants");
});
