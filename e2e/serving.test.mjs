// The app's own origin as the page sees it: what it serves and with which
// headers, and what the web view refuses (other origins, in the top frame and in
// frames inside the page).
import assert from "node:assert/strict";
import { mkdir, writeFile } from "node:fs/promises";
import { join } from "node:path";

import {
  artifactsFolder,
  easyModePage,
  invokeOk,
  mainPage,
  palvoTest,
  readText,
  showMainWindow,
  waitFor,
  waitForPageLoad,
} from "./lib/palvo.mjs";

const appOrigin = "palvo://localhost";

// Waits until the shell has logged the refusal of this navigation.
function waitForRefusal(sandbox, target) {
  return waitFor(
    async () => ((await readText(sandbox.logFile)) ?? "").includes(`refused navigation of window main to ${target}`),
    `the refusal of ${target} in the log`,
  );
}

palvoTest("the main page renders with its style sheet, font and modules", async ({ driver }) => {
  await waitForPageLoad(driver);
  const page = await driver.executeScript(`
    return {
      sheets: [...document.styleSheets].map((sheet) => ({ href: sheet.href, rules: sheet.cssRules.length })),
      modules: [...document.scripts].map((script) => ({ type: script.type, src: script.src })),
      links: [...document.querySelectorAll("link[href]")].map((link) => link.href),
      fontFamily: getComputedStyle(document.body).fontFamily,
    };`);

  // Libraries may add inline style elements; every linked sheet comes from the app.
  const linked = page.sheets.filter((sheet) => sheet.href !== null);
  assert.ok(linked.length >= 1, JSON.stringify(page.sheets));
  for (const sheet of linked) {
    assert.match(sheet.href, /^palvo:\/\/localhost\/assets\/index-[^/]+\.css$/);
    assert.ok(sheet.rules > 0, `${sheet.href} has rules`);
  }
  assert.ok(page.modules.length >= 1, JSON.stringify(page.modules));
  for (const module of page.modules) {
    assert.equal(module.type, "module");
    assert.ok(module.src.startsWith(`${appOrigin}/assets/`), module.src);
  }
  for (const link of page.links) assert.ok(link.startsWith(`${appOrigin}/`), link);
  // The entry module renders after the load event.
  await waitFor(
    async () => (await driver.executeScript(`return document.getElementById("root")?.childElementCount ?? 0`)) > 0,
    "the entry module to render into #root",
  );
  assert.match(page.fontFamily, /^"?Inter\b/);

  const faces = await waitFor(async () => {
    const list = await driver.executeScript(
      "return [...document.fonts].map((face) => ({ family: face.family, status: face.status }))",
    );
    return list.some((face) => /^Inter\b/.test(face.family) && face.status === "loaded") ? list : undefined;
  }, "an Inter face to load");
  assert.ok(faces.every((face) => face.status !== "error"), JSON.stringify(faces));
  assert.equal(await driver.executeScript(`return document.fonts.check('16px "Inter Variable"')`), true);
});

palvoTest("the visible main window can be captured", async ({ driver }) => {
  await waitForPageLoad(driver);
  await showMainWindow(driver);
  const png = await driver.screenshot(30_000);
  assert.equal(png.subarray(0, 8).toString("hex"), "89504e470d0a1a0a", "a PNG");
  const { width, height } = await driver.windowRect();
  assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [width, height]);
  const folder = join(artifactsFolder, "serving");
  await mkdir(folder, { recursive: true });
  await writeFile(join(folder, "main-page.png"), png);
});

const topNavigations = [
  { name: "another origin", target: "https://example.com/" },
  { name: "a data URL", target: "data:text/html,<p>elsewhere</p>" },
];

palvoTest("the top frame is never navigated off the app's origin", async ({ driver, sandbox }) => {
  await waitForPageLoad(driver);
  await driver.executeScript("window.__e2eMarker = 'still here'");
  for (const { name, target } of topNavigations) {
    await driver.executeScript("const [target] = arguments; setTimeout(() => { location.href = target; }, 0)", [
      target,
    ]);
    await waitForRefusal(sandbox, target);
    assert.equal(await driver.executeScript("return document.URL"), mainPage, name);
    assert.equal(await driver.executeScript("return window.__e2eMarker"), "still here", `${name}: no reload`);
  }
  // A new window gets nothing either: the call gives no window, and none appears.
  const opened = await driver.executeScript(
    "const [target] = arguments; return window.open(target) === null",
    ["https://example.com/popup"],
  );
  assert.equal(opened, true, "window.open gave no window");
  // Only palvo's own two windows: the main one and the easy-mode one.
  assert.deepEqual((await driver.loadedWindows()).map((window) => window.url).sort(), [mainPage, easyModePage].sort());
});

