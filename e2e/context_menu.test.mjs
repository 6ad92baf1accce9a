// The right-click menu on the real window: none on the page (an app page has no browsing
// entries), the editing menu in a text field. The menu is a popup window of its own: a newly
// mapped override-redirect window on the X server.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { setTimeout as sleep } from "node:timers/promises";
import { promisify } from "node:util";

import { visibleWindow } from "./lib/desktop.mjs";
import { focusedValue, openApp, pressWithControl, retypeFocused } from "./lib/page.mjs";
import { palvoTest, waitFor } from "./lib/palvo.mjs";

const run = promisify(execFile);

// The mapped override-redirect windows on the screen (menus, tooltips, popovers), by id.
async function popups() {
  const { stdout } = await run("xwininfo", ["-root", "-children"]);
  const ids = [...stdout.matchAll(/^\s+(0x[0-9a-f]+) /gm)].map((match) => match[1]);
  const found = [];
  for (const id of ids) {
    const info = await run("xwininfo", ["-id", id]).catch(() => null);
    if (!info) continue;
    if (/Map State: IsViewable/.test(info.stdout) && /Override Redirect State: yes/.test(info.stdout)) found.push(id);
  }
  return found;
}

const newPopups = async (before) => (await popups()).filter((id) => !before.includes(id));

// The centre of the first element the selector finds, in the window's own coordinates.
const centreOf = (driver, selector) =>
  driver.executeScript(
    "const box = document.querySelector(arguments[0]).getBoundingClientRect();" +
      "return [Math.round(box.left + box.width / 2), Math.round(box.top + box.height / 2)]",
    [selector],
  );

// Clicks the right button where the element is, as a user does; waits for the page to see it.
async function rightClick(driver, window, selector) {
  await driver.executeScript(
    "window.contextMenus = 0; document.addEventListener('contextmenu', () => ++window.contextMenus, { once: true })",
  );
  const [x, y] = await centreOf(driver, selector);
  await run("xdotool", ["mousemove", "--window", window.id, String(x), String(y), "click", "3"]);
  await waitFor(async () => (await driver.executeScript("return window.contextMenus")) === 1, "the page to get the right-click");
}

palvoTest("a right-click shows no menu on the page and the editing menu in a text field", async ({ driver }) => {
  await openApp(driver);
  const window = await waitFor(() => visibleWindow("Palvo"), "the main window to show");
  const before = await popups();

  await rightClick(driver, window, "h1");
  // The menu would map right after the page has seen the click; give it time to.
  await sleep(1000);
  assert.deepEqual(await newPopups(before), [], "a menu showed on the page");

  const field = "#quick-add-input";
  await driver.executeScript("document.querySelector(arguments[0]).focus()", [field]);
  await retypeFocused(driver, "milk");
  await waitFor(async () => (await focusedValue(driver)) === "milk", "the typed text");
  await driver.executeScript("document.activeElement.select()");
  await rightClick(driver, window, field);
  await waitFor(async () => (await newPopups(before)).length > 0, "the editing menu to show");

  // The first entry is Cut: the field empties, and its text can be pasted back.
  await run("xdotool", ["key", "Down", "Return"]);
  await waitFor(async () => (await focusedValue(driver)) === "", "the text to be cut");
  await waitFor(async () => (await newPopups(before)).length === 0, "the menu to close");
  await pressWithControl(driver, "v");
  await waitFor(async () => (await focusedValue(driver)) === "milk", "the cut text to paste back");
});
