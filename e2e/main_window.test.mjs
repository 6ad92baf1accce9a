// The main window and the tray as a user meets them: the page asks for the
// window, closing only hides it while a tray shows the icon (a StatusNotifier host
// or an XEmbed system tray) and quits without one, a second launch brings it back,
// and Quit in the tray menu, logging out or a SIGTERM end palvo with status 0, its
// window's place kept for the next start.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { access, mkdir, readFile, writeFile } from "node:fs/promises";
import { join } from "node:path";
import { promisify } from "node:util";

import {
  closeWindow,
  launchPalvo,
  lightShareFromMap,
  moveAndResizeWindow,
  TrayMenu,
  visibleWindow,
  within,
} from "./lib/desktop.mjs";
import { nextFrame, openMainPage } from "./lib/page.mjs";
import { identifier, invokeOk, palvoTest, runPalvo, showMainWindow, waitFor, waitForPageLoad } from "./lib/palvo.mjs";
import { startPanel } from "./lib/real_panel.mjs";

const title = "Palvo";

async function secondLaunch(sandbox) {
  const second = await runPalvo(sandbox);
  assert.equal(second.code, 0, `second launch status (stderr: ${second.stderr})`);
}

// Runs the body with a background palvo whose tray menu is up; palvo ends afterwards.
async function withPalvo(sandbox, body) {
  const palvo = launchPalvo(sandbox);
  try {
    return await body(palvo, await TrayMenu.of(palvo));
  } finally {
    await palvo.kill();
  }
}

const shown = () => waitFor(() => visibleWindow(title), "the main window to show");
const hidden = () => waitFor(async () => (await visibleWindow(title)) === undefined, "the main window to hide");

palvoTest("the main window shows once its page calls show_main_window", async ({ driver }) => {
  const answer = await driver.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     window.__PALVO_SHELL__.invoke("show_main_window").then(
       (value) => done({ fulfilled: value }), (value) => done({ rejected: value }));`,
  );
  assert.deepEqual(answer, { fulfilled: null });
  await shown();
});

// The desktop ties the running window to its menu entry by the window's class.
palvoTest("the main window's class is the one its desktop entry names", async ({ driver }) => {
  await driver.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     window.__PALVO_SHELL__.invoke("show_main_window").then(done, done);`,
  );
  const window = await shown();
  const { stdout } = await promisify(execFile)("xprop", ["-id", window.id, "WM_CLASS"]);
  const windowClass = stdout.match(/^WM_CLASS\(STRING\) = "([^"]*)", "([^"]*)"$/m);
  assert.ok(windowClass, `WM_CLASS of the main window: ${stdout}`);
  const entry = await readFile(new URL("../data/palvo.desktop", import.meta.url), "utf8");
  assert.equal(windowClass[2], entry.match(/^StartupWMClass=(.*)$/m)?.[1]);
});

palvoTest("the tray menu offers Show / Hide, My Day and Quit", { launch: false }, ({ sandbox }) =>
  withPalvo(sandbox, async (palvo, menu) => {
    const entries = (await menu.entries()).map((entry) => (entry.separator ? "-" : entry.label));
    assert.deepEqual(entries, ["Show / Hide Palvo", "My Day", "-", "Quit"]);
    assert.equal(await visibleWindow(title), undefined, "the main window starts hidden");
  }),
);

palvoTest(
  "closing the main window hides it; palvo keeps running and a second launch shows it again",
  { launch: false },
  ({ sandbox }) =>
    withPalvo(sandbox, async (palvo, menu) => {
      await secondLaunch(sandbox);
      await shown();

      await closeWindow(title);
      await hidden();
      assert.ok(palvo.running(), `palvo still runs (output: ${palvo.output()})`);
      assert.equal((await menu.entries()).length, 4, "the tray stays");

      await secondLaunch(sandbox);
      await shown();
      assert.ok(palvo.running());
    }),
);

palvoTest(
  "Show / Hide in the tray menu toggles the main window and My Day reveals it",
  { launch: false },
  ({ sandbox }) =>
    withPalvo(sandbox, async (palvo, menu) => {
      await menu.click("Show / Hide Palvo");
      await shown();
      await menu.click("Show / Hide Palvo");
      await hidden();
      await menu.click("My Day");
      await shown();
    }),
);

