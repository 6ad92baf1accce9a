// The project sidebar and the project pages in the real app: Add project with its name typed
// over, rename and recolour in place, the row's menu, moving and deleting, a project's task
// count and page, a name holding markup, the icon rail, a settings.yaml that cannot be parsed,
// and the same sidebar in French and in the narrow window's sheet. Pictures go to
// e2e/artifacts/project-pages/.
//
// WebKitWebDriver reports a right-button release as a left click, which would also open the
// project, so the row's menu is opened by dispatching the contextmenu event. WebKitGTK's
// colour input opens GTK's colour chooser, so the picked colour is set by script.
import assert from "node:assert/strict";
import { mkdir, writeFile } from "node:fs/promises";
import { join } from "node:path";

import { runSql } from "./lib/database.mjs";
import { clickNamed, elementNamed, nextFrame, openApp, picturesFolder, sizeMainWindow, waitForRowTitles } from "./lib/page.mjs";
import { invokeOk, palvoTest, waitFor } from "./lib/palvo.mjs";
import { Keys } from "./lib/webdriver.mjs";

const sidebarRows = (driver) =>
  driver.executeScript(
    `return [...document.querySelectorAll("[data-project-row]")].map((row) =>
       row.querySelector("[data-sidebar=menu-button]")?.textContent ?? null)`,
  );

async function waitForSidebarRows(driver, names) {
  const expected = JSON.stringify(names);
  let last;
  try {
    await waitFor(async () => JSON.stringify((last = await sidebarRows(driver))) === expected, `sidebar rows ${expected}`);
  } catch (error) {
    throw new Error(`${error.message}; last seen ${JSON.stringify(last)}`);
  }
}

const header = (driver) =>
  driver.executeScript("const h1 = document.querySelector('h1'); return [h1.textContent, h1.nextElementSibling.textContent]");

async function waitForHeader(driver, title, subtitle) {
  await waitFor(async () => {
    const [shownTitle, shownSubtitle] = await header(driver);
    return shownTitle === title && (subtitle === undefined || shownSubtitle === subtitle);
  }, `the header "${title}"`);
}

const storedNames = async (driver) =>
  (await invokeOk(driver, "list_projects", { input: { deleted: false } })).map((project) => project.name);

const menuOpen = (driver) => driver.executeScript("return document.querySelector('[role=menu]') !== null");

// Opens a row's context menu at its button and gives its items as [text, disabled].
async function openRowMenu(driver, name) {
  await driver.executeScript(
    `const [name] = arguments;
     const button = [...document.querySelectorAll("[data-project-row] [data-sidebar=menu-button]")]
       .find((each) => each.textContent === name);
     const box = button.getBoundingClientRect();
     window.__e2eMenuEventKept = button.dispatchEvent(new MouseEvent("contextmenu", {
       bubbles: true, cancelable: true, button: 2, clientX: box.left + 24, clientY: box.top + box.height / 2 }));`,
    [name],
  );
  // Clicked while it still scales in, an item may be missed: wait for the menu to settle.
  await waitFor(
    () => driver.executeScript("const menu = document.querySelector('[role=menu]'); return menu !== null && !menu.hasAttribute('data-starting-style')"),
    `the menu of ${name}`,
  );
  await nextFrame(driver);
  assert.equal(await driver.executeScript("return window.__e2eMenuEventKept"), false, "the row's menu cancels the event");
  return driver.executeScript(
    `return [...document.querySelectorAll("[role=menu] [role=menuitem]")].map((item) =>
       [item.textContent, item.hasAttribute("data-disabled")])`,
  );
}

async function chooseFromRowMenu(driver, name, item) {
  await openRowMenu(driver, name);
  await clickNamed(driver, "[role=menu] [role=menuitem]", item);
  await waitFor(async () => !(await menuOpen(driver)), "the menu to close");
}

// Types into the focused field, one key at a time.
async function type(driver, text) {
  await driver.pressKeys(...text);
}

