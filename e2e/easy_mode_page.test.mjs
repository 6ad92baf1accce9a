// The easy-mode page as a user meets it: the My Day card with its counts, quick add and
// completion from its rows; the fallback of the start (no desktop window) shown by the pin and
// told once, the docked card folding and staying folded; the pin, stuck to the top and back,
// with the main header's toggle following and the failed desktop attachment reported once; the
// resting opacity and the card turning opaque under the real pointer; Plan My Day bringing the
// main window back on My Day; and reduced motion from the desktop's animation switch. Pictures
// in e2e/artifacts/easy-mode-page/.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { mkdir, writeFile } from "node:fs/promises";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { promisify } from "node:util";

import { closeWindow, visibleWindow, workArea } from "./lib/desktop.mjs";
import { elementNamed, localSeconds, nextFrame, openApp, openMainPage, openSidebarView, savePicture } from "./lib/page.mjs";
import { easyModePage, invokeOk, palvoTest, readText, startPalvo, waitFor } from "./lib/palvo.mjs";
import { Keys } from "./lib/webdriver.mjs";

const run = promisify(execFile);
const easyModeTitle = "Palvo Easy";
const pinName = "Stick Easy mode to top";
const fallbackText = "desktop Progman window not found";

const picture = (driver, name) => savePicture(driver, "easy-mode-page", name);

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
  // Nothing failed; the start's fallback (no desktop window here) may have been told meanwhile.
  assert.deepEqual((await shownToasts(driver)).filter((text) => text !== fallbackText), []);
});

// The easy-mode page started anew (reloaded), with a record of the toasts it shows from its
// start: those already up when the record begins (a toast stays up for seconds) and each one
// after.
async function restartEasyModePage(driver) {
  await driver.executeScript("window.__restarting = true; setTimeout(() => location.reload())");
  await waitFor(
    () =>
      driver.executeScript(
        "return window.__restarting === undefined && document.querySelector('section[aria-label=Palvo]') !== null",
      ),
    "the easy-mode card after the restart",
  );
  await driver.executeScript(
    `const title = (toast) => toast.querySelector("[data-title]")?.textContent ?? toast.textContent
     window.__shownToasts = [...document.querySelectorAll("[data-sonner-toast]")].map(title)
     new MutationObserver((changes) => {
       for (const change of changes)
         for (const node of change.addedNodes)
           if (node instanceof Element)
             for (const toast of [node, ...node.querySelectorAll("*")].filter((element) => element.matches("[data-sonner-toast]")))
               window.__shownToasts.push(title(toast))
     }).observe(document.body, { childList: true, subtree: true })`,
  );
}

const easyWindowSize = async () => {
  const window = await visibleWindow(easyModeTitle);
  return window && { x: window.x, y: window.y, width: window.width, height: window.height };
};

palvoTest("at start without a desktop window the pin is down, the fallback is told once and the tab stays folded",
  async ({ driver, sandbox }) => {
    // openbox alone has no desktop window: the attachment falls back at start, before the page
    // listens, and the page learns it from its own first question.
    await openEasyModePage(driver);
    await waitForPin(driver, "true", "the pin down at start");
    assert.equal(await isAbove(), true);
    await restartEasyModePage(driver);
    await waitFor(async () => (await shownToasts(driver)).length > 0, "the fallback toast");
    await waitForPin(driver, "true", "the pin down after the page's start");

    // Docked at the left edge with the user away (the pointer elsewhere, the main window
    // focused), the card folds into its tab, and the tab stays.
    const area = await workArea();
    await run("xdotool", ["mousemove", String(area.x + area.width - 5), String(area.y + area.height - 5)]);
    await invokeOk(driver, "settle_easy_mode_window", { windowPosition: { x: area.x + 10, y: area.y + 80 } });
    await openMainPage(driver);
    await invokeOk(driver, "show_main_window");
    const tab = { x: area.x, y: area.y + 80, width: 8, height: 72 };
    await waitFor(async () => JSON.stringify(await easyWindowSize()) === JSON.stringify(tab), "the left tab");
    // The fold's own snapshot keeps the mode in force, so nothing unfolds the tab again:
    // nothing to await, so it is watched for a while.
    for (let look = 0; look < 10; ++look) {
      await sleep(150);
      assert.deepEqual(await easyWindowSize(), tab, `the tab still folded, look ${look}`);
    }
    const snapshot = await invokeOk(driver, "get_easy_mode_snapshot");
    assert.deepEqual(
      [snapshot.sizeState, snapshot.configuredVisibilityMode, snapshot.effectiveVisibilityMode, snapshot.lastError],
      ["collapsed", "desktop-attached", "stuck-to-top", fallbackText],
    );
    const settings = await readText(join(sandbox.configFolder, "settings.yaml"));
    assert.match(settings, /easy_mode_visibility_mode: desktop-attached\n/);

    await driver.switchToWindowWhere((url) => url === easyModePage, "showing the easy-mode page");
    assert.deepEqual(await shownToasts(driver), [fallbackText]);
  },
);

