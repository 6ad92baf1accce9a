// The easy-mode page as a user meets it: the My Day card with its counts, quick add and
// completion from its rows; the pin, stuck to the top and back, with the main header's toggle
// following and the failed desktop attachment reported once; the resting opacity and the card
// turning opaque under the real pointer; Plan My Day bringing the main window back on My Day;
// and reduced motion from the desktop's animation switch. Pictures in
// e2e/artifacts/easy-mode-page/.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { mkdir, writeFile } from "node:fs/promises";
import { join } from "node:path";
import { promisify } from "node:util";

import { closeWindow, visibleWindow } from "./lib/desktop.mjs";
import { elementNamed, localSeconds, nextFrame, openApp, openMainPage, openSidebarView, picturesFolder } from "./lib/page.mjs";
import { easyModePage, invokeOk, palvoTest, startPalvo, waitFor } from "./lib/palvo.mjs";
import { Keys } from "./lib/webdriver.mjs";

const run = promisify(execFile);
const easyModeTitle = "Palvo Easy";
const pinName = "Stick Easy mode to top";
const fallbackText = "desktop Progman window not found";

async function picture(driver, name) {
  const folder = await picturesFolder("easy-mode-page");
  await writeFile(join(folder, `${name}.png`), await driver.screenshot());
}

// The easy-mode page with its card mounted, and a record of every toast it shows from then on
// (one observer per page, however often the test comes back to it).
async function openEasyModePage(driver) {
  await waitFor(() => visibleWindow(easyModeTitle), "the easy-mode window");
  await driver.switchToWindowWhere((url) => url === easyModePage, "showing the easy-mode page");
  await waitFor(
    () => driver.executeScript("return document.querySelector('section[aria-label=Palvo]') !== null"),
    "the easy-mode card",
  );
  await driver.executeScript(
    `window.__shownToasts = []
     window.__toastObserver ??= new MutationObserver((changes) => {
       for (const change of changes)
         for (const node of change.addedNodes)
           if (node instanceof Element)
             for (const toast of [node, ...node.querySelectorAll("*")].filter((element) => element.matches("[data-sonner-toast]")))
               window.__shownToasts.push(toast.querySelector("[data-title]")?.textContent ?? toast.textContent)
     })
     window.__toastObserver.observe(document.body, { childList: true, subtree: true })`,
  );
}

const shownToasts = (driver) => driver.executeScript("return window.__shownToasts");

// The counts as [accessible name, text] of each badge, and the group's name.
const counts = (driver) =>
  driver.executeScript(
    `const group = document.querySelector("header [role=group]")
     return [group?.getAttribute("aria-label"), ...[...(group?.querySelectorAll("[aria-label]") ?? [])].map((badge) =>
       [badge.getAttribute("aria-label"), badge.textContent])]`,
  );

async function waitForCounts(driver, expected) {
  let last;
  try {
    await waitFor(async () => JSON.stringify((last = await counts(driver))) === JSON.stringify(expected), "the counts");
  } catch (error) {
    throw new Error(`${error.message} ${JSON.stringify(expected)}; last seen ${JSON.stringify(last)}`);
  }
}

const pinPressed = (driver, name = pinName) =>
  driver.executeScript(
    `return document.querySelector('button[aria-label="' + arguments[0] + '"]')?.getAttribute("aria-pressed")`,
    [name],
  );

async function waitForPin(driver, pressed, description) {
  await waitFor(async () => (await pinPressed(driver)) === pressed, description);
}

async function isAbove() {
  const window = await visibleWindow(easyModeTitle);
  const { stdout } = await run("xprop", ["-id", window.id, "_NET_WM_STATE"]);
  return /_NET_WM_STATE_ABOVE/.test(stdout);
}

palvoTest("the card counts today's tasks, adds from quick add and completes from its rows", async ({ driver }) => {
  await openEasyModePage(driver);
  await waitForCounts(driver, ["Completed today", ["Completed today: 0", "0"]]);
  await picture(driver, "card-empty-light");

  const input = await driver.findElement("#quick-add-input");
  await driver.elementClick(input);
  await driver.elementSendKeys(input, "  Water the plants " + Keys.enter);
  await waitForCounts(driver, ["Due today, Completed today", ["Due today: 1", "1"], ["Completed today: 0", "0"]]);
  const row = await elementNamed(driver, "[role=checkbox]", "Water the plants", "the new row's checkbox");
  const tasks = await invokeOk(driver, "list_tasks", { filters: { deleted: false } });
  assert.deepEqual(
    tasks.map(({ title, dueAt, priority }) => ({ title, dueAt, priority })),
    [{ title: "Water the plants", dueAt: localSeconds(0, 23, 59), priority: 3 }],
  );

  // A task made in the main window reaches the card through the change event.
  await invokeOk(driver, "create_task", { input: { title: "Call the plumber", dueAt: localSeconds(0, 17) } });
  await waitForCounts(driver, ["Due today, Completed today", ["Due today: 2", "2"], ["Completed today: 0", "0"]]);
  await nextFrame(driver);
  await picture(driver, "card-light");

  await driver.elementClick(row);
  await waitForCounts(driver, ["Due today, Completed today", ["Due today: 1", "1"], ["Completed today: 1", "1"]]);
  const plumber = await elementNamed(driver, "[role=checkbox]", "Call the plumber");
  await driver.elementClick(plumber);
  await waitForCounts(driver, ["Completed today", ["Completed today: 2", "2"]]);
  const done = await invokeOk(driver, "list_tasks", { filters: { deleted: false } });
  assert.deepEqual(
    done.map(({ completedAt }) => completedAt !== null),
    [true, true],
  );

  await invokeOk(driver, "update_settings", { input: { theme: "dark" } });
  await waitFor(() => driver.executeScript("return document.documentElement.classList.contains('dark')"), "the dark theme");
  await nextFrame(driver);
  await picture(driver, "card-dark");
  assert.deepEqual(await shownToasts(driver), []);
});

