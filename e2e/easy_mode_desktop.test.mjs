// The easy-mode window on a desktop that has a desktop window (a stand-in for the one
// a file manager draws): attached to it from the start, rounded, and kept below every
// other window as a desktop's widgets are (on every workspace, in no task list), yet
// outside the desktop program's window tree, so the desktop ending cannot take it along;
// a click in it takes the keyboard; "Stick to top" lifts it and the pin puts it back;
// Quit ends with status 0; the skip switch keeps it off (the desktop program going away
// is tried on the real ones, easy_mode_real_desktops). Each test has a display of its own, since the stand-in desktop
// changes the screen.
import assert from "node:assert/strict";
import { mkdir } from "node:fs/promises";
import { join } from "node:path";

import { TrayMenu, launchPalvo, within } from "./lib/desktop.mjs";
import {
  easyWindowId,
  mainWindowId,
  managedState,
  onDesktop,
  onDesktopState,
  stackedBelow,
  stackingOrder,
  stuckToTop,
  toEasyModePage,
  windowDrawn,
  windowInfo,
} from "./lib/easy_mode_window.mjs";
import { nextFrame } from "./lib/page.mjs";
import { PrivateScreen } from "./lib/screen.mjs";
import { onScreen, shapeHolds, startStandInCompositor, startStandInDesktop } from "./lib/stand_in_desktop.mjs";
import { artifactsFolder, invokeOk, palvoTest, readText, startPalvo, waitFor } from "./lib/palvo.mjs";

// The corners and the middles of the edges of the 360 x 640 window.
const corners = [[0, 0], [359, 0], [0, 639], [359, 639]];
const edges = [[180, 0], [0, 320], [359, 320], [180, 639], [180, 320]];

// A test with its own display, openbox and stand-in desktop; palvo gets that display.
function desktopTest(name, body) {
  palvoTest(name, { launch: false }, async ({ sandbox, setDriver }) => {
    const screen = await PrivateScreen.start();
    let driver;
    let desktop;
    try {
      desktop = await startStandInDesktop(screen);
      sandbox.env.DISPLAY = screen.display;
      const start = async () => {
        driver = await startPalvo(sandbox);
        setDriver(driver);
        return driver;
      };
      await body({ sandbox, screen, desktop, start });
    } catch (error) {
      await picture(screen, `failure-${name.replace(/[^A-Za-z0-9]+/g, "-")}`).catch(() => {});
      throw error;
    } finally {
      if (driver) {
        await driver.stop();
        setDriver(undefined);
      }
      await desktop?.stop();
      await screen.stop();
    }
  });
}

// The whole screen of the display, as a user sees it.
async function picture(screen, name) {
  const folder = join(artifactsFolder, "easy-mode-desktop");
  await mkdir(folder, { recursive: true });
  await onScreen(screen, "import", ["-window", "root", join(folder, `${name}.png`)]);
}

desktopTest("the easy-mode window is on the desktop from the start, rounded, at the work area's corner", async ({ screen, desktop, start }) => {
  const driver = await start();
  const id = await easyWindowId(screen);
  const area = await screen.workArea();
  await onDesktop(screen, desktop.id, id, area);

  assert.deepEqual(await shapeHolds(screen, id, [...corners, ...edges]), [false, false, false, false, true, true, true, true, true]);
  // Listed by the manager, below the main window once that shows.
  const main = await mainWindowId(screen);
  assert.ok(await stackedBelow(screen, id, main), JSON.stringify(await stackingOrder(screen)));
  // Nothing of ours ever enters the desktop's window tree.
  assert.deepEqual(desktop.lines().filter((line) => !line.startsWith("ready ")), []);

  await toEasyModePage(driver);
  const snapshot = await invokeOk(driver, "get_easy_mode_snapshot");
  assert.equal(snapshot.configuredVisibilityMode, "desktop-attached");
  // Once the page has drawn itself.
  await waitFor(() => driver.executeScript("return document.querySelector('#root')?.childElementCount > 0"), "the page mounted");
  await nextFrame(driver);
  await windowDrawn(screen, id, "the page drawn on the screen");
  await picture(screen, "on-the-desktop");
});

