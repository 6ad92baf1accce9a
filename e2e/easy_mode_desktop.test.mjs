// The easy-mode window on a desktop that has a desktop window (a stand-in for the one
// a file manager draws): it lives inside it from the start, rounded and below every
// other window; a click in it takes the keyboard, which no window manager gives a
// window inside the desktop; "Stick to top" lifts it off and the pin puts it back; Quit takes it
// off the desktop before the process ends; the skip switch keeps it off. Each test
// has a display of its own, since the stand-in desktop changes the screen.
import assert from "node:assert/strict";
import { mkdir } from "node:fs/promises";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";

import { TrayMenu, launchPalvo, within } from "./lib/desktop.mjs";
import { nextFrame } from "./lib/page.mjs";
import { PrivateScreen } from "./lib/screen.mjs";
import { onScreen, shapeHolds, startStandInDesktop } from "./lib/stand_in_desktop.mjs";
import { artifactsFolder, easyModePage, invokeOk, palvoTest, readText, startPalvo, waitFor } from "./lib/palvo.mjs";

const easyTitle = "Palvo Easy";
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

// A window as the X server has it: parent, whether it is viewable, its place on the screen and size.
async function windowInfo(screen, id) {
  const text = await onScreen(screen, "xwininfo", ["-children", "-stats", "-id", id]).catch(() => "");
  const number = (label) => Number(text.match(new RegExp(`${label}:\\s+(-?\\d+)`))?.[1]);
  return {
    parent: text.match(/Parent window id: (0x[0-9a-f]+)/)?.[1],
    viewable: /Map State: IsViewable/.test(text),
    x: number("Absolute upper-left X"),
    y: number("Absolute upper-left Y"),
    width: number("Width"),
    height: number("Height"),
  };
}

async function managedState(screen, id) {
  const text = await onScreen(screen, "xprop", ["-id", id, "WM_STATE", "_NET_WM_STATE"]);
  return { normal: /window state: Normal/.test(text), above: /_NET_WM_STATE_ABOVE/.test(text) };
}

// Waits until the window is viewable inside the desktop at this place, 360 x 640.
function onDesktop(screen, desktop, id, place) {
  return waitFor(async () => {
    const info = await windowInfo(screen, id);
    const there = info.viewable && info.parent === desktop.id && info.width === 360 && info.height === 640
      && (!place || (info.x === place.x && info.y === place.y));
    return there ? info : undefined;
  }, `window ${id} on the desktop ${JSON.stringify(place ?? {})}`);
}

async function easyWindowId(desktop) {
  return (await desktop.line(/^in /, "the easy-mode window re-parented into the desktop")).split(" ")[1];
}

async function toEasyModePage(driver) {
  await driver.switchToWindowWhere((url) => url === easyModePage, "showing the easy-mode page");
  await waitFor(async () => (await driver.executeScript("return document.readyState")) === "complete", "the page");
}

desktopTest("the easy-mode window is on the desktop from the start, rounded, at the work area's corner", async ({ screen, desktop, start }) => {
  const driver = await start();
  const id = await easyWindowId(desktop);
  const area = await screen.workArea();
  await onDesktop(screen, desktop, id, area);

  assert.deepEqual(await shapeHolds(screen, id, [...corners, ...edges]), [false, false, false, false, true, true, true, true, true]);
  assert.equal((await managedState(screen, id)).normal, false, "no window manager holds it");
  const clients = await onScreen(screen, "xprop", ["-root", "_NET_CLIENT_LIST"]);
  assert.ok(!clients.includes(id), clients);

  await toEasyModePage(driver);
  const snapshot = await invokeOk(driver, "get_easy_mode_snapshot");
  assert.equal(snapshot.configuredVisibilityMode, "desktop-attached");
  // Once the page has drawn itself.
  await waitFor(() => driver.executeScript("return document.querySelector('#root')?.childElementCount > 0"), "the page mounted");
  await nextFrame(driver);
  await sleep(1000);
  await picture(screen, "on-the-desktop");
});

desktopTest("a click in quick add on the desktop takes the keyboard: typing and Enter add the task", async ({ screen, desktop, start }) => {
  const driver = await start();
  const id = await easyWindowId(desktop);
  await onDesktop(screen, desktop, id);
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
  await waitFor(async () => (await onScreen(screen, "xdotool", ["getwindowfocus", "-f"])).trim() === windowNumber, "the keyboard focus in the window");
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
  // Still on the desktop, and still no window manager's.
  assert.equal((await windowInfo(screen, id)).parent, desktop.id);
  assert.equal((await managedState(screen, id)).normal, false);
});