palvoTest(
  "Quit in the tray menu exits 0 and the next start puts the moved, resized window back",
  { launch: false },
  async ({ sandbox }) => {
    // Fits the 1280 x 800 screen with its frame, so the window manager keeps it there.
    const place = { x: 150, y: 100, width: 700, height: 500 };
    const first = launchPalvo(sandbox);
    let next;
    try {
      const menu = await TrayMenu.of(first);
      await secondLaunch(sandbox);
      await shown();
      await moveAndResizeWindow(title, place);
      const before = await waitFor(async () => {
        const window = await visibleWindow(title);
        return window?.width === place.width && window?.height === place.height ? window : undefined;
      }, "the window to take its new size");

      await menu.click("Quit");
      const ended = await within(first.exited, 20_000, "palvo to end after Quit");
      assert.deepEqual(ended, { code: 0, signal: null }, `exit (output: ${first.output()})`);

      const saved = JSON.parse(await readFile(join(sandbox.configFolder, ".window-state.json"), "utf8"));
      assert.equal(saved.main.width, place.width);
      assert.equal(saved.main.height, place.height);
      assert.equal(saved.main.x, place.x);
      assert.equal(saved.main.y, place.y);

      next = launchPalvo(sandbox);
      const nextMenu = await TrayMenu.of(next);
      await secondLaunch(sandbox);
      const after = await shown();
      assert.deepEqual(
        { x: after.x, y: after.y, width: after.width, height: after.height },
        { x: before.x, y: before.y, width: before.width, height: before.height },
      );

      await nextMenu.click("Quit");
      assert.deepEqual(await within(next.exited, 20_000, "the next palvo to end after Quit"), {
        code: 0,
        signal: null,
      });
    } finally {
      await first.kill();
      await next?.kill();
    }
  },
);

// The main window's record in the window-state file.
async function savedMain(sandbox) {
  return JSON.parse(await readFile(join(sandbox.configFolder, ".window-state.json"), "utf8")).main;
}

// Starts palvo in the background and shows its main window as a second launch does.
async function launchShown(sandbox, options) {
  const palvo = launchPalvo(sandbox, options);
  const menu = options?.ownBus ? undefined : await TrayMenu.of(palvo);
  if (options?.ownBus) {
    const socket = join(sandbox.env.XDG_RUNTIME_DIR, `${identifier}-sic.sock`);
    await waitFor(() => access(socket).then(() => true, () => false), "palvo to listen for a second launch");
  }
  await secondLaunch(sandbox);
  return { palvo, menu, window: await shown() };
}

async function endsWithStatus0(palvo, description) {
  assert.deepEqual(await within(palvo.exited, 20_000, description), { code: 0, signal: null },
    `exit (output: ${palvo.output()})`);
}

// Fits the 1280 x 800 screen with its frame, so the window manager keeps it there.
const place = { x: 150, y: 100, width: 700, height: 500 };

async function moveTo(place) {
  await moveAndResizeWindow(title, place);
  await waitFor(async () => {
    const window = await visibleWindow(title);
    return window?.width === place.width && window?.height === place.height ? window : undefined;
  }, "the window to take its new size");
}

palvoTest("closing the main window, then Quit in the tray menu, keeps its place", { launch: false },
  async ({ sandbox }) => {
    const { palvo, menu } = await launchShown(sandbox);
    try {
      await moveTo(place);
      await closeWindow(title);
      await hidden();
      await menu.click("Quit");
      await endsWithStatus0(palvo, "palvo to end after Quit");
      const saved = await savedMain(sandbox);
      assert.deepEqual({ x: saved.x, y: saved.y, width: saved.width, height: saved.height }, place);
    } finally {
      await palvo.kill();
    }
  },
);

palvoTest("a window saved maximized keeps its place from before maximizing over two restarts",
  { launch: false },
  async ({ sandbox }) => {
    await mkdir(sandbox.configFolder, { recursive: true });
    const record = { width: 700, height: 500, x: 300, y: 200, prev_x: 300, prev_y: 200, maximized: true,
      visible: true, decorated: true, fullscreen: false };
    await writeFile(join(sandbox.configFolder, ".window-state.json"), JSON.stringify({ main: record }));
    for (let run = 1; run <= 2; ++run) {
      const { palvo, menu } = await launchShown(sandbox);
      try {
        await waitFor(async () => (await visibleWindow(title))?.width > 1000, "the window to be maximized");
        await menu.click("Quit");
        await endsWithStatus0(palvo, `palvo to end after Quit (run ${run})`);
      } finally {
        await palvo.kill();
      }
      const saved = await savedMain(sandbox);
      assert.equal(saved.maximized, true, `run ${run}`);
      assert.deepEqual({ prev_x: saved.prev_x, prev_y: saved.prev_y }, { prev_x: 300, prev_y: 200 }, `run ${run}`);
    }
  },
);