desktopTest("a click in quick add on the desktop takes the keyboard: typing and Enter add the task", async ({ screen, desktop, start }) => {
  const driver = await start();
  const id = await easyWindowId(screen);
  await onDesktop(screen, desktop.id, id);
  await toEasyModePage(driver);
  const field = "#quick-add-input";
  await waitFor(() => driver.executeScript("return document.querySelector(arguments[0]) !== null", [field]), "quick add");
  const [x, y] = await driver.executeScript(
    "const box = document.querySelector(arguments[0]).getBoundingClientRect();" +
      "return [Math.round(box.left + box.width / 2), Math.round(box.top + box.height / 2)]",
    [field],
  );

  // The main window shows itself once its page has loaded, and the manager focuses it then.
  await waitFor(
    async () => (await onScreen(screen, "xdotool", ["search", "--onlyvisible", "--name", "^Palvo$"]).catch(() => "")).trim() || undefined,
    "the main window shown",
  );
  // The pointer and the keyboard as a user's: xdotool types into whatever has the X focus.
  // With the pointer moved off the window, the keys reach it only through the focus.
  const windowNumber = String(Number(id));
  await onScreen(screen, "xdotool", ["mousemove", "--window", windowNumber, String(x), String(y), "click", "1"]);
  // The window itself or GDK's focus window inside it.
  await waitFor(async () => (await onScreen(screen, "xdotool", ["getwindowfocus"])).trim() === windowNumber, "the keyboard focus in the window");
  await waitFor(() => driver.executeScript("return document.activeElement?.id === 'quick-add-input'"), "the caret in quick add");
  const area = await screen.workArea();
  await onScreen(screen, "xdotool", ["mousemove", String(area.x + area.width - 20), String(area.y + area.height - 20)]);
  await onScreen(screen, "xdotool", ["type", "--delay", "20", "Water the plants"]);
  await onScreen(screen, "xdotool", ["key", "Return"]);

  const tasks = await waitFor(async () => {
    const listed = await invokeOk(driver, "list_tasks", { filters: { deleted: false } });
    return listed.length > 0 ? listed : undefined;
  }, "the task to be added");
  assert.deepEqual(tasks.map(({ title }) => title), ["Water the plants"]);
  await waitFor(() => driver.executeScript("return document.querySelector(arguments[0]).value === ''", [field]), "quick add emptied");
  // Still on the desktop.
  assert.ok(onDesktopState(await managedState(screen, id)));
});

desktopTest("stick to top lifts the window off the desktop and the pin puts it back", async ({ screen, desktop, start }) => {
  const driver = await start();
  const id = await easyWindowId(screen);
  const place = await onDesktop(screen, desktop.id, id);
  await toEasyModePage(driver);

  const lifted = await invokeOk(driver, "set_easy_mode_visibility_mode", { visibilityMode: "stuck-to-top" });
  assert.equal(lifted.effectiveVisibilityMode, "stuck-to-top");
  assert.equal(lifted.isDesktopAttachmentFallback, false);
  await stuckToTop(screen, desktop.id, id, place);
  // No compositing manager runs on this screen: the card keeps its rounded corners.
  assert.deepEqual(await shapeHolds(screen, id, [...corners, ...edges]), [false, false, false, false, true, true, true, true, true]);
  await picture(screen, "stuck-to-top");

  const pinned = await invokeOk(driver, "set_easy_mode_visibility_mode", { visibilityMode: "desktop-attached" });
  assert.deepEqual(
    [pinned.effectiveVisibilityMode, pinned.isDesktopAttachmentFallback, pinned.lastError],
    ["desktop-attached", false, null],
  );
  await onDesktop(screen, desktop.id, id, place);
  assert.deepEqual(await shapeHolds(screen, id, corners), [false, false, false, false]);
});

// The colours of the window's pixels that lie wholly outside its rounded corners of this
// radius (their middles more than a third of a pixel beyond the corner's arc), each colour
// with the first such pixel that shows it, or under "outside" the one colour they all show.
async function pixelsOutsideCorners(screen, place, width, height, radius) {
  const size = Math.ceil(radius);
  const colours = new Map();
  for (const [cornerX, cornerY] of [[0, 0], [width - size, 0], [0, height - size], [width - size, height - size]]) {
    const text = await onScreen(screen, "import", ["-window", "root", "-crop",
      `${size}x${size}+${place.x + cornerX}+${place.y + cornerY}`, "+repage", "-depth", "8", "txt:-"]);
    for (const [, x, y, hex] of text.matchAll(/^(\d+),(\d+): \([^)]*\)\s+#([0-9A-Fa-f]{6})/gm)) {
      const [windowX, windowY] = [cornerX + Number(x) + 0.5, cornerY + Number(y) + 0.5];
      const centreX = Math.min(Math.max(windowX, radius), width - radius);
      const centreY = Math.min(Math.max(windowY, radius), height - radius);
      if (Math.hypot(windowX - centreX, windowY - centreY) <= radius + 0.35) continue;
      const colour = `#${hex.toLowerCase()}`;
      if (!colours.has(colour)) colours.set(colour, `${Math.floor(windowX)},${Math.floor(windowY)}`);
    }
  }
  return colours.size === 1 ? { outside: [...colours.keys()][0] } : Object.fromEntries(colours);
}

