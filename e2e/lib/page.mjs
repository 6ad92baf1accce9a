// Driving the main page like a user: open and size it, find elements by their text or
// accessible name, click them for real, read the table's rows.
import { mkdir, writeFile } from "node:fs/promises";
import { join } from "node:path";

import { artifactsFolder, mainPage, waitFor, waitForPageLoad } from "./palvo.mjs";
import { Keys } from "./webdriver.mjs";

// Mounted and shown: the page's own show_main_window restores the window's saved size, so a
// size a test sets before that has been answered would be undone.
export async function openMainPage(driver) {
  await driver.switchToWindowWhere((url) => url === mainPage, `showing ${mainPage}`);
  await waitFor(
    () => driver.executeScript("return document.querySelector('h1') !== null && document.visibilityState === 'visible'"),
    "the main page to mount and its window to show",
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

// The window's page once it has painted, as e2e/artifacts/<folder>/<name>.png.
export async function savePicture(driver, folder, name) {
  await nextFrame(driver);
  await writeFile(join(await picturesFolder(folder), `${name}.png`), await driver.screenshot());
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

// Clicks the element once it can take the click: a popup or a panel sliding in is not
// interactable until it has arrived.
export async function clickNamed(driver, selector, name) {
  const element = await elementNamed(driver, selector, name);
  await waitFor(
    () =>
      driver.elementClick(element).then(
        () => true,
        (error) => {
          // Refused before any event is sent, so a retry clicks once: the element is
          // still sliding in, or a closing menu's backdrop covers it until it fades out.
          if (/element not interactable|element click intercepted/.test(error.message)) return false;
          throw error;
        },
      ),
    `${selector} "${name}" to take a click`,
  );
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

// Unix seconds of a local time, days away from today.
export function localSeconds(dayOffset, hour, minute = 0) {
  const date = new Date();
  date.setDate(date.getDate() + dayOffset);
  date.setHours(hour, minute, 0, 0);
  return Math.floor(date.getTime() / 1000);
}

// The main page, loaded and sized as the task pages' cases want it.
export async function openApp(driver) {
  await waitForPageLoad(driver);
  await openMainPage(driver);
  await sizeMainWindow(driver, 1200, 800);
}

// Goes to a view through its sidebar entry and waits for its heading. My Day's entry holds
// the icon's title besides its label, so the label's own span is clicked there.
export async function openSidebarView(driver, entry, heading = entry) {
  await clickNamed(driver, "[data-slot=sidebar] button, [data-slot=sidebar] button > span", entry);
  await waitFor(
    () => driver.executeScript("return document.querySelector('h1')?.textContent === arguments[0]", [heading]),
    `the ${heading} page`,
  );
}

export const openTasksPage = (driver) => openSidebarView(driver, "Tasks");

// The key actions of Ctrl held down with this key.
const withControl = (key) => [
  { type: "keyDown", value: Keys.control },
  { type: "keyDown", value: key },
  { type: "keyUp", value: key },
  { type: "keyUp", value: Keys.control },
];

// Presses Ctrl with this key, as a user does.
export const pressWithControl = (driver, key) =>
  driver.performActions([{ type: "key", id: "keyboard", actions: withControl(key) }]);

// Replaces the text of the focused field by typing, as a user does.
export async function retypeFocused(driver, text) {
  await driver.performActions([
    {
      type: "key",
      id: "keyboard",
      actions: [
        ...withControl("a"),
        { type: "keyDown", value: Keys.backspace },
        { type: "keyUp", value: Keys.backspace },
        ...[...text].flatMap((key) => [
          { type: "keyDown", value: key },
          { type: "keyUp", value: key },
        ]),
      ],
    },
  ]);
}

export const focusedValue = (driver) => driver.executeScript("return document.activeElement?.value ?? null");

export const dialogOpen = (driver) => driver.executeScript("return document.querySelector('[role=dialog]') !== null");

// The task editor shows its title first and the fields below it a moment later: true once they
// are there too.
export const editorFieldsShown = (driver) => driver.executeScript("return document.querySelector('[role=dialog] textarea') !== null");

// The value of the page's date field under the selector, as a native field gives it:
// "YYYY-MM-DD" or "YYYY-MM-DDTHH:mm" when every part is set, else "".
export const dateFieldValue = (driver, selector) =>
  driver.executeScript(
    `const field = document.querySelector(arguments[0])
     const parts = Object.fromEntries([...field.querySelectorAll("[role=spinbutton]")].map((part) =>
       [part.dataset.part, part.getAttribute("aria-valuenow")]))
     if (Object.values(parts).some((text) => text === null)) return ""
     const pad = (text, digits = 2) => text.padStart(digits, "0")
     const date = pad(parts.year, 4) + "-" + pad(parts.month) + "-" + pad(parts.day)
     // A 12-hour hour with its half of the day (0 AM, 1 PM) on the 24-hour clock.
     const hour = parts.hour12 === undefined ? parts.hour : String((Number(parts.hour12) % 12) + 12 * Number(parts.dayPeriod))
     return hour === undefined ? date : date + "T" + pad(hour) + ":" + pad(parts.minute)`,
    [selector],
  );