// Ctrl+B folds and unfolds the sidebar (Cmd+B is the Meta key on Linux).
const pressControlB = (driver) =>
  driver.performActions([
    {
      type: "key",
      id: "keyboard",
      actions: [
        { type: "keyDown", value: Keys.control },
        { type: "keyDown", value: "b" },
        { type: "keyUp", value: "b" },
        { type: "keyUp", value: Keys.control },
      ],
    },
  ]);

const focused = (driver) =>
  driver.executeScript("const e = document.activeElement; return [e?.getAttribute('aria-label') ?? null, e?.value ?? null, e?.selectionStart ?? null, e?.selectionEnd ?? null]");

// The group is busy while a project change runs, until its new list is shown.
const busy = (driver) =>
  driver.executeScript("return document.querySelector('[data-project-group] [data-sidebar=group-action]').disabled");

async function waitForIdle(driver) {
  await waitFor(async () => !(await busy(driver)), "the project group to be idle");
}

palvoTest("projects are added, renamed, recoloured, moved and deleted from the sidebar", async ({ driver }) => {
  await openApp(driver);
  await waitFor(
    () => driver.executeScript("return document.querySelector('[data-project-group]').textContent.includes('No projects')"),
    "No projects",
  );
  await invokeOk(driver, "create_project", { input: { name: "Garden", color: "#10b981" } });
  await invokeOk(driver, "create_project", { input: { name: "Taxes" } });
  await waitForSidebarRows(driver, ["Garden", "Taxes"]);

  // Add: the new project comes first, opens, and its name is ready to be typed over.
  await clickNamed(driver, "button", "Add project");
  await waitFor(async () => (await focused(driver))[1] === "New project 3", "the new row's editor");
  assert.deepEqual(await focused(driver), ["Project name", "New project 3", 0, "New project 3".length]);
  await waitForHeader(driver, "New project 3", "0 tasks");
  const folder = await picturesFolder("project-pages");
  await nextFrame(driver);
  await writeFile(join(folder, "editor.png"), await driver.screenshot());
  await type(driver, "Errands");
  await driver.pressKeys(Keys.enter);
  await waitForSidebarRows(driver, ["Errands", "Garden", "Taxes"]);
  // The row shows the new name before the update is stored; the group is busy until then.
  await waitForIdle(driver);
  assert.deepEqual(await storedNames(driver), ["Errands", "Garden", "Taxes"]);
  await waitForHeader(driver, "Errands");
  const added = (await invokeOk(driver, "list_projects", { input: {} }))[0];
  assert.equal(added.color, "#f59e0b");

  // The menu's items, disabled as the row's place says.
  await waitForIdle(driver);
  assert.deepEqual(await openRowMenu(driver, "Errands"), [
    ["Edit name and color", false],
    ["Move up", true],
    ["Move down", false],
    ["Delete", false],
  ]);
  await nextFrame(driver);
  await writeFile(join(folder, "menu.png"), await driver.screenshot());
  await driver.pressKeys(Keys.escape);
  await waitFor(async () => !(await menuOpen(driver)), "the menu to close");
  assert.deepEqual((await openRowMenu(driver, "Taxes")).map(([, disabled]) => disabled), [false, false, true, false]);
  await driver.pressKeys(Keys.escape);
  await waitFor(async () => !(await menuOpen(driver)), "the menu to close");

  // Rename and recolour Garden in place.
  await chooseFromRowMenu(driver, "Garden", "Edit name and color");
  await waitFor(async () => (await focused(driver))[1] === "Garden", "Garden's editor");
  assert.equal(
    await driver.executeScript("return document.querySelector('[data-project-edit-form] input[type=color]').value"),
    "#10b981",
  );
  await type(driver, "Yard");
  await driver.executeScript(
    `const input = document.querySelector("[data-project-edit-form] input[type=color]");
     Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set.call(input, "#EF4444");
     input.dispatchEvent(new Event("input", { bubbles: true }));`,
  );
  assert.equal(
    await driver.executeScript("return document.querySelector('[data-project-edit-form] input[type=color]').getAttribute('aria-label')"),
    "Project color for Yard",
  );
  await driver.pressKeys(Keys.enter);
  await waitForSidebarRows(driver, ["Errands", "Yard", "Taxes"]);
  await waitForIdle(driver);
  const yard = (await invokeOk(driver, "list_projects", { input: {} }))[1];
  assert.deepEqual([yard.name, yard.color], ["Yard", "#ef4444"]);
  assert.equal(
    await driver.executeScript(
      "return document.querySelectorAll('[data-project-row]')[1].querySelector('[data-project-color-dot]').style.backgroundColor",
    ),
    "rgb(239, 68, 68)",
  );

  // Move up, then down again: the stored order follows.
  await chooseFromRowMenu(driver, "Yard", "Move up");
  await waitForSidebarRows(driver, ["Yard", "Errands", "Taxes"]);
  assert.deepEqual(await storedNames(driver), ["Yard", "Errands", "Taxes"]);
  await waitForIdle(driver);
  await chooseFromRowMenu(driver, "Yard", "Move down");
  await waitForSidebarRows(driver, ["Errands", "Yard", "Taxes"]);
  assert.deepEqual(await storedNames(driver), ["Errands", "Yard", "Taxes"]);

  // Deleting the open project shows Tasks.
  await waitForIdle(driver);
  await chooseFromRowMenu(driver, "Errands", "Delete");
  await waitForSidebarRows(driver, ["Yard", "Taxes"]);
  await waitForHeader(driver, "Tasks");
  assert.deepEqual(await storedNames(driver), ["Yard", "Taxes"]);
});