palvoTest("the pin sticks the window to the top and back, with the main header following", async ({ driver }) => {
  // Start-up fell back (no desktop window): the header's toggle shows the stored mode, the pin
  // the mode in force.
  await openApp(driver);
  await waitFor(async () => (await pinPressed(driver)) === "false", "the header's toggle up");
  await openEasyModePage(driver);
  await waitForPin(driver, "true", "the pin down at start");

  // Pressed, it asks for the opposite of the stored mode: the top, without a fallback.
  const press = async () => driver.elementClick(await elementNamed(driver, "button", pinName));
  await press();
  await openMainPage(driver);
  await waitFor(async () => (await pinPressed(driver)) === "true", "the header's toggle down");
  await openEasyModePage(driver);
  await waitForPin(driver, "true", "the pin down");
  assert.equal(await isAbove(), true);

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

const cardOpacity = (driver) =>
  driver.executeScript("return getComputedStyle(document.querySelector('[data-easy-mode-visual-root]')).opacity");

// The pointer well away from the easy-mode window (which rests at the work area's top left)
// and the card at rest at the stored opacity 40. Gives the window.
async function restCardAt40(driver) {
  const window = await visibleWindow(easyModeTitle);
  await run("xdotool", ["mousemove", "1200", "780"]);
  await invokeOk(driver, "set_easy_mode_opacity", { opacity: 40 });
  await waitFor(async () => (await cardOpacity(driver)) === "0.4", "the card at rest at 0.4");
  return window;
}

palvoTest("the card rests at the stored opacity and turns opaque under the pointer", async ({ driver }) => {
  await openEasyModePage(driver);
  const opacity = () => cardOpacity(driver);
  const window = await restCardAt40(driver);

  await run("xdotool", ["mousemove", String(window.x + 180), String(window.y + 60)]);
  await waitFor(async () => (await opacity()) === "1", "the card opaque under the pointer");
  await run("xdotool", ["mousemove", "1200", "780"]);
  await waitFor(async () => (await opacity()) === "0.4", "the card at rest again");
});

palvoTest("the card rests at the stored opacity again once its editor is closed with Cancel", async ({ driver }) => {
  await openEasyModePage(driver);
  await invokeOk(driver, "create_task", { input: { title: "Look it over", dueAt: localSeconds(0, 23, 59) } });
  const opacity = () => cardOpacity(driver);
  await restCardAt40(driver);

  // Clicks the middle of the element with the real pointer, once nothing around it moves any
  // more (the panel slides in) and the page finds the element itself at that point. The point
  // on the screen is taken right before the click.
  const clickOn = async (element) => {
    const point = await waitFor(
      () =>
        driver.executeScript(
          `const element = arguments[0]
           const layer = element.closest("[role=dialog]") ?? document.body
           if (layer.getAnimations({ subtree: true }).some((animation) => animation.playState === "running")) return false
           const box = element.getBoundingClientRect()
           const [x, y] = [Math.round(box.x + box.width / 2), Math.round(box.y + box.height / 2)]
           const hit = document.elementFromPoint(x, y)
           return hit !== null && element.contains(hit) && { x, y }`,
          [{ "element-6066-11e4-a52e-4f735466cecf": element }],
        ),
      "the element at rest under its own middle",
    );
    const window = await visibleWindow(easyModeTitle);
    await run("xdotool", ["mousemove", String(window.x + point.x), String(window.y + point.y)]);
    await run("xdotool", ["click", "1"]);
  };
  await clickOn(await elementNamed(driver, "[data-slot=task-title]", "Look it over"));
  // In place once it has slid in.
  await waitFor(
    () => driver.executeScript("return document.querySelector('[role=dialog]:not([data-starting-style])') !== null"),
    "the editor",
  );
  await nextFrame(driver);
  await clickOn(await elementNamed(driver, "[role=dialog] button", "Cancel"));
  await waitFor(() => driver.executeScript("return document.querySelector('[role=dialog]') === null"), "the editor to close");
  assert.equal(await opacity(), "1");

  // The pointer goes away. The card keeps the focus on the row it gave the editor's focus back
  // to, which holds it opaque while its window has the focus; the resting opacity it returns to
  // once that goes is the stored one again.
  await run("xdotool", ["mousemove", "1200", "780"]);
  const restingOpacity = () =>
    driver.executeScript(
      "return document.querySelector('[data-easy-mode-visual-root]').style.getPropertyValue('--palvo-easy-mode-opacity')",
    );
  await waitFor(async () => (await restingOpacity()) === "0.4", "the card's resting opacity back at 0.4 after Cancel");
});

palvoTest("Plan My Day brings the main window back on My Day", async ({ driver }) => {
  await openApp(driver);
  await openSidebarView(driver, "Tasks");
  await closeWindow("Palvo");
  await waitFor(async () => (await visibleWindow("Palvo")) === undefined, "the main window hidden");

  await openEasyModePage(driver);
  // The start's fallback toast lies over the footer for its few seconds.
  await waitFor(
    () => driver.executeScript("return document.querySelector('[data-sonner-toast]') === null"),
    "no toast over the footer",
  );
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
