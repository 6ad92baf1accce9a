// The task editor and the layers it opens, by keyboard and pointer in the real app: Escape
// closes one layer at a time (the Projects list, then the panel with the projects as they
// were; the calendar, then the panel) and a closed calendar hands the focus back to its
// button; long project names and the due field stay inside the panel and the easy-mode card;
// the page's scrollbars never show through the modal panel; in French the chip's remove button
// and the kit's hidden buttons speak French and every layer outside the root carries the
// interface language. Pictures in e2e/artifacts/task-editor-layers/.
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import { createRequire } from "node:module";

import { visibleWindow } from "./lib/desktop.mjs";
import { clickNamed, dialogOpen, editorFieldsShown, nextFrame, openApp, openSidebarView, openTasksPage, savePicture, sizeMainWindow, waitForRowTitles } from "./lib/page.mjs";
import { easyModePage, invokeOk, palvoTest, waitFor } from "./lib/palvo.mjs";
import { Keys } from "./lib/webdriver.mjs";

const picture = (driver, name) => savePicture(driver, "task-editor-layers", name);

const require = createRequire(new URL("../frontend/package.json", import.meta.url));
const axeSource = await readFile(require.resolve("axe-core/axe.min.js"), "utf8");

// The focused element as a short description: its aria-label, else its tag, or "body".
const focused = (driver) =>
  driver.executeScript(
    `const e = document.activeElement
     if (!e || e === document.body) return "body"
     return e.getAttribute("aria-label") ?? e.getAttribute("placeholder") ?? e.tagName.toLowerCase()`,
  );

async function waitForFocus(driver, name, description = `the focus on "${name}"`) {
  let last;
  try {
    await waitFor(async () => (last = await focused(driver)) === name, description);
  } catch (error) {
    throw new Error(`${error.message}; focus on "${last}"`);
  }
}

const chipNames = (driver) =>
  driver.executeScript(`return [...document.querySelectorAll("[role=dialog] [data-slot=combobox-chip]")].map((chip) => chip.textContent)`);

const present = (driver, selector) => driver.executeScript("return document.querySelector(arguments[0]) !== null", [selector]);

async function openEditorOf(driver, title) {
  await clickNamed(driver, "[data-slot=task-title]", title);
  await waitFor(() => editorFieldsShown(driver), `the editor of ${title}`);
  await waitFor(() => driver.executeScript("return document.activeElement?.matches(arguments[0]) ?? false", [titleInput]), "the title focused");
}

const titleInput = "[role=dialog] input[id$='-title']";

const storedTask = async (driver, title) => (await invokeOk(driver, "list_tasks", { filters: {} })).find((task) => task.title === title);

palvoTest("a second Escape in Projects closes the panel and leaves the projects as they were", async ({ driver }) => {
  await openApp(driver);
  const errands = await invokeOk(driver, "create_project", { input: { name: "Errands" } });
  const home = await invokeOk(driver, "create_project", { input: { name: "Home" } });
  await invokeOk(driver, "create_task", { input: { title: "Buy milk", projectIds: [errands.id, home.id] } });
  await openTasksPage(driver);
  await waitForRowTitles(driver, ["Buy milk"]);

  await openEditorOf(driver, "Buy milk");
  await driver.pressKeys(Keys.tab);
  await waitForFocus(driver, "Projects");
  await driver.pressKeys(Keys.arrowDown);
  await waitFor(() => present(driver, "[role=listbox]"), "the Projects list");
  await driver.pressKeys(Keys.escape);
  await waitFor(async () => !(await present(driver, "[role=listbox]")), "the list to close");
  assert.equal(await dialogOpen(driver), true, "the first Escape closes the list only");
  assert.deepEqual(await chipNames(driver), ["Errands", "Home"]);
  await driver.pressKeys(Keys.escape);
  await waitFor(async () => !(await dialogOpen(driver)), "the second Escape to close the panel");
  assert.deepEqual((await storedTask(driver, "Buy milk")).projectIds, [errands.id, home.id]);

  // Opened again, both chips are there; Backspace in the empty search takes the last one only.
  await openEditorOf(driver, "Buy milk");
  assert.deepEqual(await chipNames(driver), ["Errands", "Home"]);
  await driver.pressKeys(Keys.tab, Keys.escape);
  await waitFor(async () => !(await dialogOpen(driver)), "Escape in the closed list to close the panel");
  await openEditorOf(driver, "Buy milk");
  await driver.pressKeys(Keys.tab, Keys.backspace);
  await waitFor(async () => JSON.stringify(await chipNames(driver)) === JSON.stringify(["Errands"]), "Backspace to remove the last chip");
  await clickNamed(driver, "[role=dialog] button", "Save changes");
  await waitFor(async () => !(await dialogOpen(driver)), "the editor to close after saving");
  assert.deepEqual((await storedTask(driver, "Buy milk")).projectIds, [errands.id]);
});