const editorOpen = (driver) => driver.executeScript("return document.querySelector('[data-project-edit-form]') !== null");

palvoTest("the inline editor trims a name as the store does: by white space only", async ({ driver, sandbox }) => {
  await openApp(driver);
  const garden = await invokeOk(driver, "create_project", { input: { name: "Garden" } });
  await invokeOk(driver, "create_project", { input: { name: "Taxes" } });
  await waitForSidebarRows(driver, ["Garden", "Taxes"]);

  // U+0085 (next line) alone is white space, so the name is blank: Save is off, and Enter
  // leaves the editor open (it closes as it sends a change), so nothing goes to the store to
  // come back as "Project name is required.".
  await chooseFromRowMenu(driver, "Garden", "Edit name and color");
  await waitFor(async () => (await focused(driver))[1] === "Garden", "Garden's editor");
  // Typed as a paste is: over the selected name.
  await driver.executeScript("document.execCommand('insertText', false, '\\u0085')");
  assert.deepEqual(await focused(driver), ["Project name", "\u0085", 1, 1]);
  assert.equal(
    await driver.executeScript(`return document.querySelector('[data-project-edit-form] [aria-label="Save project changes"]').disabled`),
    true,
  );
  // The key after Enter still reaches the field.
  await driver.pressKeys(Keys.enter, "x");
  await waitFor(async () => (await focused(driver))[1] === "\u0085x", "the key after Enter in the name field");
  assert.equal(await editorOpen(driver), true);
  await driver.pressKeys(Keys.escape);
  await waitFor(async () => !(await editorOpen(driver)), "the editor to close on Escape");
  await waitForSidebarRows(driver, ["Garden", "Taxes"]);

  // U+FEFF is not white space: a name stored with it at both ends, confirmed unchanged, is
  // not changed.
  const marked = "\uFEFFGarden\uFEFF";
  await runSql(sandbox, `UPDATE projects SET name = char(65279) || 'Garden' || char(65279) WHERE id = ${garden.id};\n`);
  // Another project's change has the page read the list again.
  await invokeOk(driver, "create_project", { input: { name: "Errands" } });
  await waitForSidebarRows(driver, [marked, "Taxes", "Errands"]);
  await chooseFromRowMenu(driver, marked, "Edit name and color");
  await waitFor(async () => (await focused(driver))[1] === marked, "the editor of the name with U+FEFF");
  await driver.pressKeys(Keys.enter);
  await waitFor(async () => !(await editorOpen(driver)), "the editor to close on Enter");
  await waitForIdle(driver);

  // A rename after it, once stored, comes after anything that Enter sent.
  await chooseFromRowMenu(driver, "Taxes", "Edit name and color");
  await waitFor(async () => (await focused(driver))[1] === "Taxes", "the editor of Taxes");
  await type(driver, "Levies");
  await driver.pressKeys(Keys.enter);
  await waitForSidebarRows(driver, [marked, "Levies", "Errands"]);
  await waitForIdle(driver);
  assert.deepEqual(await storedNames(driver), [marked, "Levies", "Errands"]);
});