desktopTest("stick to top lifts the window off the desktop and the pin puts it back", async ({ screen, desktop, start }) => {
  const driver = await start();
  const id = await easyWindowId(desktop);
  const place = await onDesktop(screen, desktop, id);
  await toEasyModePage(driver);

  const from = desktop.lines().length;
  const lifted = await invokeOk(driver, "set_easy_mode_visibility_mode", { visibilityMode: "stuck-to-top" });
  assert.equal(lifted.effectiveVisibilityMode, "stuck-to-top");
  assert.equal(lifted.isDesktopAttachmentFallback, false);
  await desktop.line(new RegExp(`^away ${id}$`), "the window re-parented away", from);
  await waitFor(async () => {
    const [state, info] = [await managedState(screen, id), await windowInfo(screen, id)];
    return state.normal && state.above && info.viewable && info.parent !== desktop.id && info.x === place.x && info.y === place.y;
  }, "a managed window on top at the same place");
  assert.deepEqual(await shapeHolds(screen, id, corners), [true, true, true, true]);
  await picture(screen, "stuck-to-top");

  const back = desktop.lines().length;
  const pinned = await invokeOk(driver, "set_easy_mode_visibility_mode", { visibilityMode: "desktop-attached" });
  assert.deepEqual(
    [pinned.effectiveVisibilityMode, pinned.isDesktopAttachmentFallback, pinned.lastError],
    ["desktop-attached", false, null],
  );
  await desktop.line(new RegExp(`^in ${id}$`), "the window back in the desktop", back);
  await onDesktop(screen, desktop, id, place);
  assert.deepEqual(await shapeHolds(screen, id, corners), [false, false, false, false]);
  assert.equal((await managedState(screen, id)).above, false);
});

desktopTest("Quit takes the window off the desktop before the process ends, with status 0", async ({ sandbox, screen, desktop }) => {
  const palvo = launchPalvo(sandbox);
  try {
    const id = await easyWindowId(desktop);
    await onDesktop(screen, desktop, id);
    const menu = await TrayMenu.of(palvo);

    await menu.click("Quit");
    const { code } = await within(palvo.exited, 30_000, "palvo to end after Quit");

    assert.equal(code, 0, palvo.output());
    // Still a child at the end, the desktop would have seen it destroyed instead.
    await desktop.line(new RegExp(`^away ${id}$`), "the window re-parented away");
    const lines = desktop.lines();
    assert.ok(!lines.includes(`destroy ${id}`), lines.join("\n"));
    assert.ok(lines.indexOf(`away ${id}`) > lines.indexOf(`in ${id}`), lines.join("\n"));
  } finally {
    await palvo.kill();
  }
});

desktopTest("the skip switch keeps the window off the desktop and says so", async ({ sandbox, screen, desktop }) => {
  sandbox.env.PALVO_SKIP_EASY_MODE_ATTACH = "yes";
  const palvo = launchPalvo(sandbox);
  try {
    const found = await waitFor(async () => {
      const out = await onScreen(screen, "xdotool", ["search", "--onlyvisible", "--name", `^${easyTitle}$`]).catch(() => "");
      return out.trim().split("\n")[0] || undefined;
    }, "the easy-mode window shown");
    const id = `0x${Number(found).toString(16)}`;
    await waitFor(async () => (await managedState(screen, id)).normal, "a managed top-level");
    const log = await waitFor(async () => {
      const text = (await readText(sandbox.logFile)) ?? "";
      return text.includes("Skipping Easy mode") ? text : undefined;
    }, "the skip line in the log");
    assert.match(
      log,
      /\[palvo_lib::windows\]\[INFO\] Skipping Easy mode attachment because PALVO_SKIP_EASY_MODE_ATTACH is enabled/,
    );
    assert.notEqual((await windowInfo(screen, id)).parent, desktop.id);
    assert.deepEqual(desktop.lines().filter((line) => line.startsWith("in ")), []);
    assert.equal((await managedState(screen, id)).above, false);
  } finally {
    await palvo.kill();
  }
});