palvoTest("SIGTERM, as logging out sends, saves the window's place and exits 0", { launch: false },
  async ({ sandbox }) => {
    const { palvo, menu } = await launchShown(sandbox);
    try {
      await moveTo(place);
      // The X server reports the new size before palvo has handled its configure event, and
      // the signal is taken as soon as the loop is idle: a call through palvo's loop comes
      // after the events the server sent it before.
      await menu.entries();
      palvo.signal("SIGTERM");
      await endsWithStatus0(palvo, "palvo to end after SIGTERM");
      const saved = await savedMain(sandbox);
      assert.deepEqual({ x: saved.x, y: saved.y, width: saved.width, height: saved.height }, place);
    } finally {
      await palvo.kill();
    }
  },
);

palvoTest("without a tray host, closing the main window quits as Quit does", { launch: false },
  async ({ sandbox }) => {
    const { palvo } = await launchShown(sandbox, { ownBus: true });
    try {
      await moveTo(place);
      await closeWindow(title);
      await endsWithStatus0(palvo, "palvo to end after the close");
      const saved = await savedMain(sandbox);
      assert.deepEqual({ x: saved.x, y: saved.y }, { x: place.x, y: place.y });
    } finally {
      await palvo.kill();
    }
  },
);

// lxpanel with a system tray (XEmbed, no StatusNotifier watcher) on the tests' display,
// configured in the sandbox's home, until the returned stop() ends it.
const startXembedTray = (sandbox) => startPanel({ ...sandbox.env, HOME: sandbox.root }, "lxpanel");

palvoTest("under an XEmbed system tray, closing the main window hides it and palvo keeps running",
  { launch: false },
  async ({ sandbox }) => {
    const stopTray = await startXembedTray(sandbox);
    let palvo;
    try {
      // A bus of its own: no StatusNotifier watcher, only the tray on the display.
      ({ palvo } = await launchShown(sandbox, { ownBus: true }));
      await closeWindow(title);
      await hidden();
      // A second launch ends at once only when it hands over to a running palvo.
      await secondLaunch(sandbox);
      await shown();
      assert.ok(palvo.running(), `palvo still runs (output: ${palvo.output()})`);
    } finally {
      await palvo?.kill();
      await stopTray();
    }
  },
);

palvoTest("a page's window.close() hides the main window as the close button does", async ({ driver }) => {
  await waitForPageLoad(driver);
  await showMainWindow(driver);
  await shown();
  // The page shows its window itself once it has mounted; that must not come after the close.
  await openMainPage(driver);
  await nextFrame(driver);
  await driver.executeScript("window.close()");
  await hidden();
  assert.ok(await invokeOk(driver, "get_settings"), "palvo still answers the page");
});

palvoTest("with the dark theme the main window shows no light frame before its page paints",
  { launch: false },
  async ({ sandbox }) => {
    await mkdir(sandbox.configFolder, { recursive: true });
    await writeFile(join(sandbox.configFolder, "settings.yaml"), "theme: dark\n");
    const palvo = launchPalvo(sandbox);
    try {
      await TrayMenu.of(palvo);
      const frames = lightShareFromMap(title);
      await secondLaunch(sandbox);
      const shares = await frames;
      const listed = shares.map((share) => share.toFixed(3)).join(" ");
      // The last picture shows the page painted (its text is light), the ones before it the
      // colour the window had until then.
      assert.ok(shares.at(-1) > 0, `the page never painted; light share of each picture: ${listed}`);
      assert.deepEqual(shares.filter((share) => share > 0.2), [], `light share of each picture: ${listed}`);
    } finally {
      await palvo.kill();
    }
  },
);

palvoTest("with a runtime folder that does not exist palvo starts and a second launch is handed over",
  { launch: false },
  async ({ sandbox }) => {
    sandbox.env.XDG_RUNTIME_DIR = join(sandbox.root, "gone");
    const palvo = launchPalvo(sandbox);
    try {
      const menu = await TrayMenu.of(palvo);
      await secondLaunch(sandbox);
      await shown();
      assert.equal(palvo.running(), true);
      await menu.click("Quit");
      await endsWithStatus0(palvo, "palvo to end after Quit");
    } finally {
      await palvo.kill();
    }
  },
);
