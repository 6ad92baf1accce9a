// The easy-mode window after the displays change, each test on a screen of its own:
// a smaller mode of the one output brings it inside the new work area and the old
// mode gives the old place back; a work area that shrinks (openbox's margins) moves
// it in; and Quit right after a change still ends palvo with status 0.
import assert from "node:assert/strict";
import { join } from "node:path";

import { TrayMenu, launchPalvo, visibleWindow, within } from "./lib/desktop.mjs";
import { easyModePage, invokeOk, mainPage, palvoTest, readText, startPalvo, waitFor } from "./lib/palvo.mjs";
import { PrivateScreen } from "./lib/screen.mjs";

const title = "Palvo Easy";

// The body runs with palvo's sandbox, the X tools and this process on a screen of its own.
async function onOwnScreen(sandbox, body) {
  const screen = await PrivateScreen.start({ width: 1280, height: 800 });
  const display = process.env.DISPLAY;
  process.env.DISPLAY = screen.display;
  sandbox.env.DISPLAY = screen.display;
  try {
    await body(screen);
  } finally {
    process.env.DISPLAY = display;
    await screen.stop();
  }
}

// palvo under the driver on the screen; the body gets the driver, stopped after it.
async function withPalvoOn(sandbox, setDriver, body) {
  const driver = await startPalvo(sandbox);
  setDriver(driver);
  try {
    await driver.switchToWindowWhere((url) => url === easyModePage, "showing the easy-mode page");
    await waitFor(async () => (await driver.executeScript("return document.readyState")) === "complete", "the page");
    // The page folds a window docked at an edge of a screen nobody points at into its tab;
    // these cases are about the recovery's places, so the page is taken away and the
    // commands go through the main window's.
    await driver.executeScript("location.replace('about:blank')");
    await driver.switchToWindowWhere((url) => url === mainPage, "the main page");
    await waitFor(async () => (await driver.executeScript("return document.readyState")) === "complete", "the main page");
    await body(driver);
  } finally {
    await driver.stop();
    setDriver(undefined);
  }
}

function inside(window, area) {
  return (
    window.x >= area.x &&
    window.y >= area.y &&
    window.x + window.width <= area.x + area.width &&
    window.y + window.height <= area.y + area.height
  );
}

async function windowWhere(check, description) {
  return waitFor(async () => {
    const window = await visibleWindow(title);
    return window && check(window) ? window : undefined;
  }, description);
}

async function settings(sandbox) {
  return (await readText(join(sandbox.configFolder, "settings.yaml"))) ?? "";
}

// A settlement's block in settings.yaml, from its key's line to the next key.
function settlementBlock(file, key) {
  const match = file.match(new RegExp(`\\n  ${key}:\\n(    .*\\n)+`));
  assert.ok(match, `no settlement ${key} in\n${file}`);
  return match[0];
}

palvoTest(
  "a smaller mode brings the window inside the work area, and the old mode gives the old place back",
  { launch: false },
  async ({ sandbox, setDriver }) => {
    await onOwnScreen(sandbox, async (screen) => {
      await withPalvoOn(sandbox, setDriver, async (driver) => {
        const area = await screen.workArea();
        await windowWhere((window) => window.x === area.x && window.y === area.y, "the window at start");
        const settled = await invokeOk(driver, "settle_easy_mode_window", {
          windowPosition: { x: area.x + area.width - 370, y: area.y + 100 },
        });
        assert.equal(settled.clippedEdge, "right");
        const oldKey = settled.activeMonitorKey;
        const oldPlace = await windowWhere((window) => window.x === area.x + area.width - 360, "docked right");
        const oldBlock = settlementBlock(await settings(sandbox), oldKey);

        await screen.switchMode(1024, 768);

        const smaller = await waitFor(async () => {
          const now = await screen.workArea();
          return now.width === 1024 ? now : undefined;
        }, "the smaller work area");
        await windowWhere((window) => inside(window, smaller), "the window inside 1024 x 768");
        const moved = await invokeOk(driver, "get_easy_mode_snapshot");
        assert.notEqual(moved.activeMonitorKey, oldKey);
        const file = await waitFor(async () => {
          const text = await settings(sandbox);
          const stored = text.includes(`easy_mode_monitor_recency:\n- ${moved.activeMonitorKey}\n`);
          return stored && text.includes(`\n- ${oldKey}\n`) ? text : undefined;
        }, "the new settlement stored first");
        settlementBlock(file, moved.activeMonitorKey);
        assert.ok(file.includes(oldBlock), `the old settlement changed:\n${file}`);

        await screen.switchMode(1280, 800);

        await windowWhere(
          (window) => window.x === oldPlace.x && window.y === oldPlace.y,
          `the old place again (${oldPlace.x}, ${oldPlace.y})`,
        );
        const back = await invokeOk(driver, "get_easy_mode_snapshot");
        assert.equal(back.activeMonitorKey, oldKey);
      });
    });
  },
);

palvoTest("a work area that shrinks moves the window inside it", { launch: false }, async ({ sandbox, setDriver }) => {
  await onOwnScreen(sandbox, async (screen) => {
    await withPalvoOn(sandbox, setDriver, async (driver) => {
      const area = await screen.workArea();
      await windowWhere((window) => window.x === area.x && window.y === area.y, "the window at start");
      const settled = await invokeOk(driver, "settle_easy_mode_window", {
        windowPosition: { x: area.x + 300, y: area.y + area.height - 650 },
      });
      assert.equal(settled.clippedEdge, "bottom");
      await windowWhere((window) => window.y + window.height === area.y + area.height, "docked at the bottom");

      await screen.setMargins({ bottom: 100 });

      const shrunk = await waitFor(async () => {
        const now = await screen.workArea();
        return now.height === area.height - 100 ? now : undefined;
      }, "openbox's smaller work area");
      await windowWhere((window) => inside(window, shrunk), "the window inside the smaller work area");
      const moved = await invokeOk(driver, "get_easy_mode_snapshot");
      assert.notEqual(moved.activeMonitorKey, settled.activeMonitorKey);
      await waitFor(
        async () => (await settings(sandbox)).includes(`easy_mode_monitor_recency:\n- ${moved.activeMonitorKey}\n`),
        "the settlement of the smaller work area stored",
      );
    });
  });
});

palvoTest("Quit right after a display change ends palvo with status 0", { launch: false }, async ({ sandbox }) => {
  await onOwnScreen(sandbox, async (screen) => {
    const palvo = launchPalvo(sandbox);
    try {
      const menu = await TrayMenu.of(palvo);
      await waitFor(() => visibleWindow(title), "the easy-mode window");

      await screen.switchMode(1024, 768);
      await menu.click("Quit");

      const { code, signal } = await within(palvo.exited, 20_000, "palvo to end after Quit");
      assert.equal(signal, null, palvo.output());
      assert.equal(code, 0, palvo.output());
    } finally {
      await palvo.kill();
    }
  });
});
