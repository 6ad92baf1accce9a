// How the task pages fit their window, measured by the element boxes of the real app: long
// titles cut in My Day and the easy-mode list with every due label in view; the Status toggles
// each as wide as its label; My Day's counter cards in line; the filter bar on the right of a
// wrapped toolbar; a Project filter dropping a project once it is deleted; and no transition
// with reduced motion. Pictures in e2e/artifacts/task-layout/.
import assert from "node:assert/strict";

import {
  clickNamed,
  dialogOpen,
  editorFieldsShown,
  elementNamed,
  localSeconds,
  nextFrame,
  openApp,
  openSidebarView,
  openTasksPage,
  savePicture,
  sizeMainWindow,
  waitForRowTitles,
} from "./lib/page.mjs";
import { easyModePage, invokeOk, palvoTest, startPalvo, turnOffAnimations, waitFor } from "./lib/palvo.mjs";
import { Keys } from "./lib/webdriver.mjs";

const picture = (driver, name) => savePicture(driver, "task-layout", name);

// The table's viewport and, per rendered row, the boxes of its title text and due label.
const tableBoxes = (driver) =>
  driver.executeScript(
    `const viewport = document.querySelector("[data-slot=task-table-viewport]")
     const box = (element) => { const r = element.getBoundingClientRect(); return { left: r.left, right: r.right } }
     return {
       viewport: { ...box(viewport), scrollWidth: viewport.scrollWidth, clientWidth: viewport.clientWidth },
       rows: [...viewport.querySelectorAll("tr[data-task-id]")].map((row) => {
         const title = row.querySelector("[data-slot=task-title]")
         const due = row.querySelector("td:last-child time, td:last-child span")
         return { title: { ...box(title), cut: title.scrollWidth > title.clientWidth }, due: { ...box(due), text: due.textContent } }
       }),
     }`,
  );

// Every due label lies inside the viewport, right of its title, and nothing scrolls sideways.
function assertDueLabelsInView({ viewport, rows }, where) {
  assert.ok(rows.length >= 3, `${where}: rows shown`);
  assert.ok(viewport.scrollWidth <= viewport.clientWidth, `${where}: no sideways scroll (${viewport.scrollWidth} > ${viewport.clientWidth})`);
  for (const { title, due } of rows) {
    assert.ok(due.left >= viewport.left && due.right <= viewport.right + 0.5, `${where}: due label "${due.text}" in view`);
    assert.ok(title.right <= due.left, `${where}: title left of "${due.text}"`);
  }
  assert.ok(rows.some(({ title }) => title.cut), `${where}: a long title is cut`);
}

const longTitle = "Call the insurance company about the water damage in the kitchen and ask for the assessor";
const longWord = "Supercalifragilistic".repeat(25);

palvoTest("long titles are cut and every due label stays in view in My Day and the easy-mode list", async ({ driver }) => {
  await openApp(driver);
  await invokeOk(driver, "create_task", { input: { title: longTitle, dueAt: localSeconds(0, 7) } });
  await invokeOk(driver, "create_task", { input: { title: longWord, dueAt: localSeconds(0, 23, 59) } });
  await invokeOk(driver, "create_task", { input: { title: "Short", dueAt: localSeconds(0, 22) } });
  await openSidebarView(driver, "Tasks");
  await openSidebarView(driver, "My Day");
  await waitFor(async () => (await tableBoxes(driver).catch(() => ({ rows: [] }))).rows.length === 3, "three rows in My Day");
  for (const [width, height] of [
    [1280, 860],
    [800, 600],
  ]) {
    await sizeMainWindow(driver, width, height);
    await nextFrame(driver);
    assertDueLabelsInView(await tableBoxes(driver), `My Day at ${width}x${height}`);
    await picture(driver, `my-day-${width}x${height}`);
  }

  await driver.switchToWindowWhere((url) => url === easyModePage, "showing the easy-mode page");
  await waitFor(async () => (await tableBoxes(driver).catch(() => ({ rows: [] }))).rows.length === 3, "three rows in the easy-mode list");
  assertDueLabelsInView(await tableBoxes(driver), "the easy-mode list");
  await picture(driver, "easy-mode");
});

