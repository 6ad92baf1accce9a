// The settings view in the real page: choosing a theme and a language stores them in
// settings.yaml, the change event reaches the page, and the shell follows; a stored
// language is in force at the next start, and with no settings file the page ends
// in English whatever the system's language.
import assert from "node:assert/strict";
import { mkdir, writeFile } from "node:fs/promises";
import { join } from "node:path";

import { mainPage, readText, palvoTest, showMainWindow, startPalvo, waitFor, waitForPageLoad } from "./lib/palvo.mjs";

async function openMainPage(driver) {
  await driver.switchToWindowWhere((url) => url === mainPage, `showing ${mainPage}`);
  await waitForPageLoad(driver);
  await waitFor(() => driver.executeScript("return document.querySelector('h1') !== null"), "the main page to mount");
  await showMainWindow(driver);
}

const bodyText = (driver) => driver.executeScript("return document.body.innerText");

// Clicks the sidebar's Settings entry (the only entry in the sidebar's footer).
async function openSettings(driver) {
  const clicked = await driver.executeScript(`
    const button = document.querySelector("[data-slot=sidebar-footer] [data-slot=sidebar-menu-button]");
    if (!button) return false;
    button.click();
    return true;
  `);
  assert.equal(clicked, true, "the sidebar has a Settings entry");
  await waitFor(
    () => driver.executeScript("return document.querySelector('[data-settings-view]') !== null"),
    "the settings view",
  );
}

// Opens a select of the settings view and clicks one of its options.
async function choose(driver, control, option) {
  await driver.executeScript(`document.querySelector('[data-settings-control="${control}"]').click()`);
  await waitFor(
    () => driver.executeScript(`return document.querySelector('[data-settings-option="${option}"]') !== null`),
    `the ${control} options`,
  );
  await driver.executeScript(`
    const item = document.querySelector('[data-settings-option="${option}"]');
    item.dispatchEvent(new PointerEvent("pointerdown", { bubbles: true, pointerType: "mouse" }));
    item.click();
  `);
  await waitFor(
    () => driver.executeScript(`return document.querySelector('[data-settings-control="${control}"]').getAttribute("aria-expanded") !== "true"`),
    `the ${control} options to close`,
  );
}

palvoTest("choosing Dark and Français stores them and turns the shell dark and French", async ({ driver, sandbox }) => {
  await openMainPage(driver);
  await driver.executeAsyncScript(`
    const done = arguments[0];
    window.__e2eSettings = [];
    window.__PALVO_SHELL__
      .listen("palvo/settings-changed", (event) => window.__e2eSettings.push(event.payload))
      .then(() => done(), (reason) => done(String(reason)));
  `);
  await openSettings(driver);
  assert.match(await bodyText(driver), /Preferences/);

  await choose(driver, "theme", "dark");
  await waitFor(
    () => driver.executeScript("return document.documentElement.classList.contains('dark')"),
    "html.dark",
  );
  await choose(driver, "locale", "fr");
  await waitFor(async () => /Préférences/.test(await bodyText(driver)), "the French settings view");
  assert.match(await bodyText(driver), /Paramètres/);

  const settingsFile = join(sandbox.configFolder, "settings.yaml");
  const stored = await waitFor(async () => {
    const text = (await readText(settingsFile)) ?? "";
    return /^locale: fr$/m.test(text) ? text : undefined;
  }, "settings.yaml to hold the French locale");
  assert.match(stored, /^theme: dark$/m);

  const payloads = await waitFor(async () => {
    const seen = await driver.executeScript("return window.__e2eSettings");
    return seen.length >= 2 ? seen : undefined;
  }, "two settings-changed events in the page");
  assert.deepEqual(
    payloads.map((settings) => [settings.theme, settings.locale]),
    [
      ["dark", "en"],
      ["dark", "fr"],
    ],
  );
  assert.equal(await driver.executeScript("return document.documentElement.classList.contains('light')"), false);
});

palvoTest("a stored French locale shows French at start", { launch: false }, async ({ sandbox, setDriver }) => {
  await mkdir(sandbox.configFolder, { recursive: true });
  await writeFile(join(sandbox.configFolder, "settings.yaml"), "locale: fr\ntheme: light\n");
  const driver = await startPalvo(sandbox);
  setDriver(driver);
  await openMainPage(driver);
  await waitFor(async () => /Paramètres/.test(await bodyText(driver)), "the French sidebar");
  assert.match(await bodyText(driver), /Ma journée/);
  assert.equal(await driver.executeScript("return document.documentElement.classList.contains('light')"), true);
});

palvoTest("a French system with no settings file ends in English", { launch: false }, async ({ sandbox, setDriver }) => {
  sandbox.env.LANGUAGE = "fr";
  sandbox.env.LANG = "fr_FR.UTF-8";
  const driver = await startPalvo(sandbox);
  setDriver(driver);
  await openMainPage(driver);
  // The page sees a French system: the browser's languages and Intl's locale.
  assert.deepEqual(
    await driver.executeScript("return [navigator.language, new Intl.DateTimeFormat().resolvedOptions().locale]"),
    ["fr", "fr"], // LANGUAGE comes before LANG
  );
  await waitFor(async () => /\bSettings\b/.test(await bodyText(driver)), "the English sidebar");
  assert.match(await bodyText(driver), /My Day/);
  assert.doesNotMatch(await bodyText(driver), /Paramètres|Ma journée/);
  // The start stores only the easy-mode window's placement: the other keys keep their defaults.
  const file = await readText(join(sandbox.configFolder, "settings.yaml"));
  assert.match(file, /^locale: en\ntheme: system\nproject_order: \[\]\neasy_mode_opacity: 100\neasy_mode_monitor_recency:\n- /);
});
