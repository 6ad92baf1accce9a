// The pages under an accessibility checker (axe-core's WCAG 2.1 A and AA rules, its script
// injected into the real app's web views) in every view and both themes: no serious or
// critical violation beyond a short list of colours and names the design fixes. Also the names
// on the folded sidebar rail and the root element's language following the interface's.
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import { createRequire } from "node:module";

import { visibleWindow } from "./lib/desktop.mjs";
import { clickNamed, localSeconds, nextFrame, openApp, openSidebarView, openTasksPage, pressWithControl, waitForRowTitles } from "./lib/page.mjs";
import { easyModePage, invokeOk, mainPage, palvoTest, waitFor } from "./lib/palvo.mjs";
import { Keys } from "./lib/webdriver.mjs";

const require = createRequire(new URL("../frontend/package.json", import.meta.url));
const axeSource = await readFile(require.resolve("axe-core/axe.min.js"), "utf8");

// Violations the design fixes, each a rule and a test of the offending element: the priority
// badges' colours, the easy-mode "Plan My Day" footer's colour, text drawn in the focus ring's
// colour; the Due filter's menu, which holds date fields besides its items; and the Due filter
// button, whose name adds the chosen range to its label.
const allowed = `
  const ringColour = (() => {
    const probe = document.createElement("span")
    probe.style.color = "var(--ring)"
    document.body.append(probe)
    const colour = getComputedStyle(probe).color
    probe.remove()
    return colour
  })()
  const dueButton = (element) => element.matches("[data-slot=task-filter-bar] button") && element.querySelector("svg.lucide-calendar-clock") !== null
  return {
    "color-contrast": (element) =>
      element.closest("[data-priority]") !== null ||
      element.closest("[data-slot=easy-mode-frame] footer") !== null ||
      getComputedStyle(element).color === ringColour,
    // Met in the Due filter's menu on its custom range.
    "aria-required-children": (element) => element.matches("[role=menu]") && element.querySelector("[data-slot=date-field]") !== null,
    "label-content-name-mismatch": dueButton,
  }`;

// The serious and critical violations on the page now, less the allowed ones, as
// "rule: target" lines; and the rules of the allowed ones met, each once.
async function violations(driver) {
  if (!(await driver.executeScript("return typeof window.axe === 'object'"))) await driver.executeScript(axeSource);
  return driver.executeAsyncScript(
    `const done = arguments[arguments.length - 1]
     const rules = (() => { ${allowed} })()
     window.axe
       .run(document, { runOnly: { type: "tag", values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"] }, resultTypes: ["violations"] })
       .then((result) => {
         const found = result.passes.length > 0 ? [] : ["the checker ran no rule"]
         const allowedMet = new Set()
         for (const violation of result.violations) {
           if (violation.impact !== "serious" && violation.impact !== "critical") continue
           for (const node of violation.nodes) {
             const element = document.querySelector(node.target[0])
             if (element && rules[violation.id]?.(element)) {
               allowedMet.add(violation.id)
               continue
             }
             found.push(violation.id + ": " + node.target.join(" ") + " " + (element?.outerHTML.slice(0, 160) ?? ""))
           }
         }
         done({ found, allowedMet: [...allowedMet].sort() })
       }, (error) => done({ found: ["axe failed: " + error], allowedMet: [] }))`,
  );
}

async function setTheme(driver, theme) {
  await invokeOk(driver, "update_settings", { input: { theme } });
  await waitFor(() => driver.executeScript("return document.documentElement.classList.contains(arguments[0])", [theme]), `the ${theme} theme`);
  await nextFrame(driver);
}

// Each view of the main window, reached as a user does, with its check.
async function checkMainViews(driver, theme) {
  const found = {};
  const check = async (view) => {
    // Colours are read once the view has settled: a label fading out is checked as it ends.
    await waitFor(() => driver.executeScript("return document.getAnimations().length === 0"), `the ${view} to settle`);
    await nextFrame(driver);
    found[`${theme} ${view}`] = await violations(driver);
  };
  await openSidebarView(driver, "My Day");
  await waitForRowTitles(driver, ["Pay the rent"]);
  await check("My Day");
  await openTasksPage(driver);
  await waitForRowTitles(driver, ["Pay the rent", "Paint the fence"]);
  await check("Tasks");
  // The Due filter's menu on its custom range, with its two date fields.
  await clickNamed(driver, "[data-slot=task-filter-bar] button", "Due Any due date");
  await clickNamed(driver, "[role=menuitemradio]", "Custom range");
  await waitFor(
    () => driver.executeScript("return document.querySelectorAll('[role=menu]:not([data-starting-style]) [data-slot=date-field]').length === 2"),
    "the custom range's date fields",
  );
  await check("the Due filter's custom range");
  await driver.pressKeys(Keys.escape);
  await waitFor(() => driver.executeScript("return document.querySelector('[role=menu]') === null"), "the menu to close");
  await clickNamed(driver, "[data-slot=task-filter-bar] button", "Clear filters");
  await waitForRowTitles(driver, ["Pay the rent", "Paint the fence"]);
  await clickNamed(driver, "button", "Add task");
  await waitFor(() => driver.executeScript("return document.querySelector('[role=dialog]:not([data-starting-style])') !== null"), "the editor");
  await check("the editor");
  await driver.pressKeys(Keys.escape);
  await waitFor(() => driver.executeScript("return document.querySelector('[role=dialog]') === null"), "the editor to close");
  await clickNamed(driver, "[data-project-row] button", "Garden");
  await waitForRowTitles(driver, ["Paint the fence"]);
  await check("a project page");
  await openSidebarView(driver, "Settings");
  await check("Settings");
  await pressWithControl(driver, "b");
  await waitFor(() => driver.executeScript("return document.querySelector('[data-slot=sidebar]').dataset.state === 'collapsed'"), "the rail");
  await check("the folded rail");
  await pressWithControl(driver, "b");
  await waitFor(() => driver.executeScript("return document.querySelector('[data-slot=sidebar]').dataset.state === 'expanded'"), "the sidebar");
  return found;
}

