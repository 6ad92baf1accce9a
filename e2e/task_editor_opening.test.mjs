// Opening the task editor on a loaded machine, with WebDriver's pointer and keyboard actions:
// keys typed right after "Add task" land in the title even when Projects is clicked after
// them, and a click on "Add task" while the last task is still being saved opens the next
// panel once, its title taking what is typed. The test makes its own load: busy loops beside
// palvo, ended afterwards; another program holding the database's write lock keeps a save
// running for as long as the test needs.
import assert from "node:assert/strict";
import { availableParallelism } from "node:os";
import { setTimeout as sleep } from "node:timers/promises";

import { holdWriteLock } from "./lib/database.mjs";
import { clickNamed, dialogOpen, openApp, openTasksPage, savePicture, waitForRowTitles } from "./lib/page.mjs";
import { invokeOk, palvoTest, waitFor } from "./lib/palvo.mjs";
import { busyLoops } from "./lib/processes.mjs";
import { Keys } from "./lib/webdriver.mjs";

const picture = (driver, name) => savePicture(driver, "task-editor-opening", name);

// Busy loops, at least two and about one for every two logical processors.
const cpuLoad = () => busyLoops(Math.max(2, Math.ceil(availableParallelism() / 2)));

// The viewport point at the middle of the element under the selector whose accessible name is
// this.
async function viewportPoint(driver, selector, name) {
  const box = await driver.executeScript(
    `const [selector, name] = arguments
     const element = [...document.querySelectorAll(selector)].find((e) => (e.getAttribute("aria-label") ?? e.textContent).trim() === name)
     const box = element.getBoundingClientRect()
     return { x: box.left + box.width / 2, y: box.top + box.height / 2 }`,
    [selector, name],
  );
  return { x: Math.round(box.x), y: Math.round(box.y) };
}


const titleInput = "[role=dialog] input[placeholder='Write a task name']";
const fieldValues = (driver) =>
  driver.executeScript(
    `return {
       title: document.querySelector(arguments[0])?.value ?? null,
       search: document.querySelector("[role=dialog] input[aria-label=Projects]")?.value ?? null,
     }`,
    [titleInput],
  );

// The next panel holds this title and shows its fields (they come a render after the title).
const nextPanelHolds = (fields, title) => fields.title === title && fields.search !== null;

const storedTitles = async (driver) => (await invokeOk(driver, "list_tasks", { filters: {} })).map((task) => task.title).sort();

async function seed(driver) {
  await openApp(driver);
  for (const name of ["Errands", "Home", "Work"]) await invokeOk(driver, "create_project", { input: { name } });
  const titles = Array.from({ length: 8 }, (_, i) => `Chore ${String(i + 1).padStart(2, "0")}`);
  for (const title of titles) await invokeOk(driver, "create_task", { input: { title } });
  await openTasksPage(driver);
  await waitForRowTitles(driver, titles);
  return titles;
}

palvoTest("keys typed right after Add task land in the title, with Projects clicked after them, under load", { timeout: 300_000 }, async ({ driver }) => {
  const chores = await seed(driver);
  const addTask = await viewportPoint(driver, "button", "Add task");
  // Where the Projects field shows once the panel is there: its fields shown and its slide-in
  // over (a point taken while it moves lies off the field, or off the window).
  await clickNamed(driver, "button", "Add task");
  await waitFor(
    () =>
      driver.executeScript(
        `const panel = document.querySelector("[role=dialog]")
         return panel !== null && !panel.hasAttribute("data-starting-style") && panel.getAnimations().length === 0 &&
           panel.querySelector("textarea") !== null`,
      ),
    "the panel in place with its fields",
  );
  const projects = await viewportPoint(driver, "[role=dialog] input", "Projects");
  await clickNamed(driver, "[role=dialog] button", "Cancel");
  await waitFor(async () => !(await dialogOpen(driver)), "the panel to close");

  const load = cpuLoad();
  const titles = ["Back up laptop", "Water the garden", "Call the plumber"];
  try {
    for (const title of titles) {
      await driver.clickAt(addTask);
      await sleep(250);
      await driver.pressKeys(...title);
      await driver.clickAt(projects);
      let last;
      await waitFor(async () => {
        last = await fieldValues(driver);
        return last.title === title || (last.search !== null && last.search !== "");
      }, `the keys of "${title}" to arrive`).catch(() => {});
      await sleep(500);
      last = await fieldValues(driver);
      assert.deepEqual(last, { title, search: "" }, `typed "${title}"`);
      await clickNamed(driver, "[role=dialog] button[type=submit]", "Add task");
      await waitFor(async () => !(await dialogOpen(driver)), `the panel of "${title}" to close after saving`, 60_000);
    }
  } finally {
    load.stop();
  }
  assert.deepEqual(await storedTitles(driver), [...chores, ...titles].sort());
});