palvoTest("the pin sticks the window to the top and back, with the main header following", async ({ driver }) => {
  // Start-up reports the stored mode without a fallback: the pin is up and nothing is toasted.
  await openApp(driver);
  await waitFor(async () => (await pinPressed(driver)) === "false", "the header's toggle up");
  await openEasyModePage(driver);
  await waitForPin(driver, "false", "the pin up at start");

  const press = async () => driver.elementClick(await elementNamed(driver, "button", pinName));
  await press();
  await waitForPin(driver, "true", "the pin down");
  assert.equal(await isAbove(), true);

  await openMainPage(driver);
  await waitFor(async () => (await pinPressed(driver)) === "true", "the header's toggle down");

  // Released: the desktop is asked for, the attachment falls back, the window stays on top
  // and the reason is shown once.
  await openEasyModePage(driver);
  await press();
  await waitFor(async () => (await shownToasts(driver)).length === 1, "the fallback toast");
  assert.deepEqual(await shownToasts(driver), [fallbackText]);
  await waitForPin(driver, "true", "the pin still down after the fallback");
  assert.equal(await isAbove(), true);
  await picture(driver, "fallback-toast");
  const toastBox = await driver.executeScript(
    "const box = document.querySelector('[data-sonner-toast]').getBoundingClientRect(); return [box.left, box.right, innerWidth]",
  );
  assert.ok(toastBox[0] >= 0 && toastBox[1] <= toastBox[2], `the toast fits the window: ${toastBox}`);

  await openMainPage(driver);
  await waitFor(async () => (await pinPressed(driver)) === "false", "the header's toggle up after the fallback");

  // The header's toggle asks for the top: no fallback, so the next failure is shown again.
  await driver.elementClick(await elementNamed(driver, "button", pinName));
  await waitFor(async () => (await pinPressed(driver)) === "true", "the header's toggle down again");
  await openEasyModePage(driver);
  await press();
  await waitFor(async () => (await shownToasts(driver)).length === 1, "the fallback toast again");
  assert.deepEqual(await shownToasts(driver), [fallbackText]);
});

palvoTest("the card rests at the stored opacity and turns opaque under the pointer", async ({ driver }) => {
  await openEasyModePage(driver);
  const opacity = () =>
    driver.executeScript("return getComputedStyle(document.querySelector('[data-easy-mode-visual-root]')).opacity");
  const window = await visibleWindow(easyModeTitle);
  // Well away from the easy-mode window, which rests at the work area's top left.
  await run("xdotool", ["mousemove", "1200", "780"]);

  await invokeOk(driver, "set_easy_mode_opacity", { opacity: 40 });
  await waitFor(async () => (await opacity()) === "0.4", "the card at rest at 0.4");

  await run("xdotool", ["mousemove", String(window.x + 180), String(window.y + 60)]);
  await waitFor(async () => (await opacity()) === "1", "the card opaque under the pointer");
  await run("xdotool", ["mousemove", "1200", "780"]);
  await waitFor(async () => (await opacity()) === "0.4", "the card at rest again");
});

palvoTest("Plan My Day brings the main window back on My Day", async ({ driver }) => {
  await openApp(driver);
  await openSidebarView(driver, "Tasks");
  await closeWindow("Palvo");
  await waitFor(async () => (await visibleWindow("Palvo")) === undefined, "the main window hidden");

  await openEasyModePage(driver);
  await driver.elementClick(await elementNamed(driver, "button", "Plan My Day"));
  await waitFor(() => visibleWindow("Palvo"), "the main window shown again");
  await openMainPage(driver);
  await waitFor(
    () => driver.executeScript("return document.querySelector('h1')?.textContent === 'My Day'"),
    "the main window on My Day",
  );
});

palvoTest("reduced motion follows the desktop's animation switch", { launch: false }, async ({ sandbox, setDriver }) => {
  const gtk = join(sandbox.env.XDG_CONFIG_HOME, "gtk-3.0");
  await mkdir(gtk, { recursive: true });
  await writeFile(join(gtk, "settings.ini"), "[Settings]\ngtk-enable-animations=false\n");
  const driver = await startPalvo(sandbox);
  setDriver(driver);
  await openEasyModePage(driver);
  assert.equal(await driver.executeScript("return matchMedia('(prefers-reduced-motion)').matches"), true);

  // The row's strike-through follows at once.
  await invokeOk(driver, "create_task", { input: { title: "Stretch", dueAt: localSeconds(0, 12) } });
  await elementNamed(driver, "[role=checkbox]", "Stretch");
  const strike = await driver.executeScript(
    "return document.querySelector('[data-task-id] [data-slot=task-strike]').style.transitionDuration",
  );
  assert.equal(strike, "0s");
});

palvoTest("without the switch the page runs its animations", async ({ driver }) => {
  await openEasyModePage(driver);
  assert.equal(await driver.executeScript("return matchMedia('(prefers-reduced-motion)').matches"), false);
});