// Each Status toggle's box holds its label with the padding, and no two overlap.
const statusToggles = (driver) =>
  driver.executeScript(
    `return [...document.querySelectorAll("[data-slot=toggle-group-item]")].map((toggle) => {
       const box = toggle.getBoundingClientRect()
       const range = document.createRange()
       range.selectNodeContents(toggle)
       const text = range.getBoundingClientRect()
       const padding = parseFloat(getComputedStyle(toggle).paddingLeft)
       return { label: toggle.textContent, left: box.left, right: box.right, textLeft: text.left, textRight: text.right, padding }
     })`,
  );

function assertTogglesHoldLabels(toggles, where) {
  assert.deepEqual(toggles.map(({ label }) => label), ["All", "Active", "Completed"], where);
  toggles.forEach((toggle, index) => {
    assert.ok(toggle.textLeft >= toggle.left + toggle.padding - 0.5, `${where}: "${toggle.label}" starts inside its padding`);
    assert.ok(toggle.textRight <= toggle.right - toggle.padding + 0.5, `${where}: "${toggle.label}" ends inside its padding`);
    if (index > 0) assert.ok(toggles[index - 1].right <= toggle.left + 0.5, `${where}: "${toggle.label}" clear of its neighbour`);
  });
}

// The boxes of My Day's counter cards: each label row's bottom, the label's line count, and
// each number's top.
const counterCards = (driver) =>
  driver.executeScript(
    `return [...document.querySelectorAll("[data-slot=my-day-counter]")].map((card) => {
       const [labelRow, number] = card.children
       // A text label's lines; the range select's card has none.
       const label = labelRow.querySelector(":scope > span")
       return {
         labelBottom: labelRow.getBoundingClientRect().bottom,
         labelLines: label && Math.round(label.getBoundingClientRect().height / parseFloat(getComputedStyle(label).lineHeight)),
         numberTop: number.getBoundingClientRect().top,
       }
     })`,
  );

palvoTest("the toggles hold their labels, the counters line up and the filter bar stays right", async ({ driver }) => {
  await openApp(driver);
  const car = await invokeOk(driver, "create_project", { input: { name: "Car" } });
  await invokeOk(driver, "create_task", { input: { title: "Oil change", projectIds: [car.id] } });

  for (const [width, height] of [
    [800, 600],
    [1280, 860],
  ]) {
    await sizeMainWindow(driver, width, height);
    await openSidebarView(driver, "My Day");
    await waitFor(async () => (await counterCards(driver)).length === 3, "the counter cards");
    const cards = await counterCards(driver);
    assert.deepEqual(cards.map(({ labelLines }) => labelLines), [1, 1, null], `one line of label at ${width}x${height}`);
    for (const card of cards) {
      assert.ok(Math.abs(card.labelBottom - cards[0].labelBottom) < 0.5, `label rows in line at ${width}x${height}`);
      assert.ok(Math.abs(card.numberTop - cards[0].numberTop) < 0.5, `numbers in line at ${width}x${height}`);
    }
    await picture(driver, `my-day-counters-${width}x${height}`);

    await openTasksPage(driver);
    await waitForRowTitles(driver, ["Oil change"]);
    assertTogglesHoldLabels(await statusToggles(driver), `the Tasks page at ${width}x${height}`);
    // Wrapped or not, the filter bar ends at the toolbar's right edge.
    const [toolbarRight, barRight] = await driver.executeScript(
      `const bar = document.querySelector("[data-slot=task-filter-bar]")
       return [bar.parentElement.getBoundingClientRect().right, bar.getBoundingClientRect().right]`,
    );
    assert.ok(Math.abs(toolbarRight - barRight) < 0.5, `the filter bar on the right at ${width}x${height}`);
    await picture(driver, `tasks-toolbar-${width}x${height}`);

    await clickNamed(driver, "[data-project-row] button", "Car");
    await waitForRowTitles(driver, ["Oil change"]);
    assertTogglesHoldLabels(await statusToggles(driver), `Car's page at ${width}x${height}`);
  }
});