palvoTest("Add task clicked while the last task is still saving opens the next panel once, under load", { timeout: 300_000 }, async ({ driver }) => {
  const chores = await seed(driver);
  const addTask = await viewportPoint(driver, "button", "Add task");
  const load = cpuLoad();
  const titles = ["Pay the rent", "Book the dentist", "Renew the passport"];
  try {
    await driver.clickAt(addTask);
    await waitFor(() => driver.executeScript("return document.activeElement?.matches(arguments[0])", [titleInput]), "the first title focused", 60_000);
    await driver.pressKeys(..."Sort the mail");
    for (const title of titles) {
      // Enter saves; the click on Add task comes while the panel is saving.
      await driver.pressKeys(Keys.enter);
      await sleep(150);
      await driver.clickAt(addTask);
      // Typed a moment after the click, whether the next panel is there yet or not.
      await sleep(300);
      await driver.pressKeys(...title);
      await waitFor(async () => nextPanelHolds(await fieldValues(driver), title), `"${title}" typed into the title`, 60_000).catch(async (error) => {
        await picture(driver, "title-cut");
        throw new Error(`${error.message}; fields ${JSON.stringify(await fieldValues(driver))}`);
      });
      // Once open, the panel stays as it is: no second panel opens over what was typed.
      await sleep(1000);
      assert.deepEqual(await fieldValues(driver), { title, search: "" }, `"${title}" kept`);
    }
    await driver.pressKeys(Keys.enter);
    await waitFor(async () => !(await dialogOpen(driver)), "the last panel to close after saving", 60_000);
  } finally {
    load.stop();
  }
  assert.deepEqual(await storedTitles(driver), [...chores, "Sort the mail", ...titles].sort());
});

// The saving panel stays until its save is stored; a click on Add task meanwhile is kept, and
// so is every key typed after it: from the Add task panel itself (the next task starts in
// place) and from a row's panel (the Add task panel opens once the row's panel has closed),
// with a click, and with a press whose release comes only once the next panel is there.
palvoTest("Add task clicked while a save waits for the database opens its panel once the save is stored, with the keys typed meanwhile", { timeout: 300_000 }, async ({ driver, sandbox }) => {
  const chores = await seed(driver);
  const addTask = await viewportPoint(driver, "button", "Add task");
  const submit = "[role=dialog] button[type=submit]";
  const mouse = (actions) => driver.performActions([{ type: "pointer", id: "mouse", parameters: { pointerType: "mouse" }, actions }]);
  const openAddTask = () => driver.clickAt(addTask);
  const openRow = (title) => () => clickNamed(driver, "[data-slot=task-title]", title);
  const rounds = [
    { open: openAddTask, typed: "Sort the mail", saved: "Sort the mail", next: "Pay the rent", held: false },
    { open: openRow(chores[0]), typed: " now", saved: `${chores[0]} now`, next: "Book the dentist", held: false },
    { open: openAddTask, typed: "Water the garden", saved: "Water the garden", next: "call the plumber", held: true },
    { open: openRow(chores[1]), typed: " later", saved: `${chores[1]} later`, next: "renew the passport", held: true },
  ];
  // (Keys typed while the driver holds the button come without Shift: the held rounds type
  // lower case.)
  for (const { open, typed, saved, next, held } of rounds) {
    const round = `"${next}" after "${saved}"${held ? ", the press held" : ""}`;
    await open();
    await waitFor(() => driver.executeScript("return document.activeElement?.matches(arguments[0])", [titleInput]), "the title focused");
    await driver.executeScript("const input = document.activeElement; input.setSelectionRange(input.value.length, input.value.length)");
    await driver.pressKeys(...typed);
    const lock = holdWriteLock(sandbox);
    try {
      await lock.held;
      await driver.pressKeys(Keys.enter);
      await waitFor(() => driver.executeScript("return document.querySelector(arguments[0])?.disabled === true", [submit]), "the panel saving");
      await mouse([{ type: "pointerMove", x: addTask.x, y: addTask.y, origin: "viewport" }, { type: "pointerDown", button: 0 }, ...(held ? [] : [{ type: "pointerUp", button: 0 }])]);
      await driver.pressKeys(...next);
      // Still saving: the keys wait for the next panel and go nowhere else.
      assert.deepEqual(await fieldValues(driver), { title: saved, search: "" }, `${round}: the saving panel as it was`);
    } finally {
      await lock.release();
    }
    await waitFor(async () => nextPanelHolds(await fieldValues(driver), next), `${round}: the next title`, 60_000).catch(async (error) => {
      await picture(driver, "held-title-cut");
      throw new Error(`${error.message}; fields ${JSON.stringify(await fieldValues(driver))}`);
    });
    if (held) await mouse([{ type: "pointerUp", button: 0 }]);
    const shown = () =>
      driver.executeScript(
        `return { dialogs: document.querySelectorAll("[role=dialog]:not([data-closed])").length,
                  submit: document.querySelector(arguments[0])?.textContent,
                  focused: document.activeElement?.matches(arguments[1]) }`,
        [submit, titleInput],
      );
    assert.deepEqual(await shown(), { dialogs: 1, submit: "Add task", focused: true }, `${round}: the next panel`);
    assert.deepEqual(await fieldValues(driver), { title: next, search: "" }, `${round}: the next title kept`);
    await driver.pressKeys(Keys.enter);
    await waitFor(async () => !(await dialogOpen(driver)), `${round}: the next panel to close after saving`, 60_000);
  }
  const renamed = [`${chores[0]} now`, `${chores[1]} later`];
  const added = ["Sort the mail", "Pay the rent", "Book the dentist", "Water the garden", "call the plumber", "renew the passport"];
  assert.deepEqual(await storedTitles(driver), [...chores.slice(2), ...renamed, ...added].sort());
});