const calendarButton = "[role=dialog] [data-slot=date-field-calendar-button]";
const calendarShown = (driver) => present(driver, "[role=dialog] [data-slot=date-field-calendar]");

palvoTest("Escape closes the calendar alone, from its button and from inside it, and gives its button the focus", async ({ driver }) => {
  await openApp(driver);
  await invokeOk(driver, "create_task", { input: { title: "Dentist" } });
  await openTasksPage(driver);
  await waitForRowTitles(driver, ["Dentist"]);
  await openEditorOf(driver, "Dentist");
  await driver.pressKeys(Keys.end, ..." at nine");

  // Tab from the title through Projects and the due field's parts to the calendar button.
  await waitFor(async () => {
    if ((await focused(driver)) === "Due date") return driver.executeScript("return document.activeElement.matches(arguments[0])", [calendarButton]);
    await driver.pressKeys(Keys.tab);
    return false;
  }, "the calendar button reached by Tab");
  await driver.pressKeys(Keys.enter);
  await waitFor(() => calendarShown(driver), "the calendar opened by Enter");
  await driver.pressKeys(Keys.escape);
  await waitFor(async () => !(await calendarShown(driver)), "Escape on the button to close the calendar");
  await nextFrame(driver);
  assert.equal(await dialogOpen(driver), true, "the panel stays open");
  assert.equal(await driver.executeScript("return document.activeElement.matches(arguments[0])", [calendarButton]), true);
  assert.equal(await driver.executeScript("return document.querySelector('[role=dialog] input[placeholder]').value"), "Dentist at nine");

  // Inside the calendar (its first button, a month back), Escape closes it and the focus goes
  // back to the button.
  await driver.pressKeys(Keys.enter);
  await waitFor(() => calendarShown(driver), "the calendar opened again");
  await driver.pressKeys(Keys.tab);
  await waitFor(
    () => driver.executeScript("return document.activeElement.closest('[data-slot=date-field-calendar]') !== null"),
    "the focus inside the calendar",
  );
  await driver.pressKeys(Keys.escape);
  await waitFor(async () => !(await calendarShown(driver)), "Escape inside the calendar to close it");
  await waitFor(() => driver.executeScript("return document.activeElement.matches(arguments[0])", [calendarButton]), "the focus back on the button");
  assert.equal(await dialogOpen(driver), true, "the panel stays open");
  await driver.pressKeys(Keys.escape);
  await waitFor(async () => !(await dialogOpen(driver)), "the next Escape to close the panel");
  assert.equal((await storedTask(driver, "Dentist")).title, "Dentist", "nothing was saved");
});

