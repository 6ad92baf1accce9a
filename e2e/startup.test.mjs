// Start-up as a user sees it: the main window, the first log line, a second launch.
import assert from "node:assert/strict";

import { easyModePage, mainPage, palvoTest, readText, runPalvo, startPalvo, waitFor } from "./lib/palvo.mjs";

const initializedLine =
  /^\[\d{4}-\d\d-\d\d\]\[\d\d:\d\d:\d\d\]\[palvo_lib\]\[INFO\] Palvo backend diagnostics initialized$/m;

palvoTest("the main window shows the entry page of the app's origin", async ({ driver }) => {
  // The session starts on the main web view.
  const url = await driver.executeScript("return document.URL");
  assert.equal(url, mainPage);
  assert.equal(await driver.executeScript("return window.__PALVO_SHELL__?.isShell === true"), true);
  const windows = await driver.loadedWindows();
  assert.ok(
    windows.some((window) => window.url === mainPage),
    `a window with ${mainPage} among ${JSON.stringify(windows)}`,
  );
  assert.ok(!windows.some((window) => window.url !== mainPage && window.url !== easyModePage));
});

// Both pages run in one web process; the easy-mode page waits until the main window has shown,
// which the main page asks for after its first render, so after its load.
palvoTest("the easy-mode page starts loading only after the main page has loaded", async ({ driver }) => {
  const mainLoaded = await waitFor(
    () =>
      driver.executeScript(
        `const [entry] = performance.getEntriesByType("navigation");
         return entry && entry.loadEventEnd > 0 ? performance.timeOrigin + entry.loadEventEnd : false`,
      ),
    "the main page's load",
  );
  await driver.switchToWindowWhere((url) => url === easyModePage, "showing the easy-mode page");
  const easyStarted = await driver.executeScript("return performance.timeOrigin");
  assert.ok(easyStarted >= mainLoaded, `the easy-mode page started ${mainLoaded - easyStarted} ms before the main page had loaded`);
});

palvoTest("start-up writes the diagnostics line to the log file", async ({ sandbox }) => {
  const log = await waitFor(async () => {
    const text = await readText(sandbox.logFile);
    return text !== null && initializedLine.test(text) ? text : undefined;
  }, `the diagnostics line in ${sandbox.logFile}`);
  assert.equal(log.match(new RegExp(initializedLine.source, "gm")).length, 1);
});

palvoTest("a second launch hands over, exits 0 and leaves the log alone", async ({ driver, sandbox }) => {
  await waitFor(async () => initializedLine.test((await readText(sandbox.logFile)) ?? ""), "the first instance's log");
  await waitFor(
    async () => (await driver.executeScript("return document.readyState")) === "complete",
    "the main page to load",
  );
  // The first instance's pages go on logging as they start; only the back end's own
  // lines tell whether the second launch wrote anything.
  const backEndLines = async () =>
    ((await readText(sandbox.logFile)) ?? "").split("\n").filter((line) => !/^\[[^\]]*\]\[[^\]]*\]\[webview[:\]]/.test(line));
  const before = await backEndLines();

  const second = await runPalvo(sandbox, { args: ["/some/file.txt"] });
  assert.equal(second.code, 0, `second launch status (stderr: ${second.stderr})`);

  assert.deepEqual(await backEndLines(), before);
  // The first instance still answers.
  assert.equal(await driver.executeScript("return document.URL"), mainPage);
});

palvoTest("without PALVO_AUTOMATION no driver gets in", { launch: false }, async ({ sandbox }) => {
  await assert.rejects(startPalvo(sandbox, { automation: false, sessionTimeoutMs: 15_000 }));
});