// Adds an iframe set up by the script (which gets the frame as `frame`) and
// makes it the current browsing context.
async function enterFrame(driver, setup) {
  await driver.executeScript(
    `const frame = document.createElement("iframe");
     frame.id = "e2e-frame";
     ${setup}
     document.body.appendChild(frame);`,
  );
  await driver.switchToFrame(0);
}

const frames = [
  { name: "a data URL frame", setup: `frame.src = "data:text/html,<p id=foreign>x</p>";`, refused: "data:text/html" },
  { name: "a srcdoc frame", setup: `frame.srcdoc = "<p id=foreign>x</p>";`, refused: "about:srcdoc" },
  { name: "a frame of another origin", setup: `frame.src = "https://example.com/";`, refused: "https://example.com/" },
];

palvoTest("frames inside the page load nothing foreign and get no page API", async ({ driver, sandbox }) => {
  await waitForPageLoad(driver);
  for (const { name, setup, refused } of frames) {
    await enterFrame(driver, setup);
    try {
      await waitForRefusal(sandbox, refused);
      const frame = await driver.executeScript(`return {
        url: location.href,
        foreign: document.getElementById("foreign") !== null,
        api: typeof window.__PALVO_SHELL__,
      }`);
      assert.deepEqual(frame, { url: "about:blank", foreign: false, api: "undefined" }, name);
    } finally {
      await driver.switchToFrame(null);
      await driver.executeScript(`document.getElementById("e2e-frame").remove()`);
    }
  }
});

palvoTest(
  "a frame of an opaque origin can call no command",
  async ({ driver }) => {
    await waitForPageLoad(driver);
    const settingsBefore = await invokeOk(driver, "get_settings");
    await enterFrame(driver, `frame.sandbox = "allow-scripts";`);
    let inside;
    try {
      inside = await driver.executeAsyncScript(`
        const done = arguments[0];
        const channel = window.webkit?.messageHandlers?.palvo;
        const post = (cmd, args) => channel
          ? channel.postMessage(JSON.stringify({ cmd, args })).then(
              (reply) => ({ answered: reply }),
              (error) => ({ failed: String(error) }))
          : Promise.resolve({ noChannel: true });
        Promise.all([
          post("greet", { name: "Eve" }),
          post("update_settings", { input: { theme: "light" } }),
          post("plugin:event|listen", { event: "palvo/settings-changed", handler: 1 }),
        ]).then((results) => done({ origin: self.origin, api: typeof window.__PALVO_SHELL__, results }));
      `);
    } finally {
      await driver.switchToFrame(null);
    }
    assert.equal(inside.origin, "null");
    assert.equal(inside.api, "undefined");
    for (const result of inside.results)
      assert.ok(!result.answered?.ok, `a call from the frame was answered: ${JSON.stringify(inside.results)}`);
    assert.deepEqual(await invokeOk(driver, "get_settings"), settingsBefore);
  },
);

const entryPaths = ["/index.html", "/", "/settings", "/index", "/settings/deeper?view=x"];

palvoTest("the entry page goes out without a policy header, also for unknown paths", async ({ driver }) => {
  await waitForPageLoad(driver);
  const responses = await driver.executeAsyncScript(
    `const [paths, done] = arguments;
     Promise.all(paths.map(async (path) => {
       const response = await fetch(path);
       return { path, status: response.status, headers: [...response.headers.keys()].sort(),
                type: response.headers.get("content-type"), body: await response.text() };
     })).then(done, (error) => done(String(error)));`,
    [entryPaths],
  );
  assert.ok(Array.isArray(responses), String(responses));
  const [entry] = responses;
  assert.match(entry.body, /^<!doctype html>/i);
  for (const response of responses) {
    assert.equal(response.status, 200, response.path);
    assert.equal(response.type, "text/html", response.path);
    assert.deepEqual(response.headers, ["access-control-allow-origin", "content-type"], response.path);
    assert.equal(response.body, entry.body, `${response.path} serves the entry page`);
  }
});