// Boxes of the editor that must lie inside the panel: each as [name, left, right] against the
// panel's own, and whether the panel or its body scrolls sideways.
const editorBoxes = (driver) =>
  driver.executeScript(
    `const panel = document.querySelector("[role=dialog]")
     const box = (element) => element.getBoundingClientRect()
     const named = (selector, name) => [...panel.querySelectorAll(selector)].map((element, i) => [name + " " + i, box(element)])
     const scrolls = [panel, ...panel.querySelectorAll("*")].filter((element) =>
       element.scrollWidth > element.clientWidth + 1 && ["auto", "scroll"].includes(getComputedStyle(element).overflowX))
     return {
       panel: [box(panel).left, box(panel).right],
       card: document.querySelector("[data-slot=easy-mode-frame]") ? [box(document.querySelector("[data-slot=easy-mode-frame]")).left, box(document.querySelector("[data-slot=easy-mode-frame]")).right] : null,
       boxes: [
         ...named("input, textarea, button:not([data-day]), [role=combobox], [data-slot=date-field], [data-slot=combobox-chips]", "field"),
         ...named("[data-slot=combobox-chip]", "chip"),
         ...named("[data-slot=combobox-chip-remove]", "remove"),
       ].map(([name, b]) => [name, Math.round(b.left), Math.round(b.right), Math.round(b.width)]),
       sideways: scrolls.map((element) => element.dataset.slot ?? element.tagName),
     }`,
  );

function assertInside(found, [left, right], what) {
  const outside = found.boxes.filter(([, l, r, width]) => width > 1 && (l < left - 0.5 || r > right + 0.5));
  assert.deepEqual(outside, [], `boxes outside ${what} [${left}, ${right}]`);
  assert.deepEqual(found.sideways, [], "nothing in the panel scrolls sideways");
}

// One word with no place to break it, as long compound names are.
const longName = "Frühjahrsputzaktionsplanungsausschusssitzungsprotokollvorbereitung";

palvoTest("long project names and the due field stay inside the panel and the easy-mode card", async ({ driver }) => {
  await openApp(driver);
  const errands = await invokeOk(driver, "create_project", { input: { name: longName } });
  const home = await invokeOk(driver, "create_project", { input: { name: "Home" } });
  await invokeOk(driver, "create_task", { input: { title: "Sweep", projectIds: [errands.id, home.id], dueAt: 1798732200 } });
  await openTasksPage(driver);
  await waitForRowTitles(driver, ["Sweep"]);
  for (const [width, locale] of [[1200, "en"], [520, "fr"]]) {
    await invokeOk(driver, "update_settings", { input: { locale } });
    await sizeMainWindow(driver, width, 800);
    await openEditorOf(driver, "Sweep");
    await waitFor(() => driver.executeScript("return document.querySelector('[role=dialog]')?.getAnimations().length === 0"), "the panel to have slid in");
    await nextFrame(driver);
    const found = await editorBoxes(driver);
    assertInside(found, found.panel, `the panel at ${width} px in ${locale}`);
    // The long name is cut inside its chip, its remove button whole beside it.
    const chip = found.boxes.find(([name]) => name === "chip 0");
    const remove = found.boxes.find(([name]) => name === "remove 0");
    assert.ok(remove[1] >= chip[1] && remove[2] <= chip[2] && remove[3] >= 12, JSON.stringify({ chip, remove }));
    await picture(driver, `long-chip-${width}`);
    await driver.pressKeys(Keys.escape);
    await waitFor(async () => !(await dialogOpen(driver)), "the editor to close");
  }

  // The easy-mode editor, in both languages: every field inside the 360 px card.
  await waitFor(() => visibleWindow("Palvo Easy"), "the easy-mode window");
  await driver.switchToWindowWhere((url) => url === easyModePage, "showing the easy-mode page");
  for (const locale of ["en", "fr"]) {
    await invokeOk(driver, "update_settings", { input: { locale } });
    const details = locale === "en" ? "Details" : "Détails";
    await clickNamed(driver, "button", details);
    await waitFor(() => driver.executeScript("return document.querySelector('[role=dialog] [data-slot=date-field]') !== null"), "the easy-mode editor");
    await waitFor(() => driver.executeScript("return document.querySelector('[role=dialog]')?.getAnimations().length === 0"), "the panel to have slid in");
    await nextFrame(driver);
    const found = await editorBoxes(driver);
    assert.ok(found.card[1] - found.card[0] <= 360, JSON.stringify(found.card));
    assertInside(found, found.card, `the easy-mode card in ${locale}`);
    assertInside(found, found.panel, `the easy-mode panel in ${locale}`);
    await picture(driver, `easy-mode-editor-${locale}`);
    await clickNamed(driver, "[role=dialog] button", locale === "en" ? "Cancel" : "Annuler");
    await waitFor(async () => !(await dialogOpen(driver)), "the easy-mode editor to close");
  }
});