palvoTest("a project's page lists its tasks, counts them and shows a markup name as text", async ({ driver }) => {
  await openApp(driver);
  const markup = '<img src=x onerror="document.title=1"> & <b>Home</b>';
  const home = await invokeOk(driver, "create_project", { input: { name: markup, color: "#8b5cf6" } });
  await invokeOk(driver, "create_project", { input: { name: "Garden", color: "#10b981" } });
  await invokeOk(driver, "create_task", { input: { title: "Fix the door", projectIds: [home.id] } });
  await invokeOk(driver, "create_task", { input: { title: "Outside the project" } });
  await waitForSidebarRows(driver, [markup, "Garden"]);
  assert.equal(await driver.executeScript("return document.querySelector('[data-project-group] img, [data-project-group] b')"), null);
  assert.equal(
    await driver.executeScript("return document.querySelector('[data-project-row] [data-sidebar=menu-badge]').textContent"),
    "1",
  );

  await clickNamed(driver, "[data-project-row] button", markup);
  await waitForHeader(driver, markup, "1 tasks");
  await waitForRowTitles(driver, ["Fix the door"]);
  assert.equal(await driver.executeScript("return document.querySelector('h1 img, h1 b')"), null);

  const folder = await picturesFolder("project-pages");
  for (const theme of ["light", "dark"]) {
    await driver.executeScript(
      "document.documentElement.classList.remove('light', 'dark'); document.documentElement.classList.add(arguments[0])",
      [theme],
    );
    await nextFrame(driver);
    await writeFile(join(folder, `sidebar-${theme}.png`), await driver.screenshot());
  }

  // Ctrl+B folds the sidebar to the rail and back.
  const sidebarState = () => driver.executeScript("return document.querySelector('[data-slot=sidebar]').dataset.state");
  await pressControlB(driver);
  await waitFor(async () => (await sidebarState()) === "collapsed", "the rail");
  await nextFrame(driver);
  await writeFile(join(folder, "rail.png"), await driver.screenshot());
  await pressControlB(driver);
  await waitFor(async () => (await sidebarState()) === "expanded", "the expanded sidebar");
});

palvoTest("a settings.yaml that cannot be parsed shows the list's toast, in the page's font, and No projects", async ({ driver, sandbox }) => {
  await openApp(driver);
  await invokeOk(driver, "create_project", { input: { name: "Kept" } });
  await waitForSidebarRows(driver, ["Kept"]);
  const settingsFile = join(sandbox.configFolder, "settings.yaml");
  await mkdir(sandbox.configFolder, { recursive: true });
  await writeFile(settingsFile, "theme: Dark\n");
  // A task change makes the page load its project list again.
  await invokeOk(driver, "create_task", { input: { title: "nudge" } });
  const message =
    `settings error: failed to parse ${settingsFile}: ` +
    "unknown variant `Dark`, expected one of `system`, `light`, `dark` at line 1 column 8";
  await waitFor(
    () => driver.executeScript("return [...document.querySelectorAll('[data-sonner-toast]')].some((toast) => toast.textContent.includes(arguments[0]))", [message]),
    "the list's toast",
  );
  // Toasts are in the page's own font, as everything else on it.
  const [toastFont, pageFont] = await driver.executeScript(
    "return [getComputedStyle(document.querySelector('[data-sonner-toast]')).fontFamily, getComputedStyle(document.documentElement).fontFamily]",
  );
  assert.equal(toastFont, pageFont);
  assert.match(toastFont, /^"Inter Variable"/);
  await waitForSidebarRows(driver, []);
  assert.equal(
    await driver.executeScript("return document.querySelector('[data-project-group]').textContent.includes('No projects')"),
    true,
  );
});

