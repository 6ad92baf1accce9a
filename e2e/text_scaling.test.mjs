// The main window under the desktop's text scaling (GDK_DPI_SCALE): at 1, 1.25, 1.5 and 2 a
// window from 768 px wide shows the sidebar, which the toggle button and Ctrl+B collapse and
// expand, and a narrower one offers the sheet, which they open.
import assert from "node:assert/strict";

import { openMainPage, pressWithControl } from "./lib/page.mjs";
import { palvoTest, startPalvo, waitFor } from "./lib/palvo.mjs";
import { Keys } from "./lib/webdriver.mjs";

// The wide sidebar as the page lays it out: "expanded", "collapsed", "hidden" when the style
// sheet hides it, or null when the page offers the sheet instead.
const sidebar = (driver) =>
  driver.executeScript(
    `const root = document.querySelector("[data-slot=sidebar]:not([data-mobile])")
     if (!root) return null
     const box = root.querySelector("[data-slot=sidebar-container]").getBoundingClientRect()
     return box.width > 0 && box.right > 0 ? root.dataset.state : "hidden"`,
  );

// Sizes the main window so that its page is this many CSS pixels wide: the scaling zooms the
// page, so the window is that many times wider in device pixels.
async function sizeInCssPixels(driver, width, scale) {
  let asked = 0;
  await waitFor(async () => {
    if (asked++ % 10 === 0) await driver.setWindowRect({ width: Math.round(width * scale), height: 700 });
    return driver.executeScript(
      "return document.visibilityState === 'visible' && Math.abs(innerWidth - arguments[0]) <= 1",
      [width],
    );
  }, `the main page to be ${width} CSS px wide`);
}

const sheetOpen = (driver) => driver.executeScript("return document.querySelector('[data-mobile=true]') !== null");

// The header's toggle button, pressed from the keyboard: the driver's clicks miss on a zoomed page.
async function pressToggle(driver) {
  await driver.executeScript("document.querySelector('[data-sidebar=trigger]').focus()");
  await driver.pressKeys(Keys.enter);
}

for (const scale of [1, 1.25, 1.5, 2]) {
  palvoTest(`at text scaling ${scale} the sidebar or its sheet is always there to toggle`, { launch: false }, async ({ sandbox, setDriver }) => {
    sandbox.env.GDK_DPI_SCALE = String(scale);
    const driver = await startPalvo(sandbox);
    setDriver(driver);
    await openMainPage(driver);

    // 800 px: a desktop width, below where a 48 rem breakpoint sits under any scaling above 1.
    await sizeInCssPixels(driver, 800, scale);
    const remQuery = await driver.executeScript("return matchMedia('(width >= 48rem)').matches");
    assert.equal(remQuery, scale === 1, "the scaling reaches the page's rem");
    await waitFor(async () => (await sidebar(driver)) === "expanded", "the sidebar shown");
    await pressToggle(driver);
    await waitFor(async () => (await sidebar(driver)) === "collapsed", "the toggle to collapse the sidebar");
    await pressWithControl(driver, "b");
    await waitFor(async () => (await sidebar(driver)) === "expanded", "Ctrl+B to expand the sidebar");

    // 600 px: the sheet, closed until the toggle or Ctrl+B opens it.
    await sizeInCssPixels(driver, 600, scale);
    await waitFor(async () => (await sidebar(driver)) === null, "the sidebar to give way to the sheet");
    assert.equal(await sheetOpen(driver), false);
    await pressToggle(driver);
    await waitFor(() => sheetOpen(driver), "the toggle to open the sheet");
  });
}