// What a screen reader meets outside the page's root: the language of each layer (its portal
// node, in the body or in the layer it opened from) and the lang the body's own layers carry, the names of the hidden Dismiss buttons, and every element both hidden
// from assistive technology and a Tab stop (or holding one).
const layers = (driver) =>
  driver.executeScript(
    `const tabbable = "a[href], button:not(:disabled), input:not(:disabled), textarea, select, [tabindex]"
     const hiddenTabStops = [...document.querySelectorAll("[aria-hidden=true]")].filter((element) =>
       [element, ...element.querySelectorAll(tabbable)].some((e) => e.matches(tabbable) && e.tabIndex >= 0 && !e.inert && !e.closest("[inert]")))
     return {
       portals: [...document.querySelectorAll("[data-base-ui-portal]")].map((node) => node.closest("[lang]")?.lang ?? null),
       ownLang: [...document.querySelectorAll("body > [data-base-ui-portal]")].map((node) => node.lang),
       dismiss: [...document.querySelectorAll("[data-kit-dismiss], [aria-label=Dismiss]")].map((e) => e.getAttribute("aria-label")),
       hiddenTabStops: hiddenTabStops.map((element) => element.outerHTML.slice(0, 120)),
     }`,
  );

async function axeRule(driver, rule) {
  if (!(await driver.executeScript("return typeof window.axe === 'object'"))) await driver.executeScript(axeSource);
  return driver.executeAsyncScript(
    `const [rule, done] = arguments
     window.axe.run(document, { runOnly: { type: "rule", values: [rule] } }).then(
       (result) => done(result.violations.flatMap((violation) => violation.nodes.map((node) => node.target.join(" ")))),
       (error) => done(["axe failed: " + error]))`,
    [rule],
  );
}

