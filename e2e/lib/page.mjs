// Driving the main page like a user: open and size it, find elements by their text or
// accessible name, click them for real, read the table's rows.
import { mkdir } from "node:fs/promises";
import { join } from "node:path";

import { artifactsFolder, mainPage, waitFor } from "./palvo.mjs";

export async function openMainPage(driver) {
  await driver.switchToWindowWhere((url) => url === mainPage, `showing ${mainPage}`);
  await waitFor(
    () => driver.executeScript("return document.querySelector('h1') !== null"),
    "the main page to mount",
  );
}

// Sizes the main window through the driver (which also maps it) and waits for the page to be
// laid out at that width. The window manager may still be placing the window when the first
// request arrives, so the size is asked for again until the page reports it.
export async function sizeMainWindow(driver, width, height) {
  let asked = 0;
  await waitFor(async () => {
    if (asked++ % 10 === 0) await driver.setWindowRect({ width, height });
    return driver.executeScript("return document.visibilityState === 'visible' && innerWidth === arguments[0]", [width]);
  }, `the main page to be ${width} px wide and visible`);
}

// Resolves after the page has painted what the last script changed.
export const nextFrame = (driver) =>
  driver.executeAsyncScript("const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() => done()))");

export async function picturesFolder(name) {
  const folder = join(artifactsFolder, name);
  await mkdir(folder, { recursive: true });
  return folder;
}

const elementKey = "element-6066-11e4-a52e-4f735466cecf";

// The first element matching the selector whose accessible name (aria-label, else its text,
// trimmed) is the given text; waits for it to appear.
export async function elementNamed(driver, selector, name, description = `${selector} "${name}"`) {
  const found = await waitFor(
    () =>
      driver.executeScript(
        `const [selector, name] = arguments;
         return [...document.querySelectorAll(selector)].find((element) =>
           (element.getAttribute("aria-label") ?? element.textContent).trim() === name) ?? false`,
        [selector, name],
      ),
    description,
  );
  return found[elementKey];
}

export async function clickNamed(driver, selector, name) {
  await driver.elementClick(await elementNamed(driver, selector, name));
}

// The table's rendered rows as [task id, title] in document order.
export const tableRows = (driver) =>
  driver.executeScript(
    `return [...document.querySelectorAll("tr[data-task-id]")].map((row) =>
       [Number(row.dataset.taskId), row.querySelector("[data-slot=task-title]").textContent])`,
  );

export async function waitForRowTitles(driver, titles, description = `rows ${JSON.stringify(titles)}`) {
  const expected = JSON.stringify(titles);
  let last;
  try {
    await waitFor(async () => {
      last = (await tableRows(driver)).map(([, title]) => title);
      return JSON.stringify(last) === expected;
    }, description);
  } catch (error) {
    throw new Error(`${error.message}; last seen ${JSON.stringify(last)}`);
  }
}
