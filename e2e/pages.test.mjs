// The pages in the real web view: the main window shown by its page, the sidebar, the page
// console in the log, and pictures of the light and dark shell and of its four languages.
import assert from "node:assert/strict";
import { mkdir, writeFile } from "node:fs/promises";
import { join } from "node:path";

import { nextFrame, openMainPage, sizeMainWindow } from "./lib/page.mjs";
import { artifactsFolder, invokeOk, palvoTest, readText, waitFor } from "./lib/palvo.mjs";

// A log line written by a page: "[date][time][webview:<location>][LEVEL] message".
function pageLine(level, message) {
  const text = message.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
  return new RegExp(`^\\[[^\\]]+\\]\\[[^\\]]+\\]\\[webview:([^\\]]+)\\]\\[${level}\\] ${text}$`, "m");
}

const showFailedLine = pageLine("ERROR", "Failed to show main window");

const isVisible = (driver) => driver.executeScript("return document.visibilityState === 'visible'");

// Visible once show_main_window has answered; a failed request is written to the log by the
// page, and then there is nothing to wait for.
async function waitForMainWindow(driver, sandbox) {
  await waitFor(async () => {
    if (await isVisible(driver)) return true;
    const log = (await readText(sandbox.logFile)) ?? "";
    if (showFailedLine.test(log)) throw new Error(`the page could not show its window:\n${log}`);
    return undefined;
  }, "the main window to be shown");
}

const sidebarState = (driver) =>
  driver.executeScript("return document.querySelector('[data-slot=sidebar]')?.getAttribute('data-state') ?? null");

async function picturesFolder() {
  const folder = join(artifactsFolder, "pages");
  await mkdir(folder, { recursive: true });
  return folder;
}

const pressCtrlB = (driver) =>
  driver.executeScript(
    "document.dispatchEvent(new KeyboardEvent('keydown', { key: 'b', ctrlKey: true, bubbles: true, cancelable: true }))",
  );

palvoTest("the main window becomes visible after its page mounts", async ({ driver, sandbox }) => {
  await openMainPage(driver);
  await waitForMainWindow(driver, sandbox);
  // The page reported no failure while it started.
  assert.doesNotMatch((await readText(sandbox.logFile)) ?? "", /\]\[webview[:\]][^\n]*\[(WARN|ERROR)\]/);
});

palvoTest("Ctrl+B collapses and expands the sidebar", async ({ driver }) => {
  await openMainPage(driver);
  await sizeMainWindow(driver, 1100, 720);
  assert.equal(await sidebarState(driver), "expanded");
  await pressCtrlB(driver);
  await waitFor(async () => (await sidebarState(driver)) === "collapsed", "the sidebar to collapse");
  await waitFor(() => driver.executeScript("return document.getAnimations().length === 0"), "the width transition to end");
  await writeFile(join(await picturesFolder(), "main-collapsed.png"), await driver.screenshot());
  await pressCtrlB(driver);
  await waitFor(async () => (await sidebarState(driver)) === "expanded", "the sidebar to expand");
});

palvoTest("in a narrow window the sidebar is a sheet that Ctrl+B opens", async ({ driver }) => {
  await openMainPage(driver);
  await sizeMainWindow(driver, 600, 700);
  const sheetOpen = () => driver.executeScript("return document.querySelector('[data-mobile=true]') !== null");
  // The side panel is gone and the sheet starts closed.
  await waitFor(async () => (await sidebarState(driver)) === null, "the wide sidebar to give way to the sheet");
  assert.equal(await sheetOpen(), false);
  await pressCtrlB(driver);
  await waitFor(sheetOpen, "the sidebar sheet to open");
  await driver.executeScript("document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }))");
  await waitFor(async () => (await sidebarState(driver)) === null || !(await sheetOpen()), "the sheet to close");
  await writeFile(join(await picturesFolder(), "main-narrow.png"), await driver.screenshot());
});

palvoTest("the page's console reaches Palvo.log with the webview target", async ({ driver, sandbox }) => {
  await openMainPage(driver);
  const marker = `page console check ${Date.now()}`;
  await driver.executeScript("console.warn(arguments[0], 'not forwarded'); console.debug('below info')", [marker]);
  const diagnostics = new RegExp(pageLine("INFO", "Palvo frontend diagnostics initialized").source, "gm");
  // The easy-mode page starts once the main window has shown: its line may come after the marker.
  const log = await waitFor(async () => {
    const text = (await readText(sandbox.logFile)) ?? "";
    return text.includes(marker) && (text.match(diagnostics)?.length ?? 0) >= 2 ? text : undefined;
  }, `"${marker}" and both pages' start-up lines in ${sandbox.logFile}`);
  assert.match(log, new RegExp(`\\]\\[webview[:\\]][^\\n]*\\[WARN\\] ${marker}$`, "m"));
  assert.doesNotMatch(log, /not forwarded|below info/);
  // The start-up line names where in the page's own code it was sent from.
  const [, location] = log.match(pageLine("INFO", "Palvo frontend diagnostics initialized"));
  assert.match(location, /^\/assets\/index-[\w-]+\.js:\d+:\d+$/);
  // One line per page: the main window's and the easy-mode window's.
  assert.equal(log.match(diagnostics).length, 2);
});

palvoTest("pictures of the light and the dark shell", async ({ driver }) => {
  await openMainPage(driver);
  await sizeMainWindow(driver, 1100, 720);
  const folder = await picturesFolder();
  const backgrounds = [];
  for (const theme of ["light", "dark"]) {
    await driver.executeScript(
      "document.documentElement.classList.remove('light', 'dark'); document.documentElement.classList.add(arguments[0])",
      [theme],
    );
    await nextFrame(driver);
    await writeFile(join(folder, `main-${theme}.png`), await driver.screenshot());
    backgrounds.push(await driver.executeScript("return getComputedStyle(document.body).backgroundColor"));
  }
  // The body takes the --background token of each palette.
  assert.deepEqual(backgrounds, ["oklch(1 0 0)", "oklch(0.145 0 0)"]);
  // Nothing in the sidebar is wider than it: no horizontal scroll bar.
  const content = await driver.executeScript(
    "const c = document.querySelector('[data-slot=sidebar-content]'); return [c.scrollWidth, c.clientWidth]",
  );
  assert.ok(content[0] <= content[1], `the sidebar's content is ${content[0]} px wide in ${content[1]} px`);
});

palvoTest("pictures of the shell in its four languages", async ({ driver }) => {
  await openMainPage(driver);
  await sizeMainWindow(driver, 1100, 720);
  const folder = await picturesFolder();
  const sidebarTexts = {
    "zh-Hans": ["今日", "任务", "设置"],
    "zh-Hant": ["今日", "任務", "設定"],
    fr: ["Ma journée", "Tâches", "Paramètres"],
    en: ["My Day", "Tasks", "Settings"],
  };
  for (const [locale, texts] of Object.entries(sidebarTexts)) {
    // The settings change reaches the page as its change event.
    await invokeOk(driver, "update_settings", { input: { locale } });
    await waitFor(async () => {
      const sidebar = await driver.executeScript("return document.querySelector('[data-slot=sidebar]')?.innerText ?? ''");
      return texts.every((text) => sidebar.includes(text));
    }, `the sidebar in ${locale}`);
    await nextFrame(driver);
    await writeFile(join(folder, `main-${locale}.png`), await driver.screenshot());
  }
});