palvoTest("in French the chip's remove button, the hidden buttons and every layer speak French", async ({ driver }) => {
  await openApp(driver);
  const errands = await invokeOk(driver, "create_project", { input: { name: "Errands" } });
  await invokeOk(driver, "create_task", { input: { title: "Post office", projectIds: [errands.id] } });
  await openTasksPage(driver);
  await waitForRowTitles(driver, ["Post office"]);
  await openEditorOf(driver, "Post office");
  assert.equal(await driver.executeScript("return document.querySelector('[data-slot=combobox-chip-remove]').getAttribute('aria-label')"), "Remove Errands");
  await driver.pressKeys(Keys.escape);
  await waitFor(async () => !(await dialogOpen(driver)), "the editor to close");

  await invokeOk(driver, "update_settings", { input: { locale: "fr" } });
  await waitFor(() => driver.executeScript("return document.querySelector('h1')?.textContent === 'Tâches'"), "Tasks in French");
  assert.equal(await driver.executeScript("return document.documentElement.lang"), "en", "the html element stays as it is");
  await openEditorOf(driver, "Post office");
  assert.equal(await driver.executeScript("return document.querySelector('[data-slot=combobox-chip-remove]').getAttribute('aria-label')"), "Retirer Errands");
  // The Projects list open: the editor and the list, each in French, their Dismiss buttons too.
  await driver.pressKeys(Keys.tab, Keys.arrowDown);
  await waitFor(() => present(driver, "[role=listbox]"), "the Projects list");
  let found = await layers(driver);
  assert.deepEqual(found.portals, ["fr", "fr"]);
  assert.deepEqual(found.ownLang, ["fr"]);
  assert.ok(found.dismiss.length > 0 && found.dismiss.every((name) => name === "Fermer"), JSON.stringify(found.dismiss));
  await picture(driver, "projects-list-fr");
  await driver.pressKeys(Keys.escape);
  await waitFor(async () => !(await present(driver, "[role=listbox]")), "the list to close");
  // The priority list.
  await clickNamed(driver, "[role=dialog] [role=combobox]", "Priorité");
  await waitFor(() => present(driver, "[role=listbox]"), "the priority list");
  assert.deepEqual((await layers(driver)).portals, ["fr", "fr"]);
  await driver.pressKeys(Keys.escape);
  await waitFor(
    () => driver.executeScript("return document.querySelector('[role=dialog] [role=combobox][aria-label=Priorité]').getAttribute('aria-expanded') === 'false'"),
    "the priority list to close",
  );
  await driver.pressKeys(Keys.escape);
  await waitFor(async () => !(await dialogOpen(driver)), "the editor to close");

  // A tooltip, under the real pointer's hover of the quick-add Details button in My Day.
  await openSidebarView(driver, "Ma journée");
  const details = await driver.findElement('button[aria-label="Détails"]');
  await driver.moveMouseTo({ elementId: details });
  await waitFor(() => present(driver, "[role=tooltip], [data-slot=tooltip-content]"), "the Details tooltip");
  assert.deepEqual((await layers(driver)).portals, ["fr"]);
  await driver.moveMouseTo({ x: 5, y: 700 });
  await waitFor(async () => !(await present(driver, "[role=tooltip], [data-slot=tooltip-content]")), "the tooltip to go");

  // The Project filter menu: in French, and no element both hidden and a Tab stop.
  await openSidebarView(driver, "Tâches");
  await clickNamed(driver, "[data-slot=task-filter-bar] button", "Projet");
  await waitFor(() => present(driver, "[role=menu]"), "the Project filter menu");
  await nextFrame(driver);
  found = await layers(driver);
  assert.deepEqual(found.portals, ["fr"]);
  assert.deepEqual(found.hiddenTabStops, []);
  assert.deepEqual(await axeRule(driver, "aria-hidden-focus"), []);
  await picture(driver, "project-filter-menu-fr");
  // Tab still leaves the menu for the next control, as the guards are there for.
  await driver.pressKeys(Keys.tab);
  await waitFor(async () => !(await present(driver, "[role=menu]")), "Tab to close the menu");
  assert.notEqual(await focused(driver), "body");
});

palvoTest("the task table's scrollbar never shows through the open editor", async ({ driver }) => {
  await openApp(driver);
  const titles = Array.from({ length: 60 }, (_, i) => `Chore ${String(i + 1).padStart(2, "0")}`);
  for (const title of titles) await invokeOk(driver, "create_task", { input: { title } });
  await openTasksPage(driver);
  await waitFor(() => driver.executeScript("return document.querySelectorAll('tr[data-task-id]').length > 10"), "the rows");
  await openEditorOf(driver, "Chore 01");
  await waitFor(() => driver.executeScript("return document.querySelector('[role=dialog]:not([data-starting-style])') !== null"), "the panel in place");
  // WebKit draws an overlay scrollbar above every layer: while the modal panel is up, the
  // page's scrolling areas show none, even as they scroll under it (as a scroll under way when
  // it opened does); they show theirs again once it has closed.
  const scrollbars = () =>
    driver.executeScript(
      `return ["main-content", "task-table-viewport", "sidebar-content"].map((slot) =>
         getComputedStyle(document.querySelector("#root [data-slot=" + slot + "]")).scrollbarWidth)`,
    );
  await driver.executeScript("document.querySelector('[data-slot=task-table-viewport]').scrollTop += 300");
  await nextFrame(driver);
  assert.deepEqual(await scrollbars(), ["none", "none", "none"]);
  await picture(driver, "scrolled-under-panel");
  await driver.pressKeys(Keys.escape);
  await waitFor(async () => !(await dialogOpen(driver)), "the editor to close");
  assert.deepEqual(await scrollbars(), ["auto", "auto", "auto"]);
});