desktopTest("without a compositor the stuck-to-top card's corners show the desktop; a compositor takes the shape away", async ({ screen, desktop, start }) => {
  const driver = await start();
  const id = await easyWindowId(screen);
  const place = await onDesktop(screen, desktop.id, id);
  await toEasyModePage(driver);
  await invokeOk(driver, "set_easy_mode_visibility_mode", { visibilityMode: "stuck-to-top" });
  await stuckToTop(screen, desktop.id, id, place);
  const rounded = [false, false, false, false];
  await waitFor(async () => JSON.stringify(await shapeHolds(screen, id, corners)) === JSON.stringify(rounded), "the rounded corners");
  // The manager may place the main window over the card's corners (it places no window
  // around a desktop window): it goes, so that only the desktop is behind them.
  const main = await mainWindowId(screen);
  await onScreen(screen, "xdotool", ["windowminimize", String(main)]);
  await waitFor(async () => !(await windowInfo(screen, `0x${main.toString(16)}`)).viewable, "the main window minimized");
  await waitFor(() => driver.executeScript("return document.querySelector('#root')?.childElementCount > 0"), "the page mounted");
  await nextFrame(driver);
  await windowDrawn(screen, id, "the page drawn on the screen");
  // Every pixel of each corner that lies outside the card the page draws shows the
  // stand-in desktop's own colour, where a window cut squarer than the card shows black
  // or a dark blend of the card with it.
  const radius = await driver.executeScript(
    "return parseFloat(getComputedStyle(document.querySelector('[data-slot=\"easy-mode-frame\"]')).borderTopLeftRadius)",
  );
  assert.ok(radius >= 8, `the card's corner radius: ${radius}`);
  assert.deepEqual(await pixelsOutsideCorners(screen, place, 360, 640, radius), { outside: "#2e5e8c" });
  await picture(screen, "stuck-to-top-without-a-compositor");

  const compositor = await startStandInCompositor(screen);
  try {
    await waitFor(async () => (await shapeHolds(screen, id, corners)).every(Boolean), "the shape gone with a compositor");
  } finally {
    await compositor.stop();
  }
  await waitFor(async () => JSON.stringify(await shapeHolds(screen, id, corners)) === JSON.stringify(rounded), "the corners back without one");
});

desktopTest("Quit ends with status 0 while the window is on the desktop", async ({ sandbox, screen, desktop }) => {
  const palvo = launchPalvo(sandbox);
  try {
    const id = await easyWindowId(screen);
    await onDesktop(screen, desktop.id, id);
    const menu = await TrayMenu.of(palvo);

    await menu.click("Quit");
    const { code } = await within(palvo.exited, 30_000, "palvo to end after Quit");

    assert.equal(code, 0, palvo.output());
    assert.deepEqual(desktop.lines().filter((line) => !line.startsWith("ready ")), []);
  } finally {
    await palvo.kill();
  }
});

desktopTest("the skip switch keeps the window off the desktop and says so", async ({ sandbox, screen, desktop }) => {
  sandbox.env.PALVO_SKIP_EASY_MODE_ATTACH = "yes";
  const palvo = launchPalvo(sandbox);
  try {
    const id = await easyWindowId(screen);
    await waitFor(async () => (await managedState(screen, id)).normal, "a managed top-level");
    const log = await waitFor(async () => {
      const text = (await readText(sandbox.logFile)) ?? "";
      return text.includes("Skipping Easy mode") ? text : undefined;
    }, "the skip line in the log");
    assert.match(
      log,
      /\[palvo_lib::windows\]\[INFO\] Skipping Easy mode attachment because PALVO_SKIP_EASY_MODE_ATTACH is enabled/,
    );
    const state = await managedState(screen, id);
    assert.deepEqual([state.above, state.below, state.everyWorkspace], [false, false, false]);
  } finally {
    await palvo.kill();
  }
});