palvoTest("a Project filter lets go of a project once it is deleted, and a project page keeps its own", async ({ driver }) => {
  await openApp(driver);
  const car = await invokeOk(driver, "create_project", { input: { name: "Car" } });
  const home = await invokeOk(driver, "create_project", { input: { name: "Home" } });
  await invokeOk(driver, "create_task", { input: { title: "Oil change", projectIds: [car.id] } });
  await invokeOk(driver, "create_task", { input: { title: "Paint fence", projectIds: [home.id] } });
  await openTasksPage(driver);
  await waitForRowTitles(driver, ["Oil change", "Paint fence"]);
  // With the desktop's animations on, the page's controls do move.
  assert.notDeepEqual(await moving(driver), []);

  await clickNamed(driver, "[data-slot=task-filter-bar] button", "Project");
  await clickNamed(driver, "[role=menuitemcheckbox]", "Car");
  await elementNamed(driver, "[data-slot=task-filter-bar] button", "Project 1");
  await waitForRowTitles(driver, ["Oil change"]);
  await driver.pressKeys(Keys.escape);
  await waitFor(() => driver.executeScript("return document.querySelector('[role=menu]') === null"), "the menu to close");

  await deleteFromSidebar(driver, car.id, "Car");
  await elementNamed(driver, "[data-slot=task-filter-bar] button", "Project", "the Project button without a count");
  await waitForRowTitles(driver, ["Oil change", "Paint fence"]);
  await picture(driver, "project-filter-after-delete");
  await clickNamed(driver, "[data-slot=task-filter-bar] button", "Project");
  await elementNamed(driver, "[role=menuitemcheckbox]", "Home");
  assert.deepEqual(
    await driver.executeScript(
      "return [...document.querySelectorAll('[role=menuitemcheckbox]')].map((item) => [item.textContent, item.getAttribute('aria-checked')])",
    ),
    [["Home", "false"]],
  );
  await driver.pressKeys(Keys.escape);
  await waitFor(() => driver.executeScript("return document.querySelector('[role=menu]') === null"), "the menu to close");

  // A project page's own filter stays on its project while another project goes.
  await clickNamed(driver, "[data-project-row] button", "Home");
  await waitForRowTitles(driver, ["Paint fence"]);
  const spare = await invokeOk(driver, "create_project", { input: { name: "Spare" } });
  await deleteFromSidebar(driver, spare.id, "Spare");
  await waitForRowTitles(driver, ["Paint fence"]);
});

// Deletes a project as a user does: clicks its row's action button, then Delete in its menu.
async function deleteFromSidebar(driver, id, name) {
  await clickNamed(driver, "[data-project-row] button", `Project actions for ${name}`);
  await waitFor(() => driver.executeScript("return document.querySelector('[role=menu]:not([data-starting-style])') !== null"), `the menu of ${name}`);
  // Clicked while it still scales in, an item may be missed.
  await nextFrame(driver);
  await clickNamed(driver, "[role=menu] [role=menuitem]", "Delete");
  await waitFor(
    () => driver.executeScript("return document.querySelector('[data-project-row=\"' + arguments[0] + '\"]') === null", [id]),
    `${name} gone from the sidebar`,
  );
}

// The elements of the page that have a transition or an animation of some length.
const moving = (driver) =>
  driver.executeScript(
    `return [...document.querySelectorAll("*")].filter((element) => {
       const style = getComputedStyle(element)
       const seconds = (list) => list.split(",").some((value) => parseFloat(value) > 0)
       return seconds(style.transitionDuration) || (style.animationName !== "none" && seconds(style.animationDuration))
     }).map((element) => element.dataset.slot ?? element.tagName)`,
  );

palvoTest("with the desktop's animations off nothing of the page slides or fades", { launch: false }, async ({ sandbox, setDriver }) => {
  await turnOffAnimations(sandbox);
  const driver = await startPalvo(sandbox);
  setDriver(driver);
  await openApp(driver);
  await invokeOk(driver, "create_task", { input: { title: "Stretch" } });
  await openTasksPage(driver);
  await waitForRowTitles(driver, ["Stretch"]);
  assert.equal(await driver.executeScript("return document.documentElement.hasAttribute('data-reduced-motion')"), true);

  // Nothing of the open editor, its overlay or a menu moves.
  await clickNamed(driver, "[data-slot=task-title]", "Stretch");
  await waitFor(() => editorFieldsShown(driver), "the editor");
  assert.deepEqual(await moving(driver), []);
  await driver.pressKeys(Keys.escape);
  await waitFor(async () => !(await dialogOpen(driver)), "the editor to close");
  await clickNamed(driver, "[data-slot=task-filter-bar] button", "Priority");
  await elementNamed(driver, "[role=menuitemcheckbox]", "Urgent");
  assert.deepEqual(await moving(driver), []);
  await driver.pressKeys(Keys.escape);
});