palvoTest("the project sidebar and pages work in French and in the narrow window's sheet", async ({ driver }) => {
  await openApp(driver);
  await invokeOk(driver, "update_settings", { input: { locale: "fr" } });
  await waitFor(
    () => driver.executeScript("return document.querySelector('[data-project-group]').textContent.includes('Aucun projet')"),
    "Aucun projet",
  );
  const garden = await invokeOk(driver, "create_project", { input: { name: "Jardin", color: "#10b981" } });
  await invokeOk(driver, "create_project", { input: { name: "Impôts" } });
  await invokeOk(driver, "create_task", { input: { title: "Planter les bulbes", projectIds: [garden.id] } });
  await waitForSidebarRows(driver, ["Jardin", "Impôts"]);

  // Add, typed over, in French.
  await clickNamed(driver, "button", "Ajouter un projet");
  await waitFor(async () => (await focused(driver))[1] === "Nouveau projet 3", "the new row's editor");
  assert.equal((await focused(driver))[0], "Nom du projet");
  await type(driver, "Courses");
  await driver.pressKeys(Keys.enter);
  await waitForSidebarRows(driver, ["Courses", "Jardin", "Impôts"]);
  await waitForIdle(driver);

  assert.deepEqual(await openRowMenu(driver, "Jardin"), [
    ["Modifier le nom et la couleur", false],
    ["Monter", false],
    ["Descendre", false],
    ["Supprimer", false],
  ]);
  await clickNamed(driver, "[role=menu] [role=menuitem]", "Descendre");
  await waitFor(async () => !(await menuOpen(driver)), "the menu to close");
  await waitForSidebarRows(driver, ["Courses", "Impôts", "Jardin"]);
  assert.deepEqual(await storedNames(driver), ["Courses", "Impôts", "Jardin"]);
  await waitForIdle(driver);
  await clickNamed(driver, "[data-project-row] button", "Jardin");
  await waitForHeader(driver, "Jardin", "1 tâches");
  await waitForRowTitles(driver, ["Planter les bulbes"]);
  await elementNamed(driver, "button", "Actions du projet Jardin");

  // Narrower than the sidebar's breakpoint the sidebar is a sheet opened from the header.
  await sizeMainWindow(driver, 640, 800);
  await waitFor(() => driver.executeScript("return document.querySelector('[data-project-group]') === null"), "the sidebar folded away");
  await driver.elementClick(await driver.findElement("[data-sidebar=trigger]"));
  await waitFor(
    () => driver.executeScript("return document.querySelector('[data-mobile=true] [data-project-group]') !== null"),
    "the sidebar sheet",
  );
  await waitForSidebarRows(driver, ["Courses", "Impôts", "Jardin"]);
  await clickNamed(driver, "[data-project-row] button", "Impôts");
  await waitForHeader(driver, "Impôts", "0 tâches");
  // Below the breakpoint every row shows its action button.
  await clickNamed(driver, "[data-mobile=true] button", "Actions du projet Courses");
  await waitFor(
    () => driver.executeScript("const menu = document.querySelector('[role=menu]'); return menu !== null && !menu.hasAttribute('data-starting-style')"),
    "the menu of Courses",
  );
  await nextFrame(driver);
  const folder = await picturesFolder("project-pages");
  await writeFile(join(folder, "sheet-fr.png"), await driver.screenshot());
  await clickNamed(driver, "[role=menu] [role=menuitem]", "Supprimer");
  await waitForSidebarRows(driver, ["Impôts", "Jardin"]);
  assert.deepEqual(await storedNames(driver), ["Impôts", "Jardin"]);
  await waitForHeader(driver, "Impôts", "0 tâches");
});