// Add task opens its panel through the editor's store: Escape gives the focus back to it, and a
// press on it while the closed panel still slides out opens that panel again, once, with the
// focus staying in its title after the slide would have ended.
palvoTest("Add task takes the focus back on Escape and opens one panel when pressed while the last slides out", async ({ driver }) => {
  await seed(driver);
  const addTask = await viewportPoint(driver, "button", "Add task");
  const titleFocused = () => driver.executeScript("return document.activeElement?.matches(arguments[0]) === true", [titleInput]);
  const addTaskFocused = () =>
    driver.executeScript("const e = document.activeElement; return e?.tagName === 'BUTTON' && e.textContent.trim() === 'Add task'");
  await driver.clickAt(addTask);
  await waitFor(titleFocused, "the title focused");
  await driver.pressKeys(Keys.escape);
  await waitFor(async () => !(await dialogOpen(driver)), "the panel to close");
  await waitFor(addTaskFocused, "the focus back on Add task");

  await driver.clickAt(addTask);
  await waitFor(titleFocused, "the title focused again");
  await driver.pressKeys(..."Pay");
  // Escape and the press on Add task in one tick of one action sequence (the driver takes a
  // good part of the slide-out between two ticks); whether the panel was still sliding out when
  // the press came is read back from the page.
  await driver.executeScript(
    `window.__slidingAtPress = null
     window.addEventListener("pointerdown", () => (window.__slidingAtPress = document.querySelector("[role=dialog][data-closed]") !== null), { capture: true, once: true })`,
  );
  const mouse = { type: "pointer", id: "mouse", parameters: { pointerType: "mouse" } };
  await driver.performActions([{ ...mouse, actions: [{ type: "pointerMove", x: addTask.x, y: addTask.y, origin: "viewport" }] }]);
  await driver.performActions([
    { type: "key", id: "keyboard", actions: [{ type: "keyDown", value: Keys.escape }, { type: "keyUp", value: Keys.escape }] },
    { ...mouse, actions: [{ type: "pointerDown", button: 0 }, { type: "pointerUp", button: 0 }] },
  ]);
  const sliding = await driver.executeScript("return window.__slidingAtPress");
  await driver.pressKeys(..."Rent");
  await waitFor(async () => (await fieldValues(driver)).title === "Rent", "the next title");
  // Past the slide-out and any focus return it could bring.
  await sleep(1000);
  const shown = await driver.executeScript(
    `return { dialogs: document.querySelectorAll("[role=dialog]").length, focused: document.activeElement?.matches(arguments[0]) === true }`,
    [titleInput],
  );
  assert.deepEqual({ sliding, ...shown, ...(await fieldValues(driver)) }, { sliding: true, dialogs: 1, focused: true, title: "Rent", search: "" });
});