palvoTest("every view in both themes has no serious or critical accessibility violation", { timeout: 300_000 }, async ({ driver }) => {
  await openApp(driver);
  const garden = await invokeOk(driver, "create_project", { input: { name: "Garden", color: "#10b981" } });
  await invokeOk(driver, "create_task", { input: { title: "Pay the rent", dueAt: localSeconds(0, 23), priority: 3 } });
  await invokeOk(driver, "create_task", { input: { title: "Paint the fence", dueAt: localSeconds(2, 10), priority: 1, projectIds: [garden.id] } });

  const found = {};
  for (const theme of ["light", "dark"]) {
    await setTheme(driver, theme);
    Object.assign(found, await checkMainViews(driver, theme));
  }

  await waitFor(() => visibleWindow("Palvo Easy"), "the easy-mode window");
  await driver.switchToWindowWhere((url) => url === easyModePage, "showing the easy-mode page");
  await waitForRowTitles(driver, ["Pay the rent"]);
  for (const theme of ["light", "dark"]) {
    await setTheme(driver, theme);
    found[`${theme} easy mode`] = await violations(driver);
  }
  await driver.switchToWindowWhere((url) => url === mainPage, "showing the main page");

  const entries = Object.entries(found);
  assert.deepEqual(Object.fromEntries(entries.filter(([, { found }]) => found.length > 0).map(([state, { found }]) => [state, found])), {});
  // Each allowed rule is met only where its entry says: the Due filter's date fields only in
  // its menu on the custom range.
  const metIn = (rule) => entries.filter(([, { allowedMet }]) => allowedMet.includes(rule)).map(([state]) => state);
  assert.deepEqual(metIn("aria-required-children"), ["light the Due filter's custom range", "dark the Due filter's custom range"]);
});

palvoTest("the rail names its entries and the root element follows the interface language", async ({ driver }) => {
  await openApp(driver);
  for (const name of ["Garden", "Taxes"]) await invokeOk(driver, "create_project", { input: { name } });
  await waitFor(() => driver.executeScript("return document.querySelectorAll('[data-project-row]').length === 2"), "the rows");
  await pressWithControl(driver, "b");
  await waitFor(() => driver.executeScript("return document.querySelector('[data-slot=sidebar]').dataset.state === 'collapsed'"), "the rail");
  // The accessible names as the checker computes them.
  if (!(await driver.executeScript("return typeof window.axe === 'object'"))) await driver.executeScript(axeSource);
  const names = await driver.executeScript(
    `window.axe.setup(document)
     const name = (element) => window.axe.commons.text.accessibleTextVirtual(window.axe.utils.getNodeFromTree(element))
     const rows = [...document.querySelectorAll("[data-project-row] [data-sidebar=menu-button]")].map(name)
     const myDay = name(document.querySelector("[data-slot=sidebar-header] [data-sidebar=menu-button]"))
     window.axe.teardown()
     return { rows, myDay }`,
  );
  assert.deepEqual(names, { rows: ["Garden", "Taxes"], myDay: "My Day" });

  const languages = () => driver.executeScript("return [document.documentElement.lang, document.getElementById('root').lang]");
  assert.deepEqual(await languages(), ["en", "en"]);
  for (const [locale, settings] of [["fr", "Paramètres"], ["zh-Hans", "设置"], ["zh-Hant", "設定"], ["en", "Settings"]]) {
    await invokeOk(driver, "update_settings", { input: { locale } });
    await waitFor(async () => JSON.stringify(await languages()) === JSON.stringify(["en", locale]), `the root element in ${locale}`);
    await waitFor(
      () => driver.executeScript("return document.querySelector('[data-slot=sidebar-footer]').textContent.includes(arguments[0])", [settings]),
      `the texts in ${locale}`,
    );
  }
});
