// The easy-mode window as the X server and its window manager have it, and its page:
// where it is, the manager's hold on it (a desktop widget's arrangement or stuck to top),
// and the controller snapshots the page hears.
import { execFile } from "node:child_process";
import { promisify } from "node:util";

import { easyModePage, waitFor } from "./palvo.mjs";
import { onScreen } from "./stand_in_desktop.mjs";

const run = promisify(execFile);

const easyTitle = "Palvo Easy";

// A window as the X server has it: parent, whether it is viewable, its place on the screen and size.
export async function windowInfo(screen, id) {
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

// Waits until the screen shows the window's page drawn: inside its edges the picture has
// several colours (an unpainted window has one) and holds still from one look to the next.
export async function windowDrawn(screen, id, description) {
  let last;
  await waitFor(async () => {
    const { x, y, width, height } = await windowInfo(screen, id);
    const inside = ["-window", "root", "-crop", `${width - 40}x${height - 40}+${x + 20}+${y + 20}`, "+repage"];
    const options = { env: screen.env(process.env), encoding: "buffer", maxBuffer: 64 * 1024 * 1024 };
    const { stdout: picture } = await run("import", [...inside, "-depth", "8", "rgb:-"], options);
    const still = last?.equals(picture);
    last = picture;
    const colours = new Set();
    for (let at = 0; at + 3 <= picture.length && colours.size < 3; at += 3) colours.add(picture.readUIntBE(at, 3));
    return still && colours.size >= 3;
  }, description);
}

// The manager's hold on the window: WM_STATE, _NET_WM_STATE, _NET_WM_DESKTOP and its type.
export async function managedState(screen, id) {
  const text = await onScreen(screen, "xprop", ["-id", id, "WM_STATE", "_NET_WM_STATE", "_NET_WM_DESKTOP", "_NET_WM_WINDOW_TYPE"]);
  return {
    desktopType: /_NET_WM_WINDOW_TYPE\(ATOM\) = _NET_WM_WINDOW_TYPE_DESKTOP/.test(text),
    normal: /window state: Normal/.test(text),
    above: /_NET_WM_STATE_ABOVE/.test(text),
    below: /_NET_WM_STATE_BELOW/.test(text),
    skipped: /_NET_WM_STATE_SKIP_TASKBAR/.test(text) && /_NET_WM_STATE_SKIP_PAGER/.test(text),
    everyWorkspace: /_NET_WM_DESKTOP\(CARDINAL\) = 4294967295/.test(text),
  };
}

// A desktop widget's arrangement: managed, a desktop window itself (which no manager hides,
// moves or raises), kept below, on every workspace, in no task list or pager.
export function onDesktopState(state) {
  return state.normal && state.desktopType && state.below && !state.above && state.everyWorkspace && state.skipped;
}

// The manager's clients from the bottom to the top, as numbers.
export async function stackingOrder(screen) {
  const text = await onScreen(screen, "xprop", ["-root", "_NET_CLIENT_LIST_STACKING"]);
  return text.split("#")[1].split(",").map((entry) => Number(entry.trim()));
}

// Whether the manager stacks the window lower beneath upper.
export async function stackedBelow(screen, lower, upper) {
  const order = await stackingOrder(screen);
  const [low, up] = [order.indexOf(Number(lower)), order.indexOf(Number(upper))];
  return low >= 0 && up >= 0 && low < up;
}

// The main window once it shows, as a number.
export async function mainWindowId(screen) {
  const found = await waitFor(
    async () => (await onScreen(screen, "xdotool", ["search", "--onlyvisible", "--name", "^Palvo$"]).catch(() => "")).trim() || undefined,
    "the main window shown",
  );
  return Number(found.split("\n")[0]);
}

// Waits until the window is viewable in the desktop arrangement at this place, 360 x 640,
// and outside the desktop's own window tree.
export function onDesktop(screen, desktopId, id, place) {
  return waitFor(async () => {
    const info = await windowInfo(screen, id);
    const there = info.viewable && info.parent !== desktopId && info.width === 360 && info.height === 640
      && (!place || (info.x === place.x && info.y === place.y));
    return there && onDesktopState(await managedState(screen, id)) ? info : undefined;
  }, `window ${id} on the desktop ${JSON.stringify(place ?? {})}`);
}

// The easy-mode window once it is shown, as an xwininfo id.
export async function easyWindowId(screen) {
  const found = await waitFor(async () => {
    const out = await onScreen(screen, "xdotool", ["search", "--onlyvisible", "--name", `^${easyTitle}$`]).catch(() => "");
    return out.trim().split("\n")[0] || undefined;
  }, "the easy-mode window shown");
  return `0x${Number(found).toString(16)}`;
}

// Waits until the window is a managed top-level on top at this place.
export function stuckToTop(screen, desktopId, id, place) {
  return waitFor(async () => {
    const [state, info] = [await managedState(screen, id), await windowInfo(screen, id)];
    return state.normal && state.above && !state.below && !state.everyWorkspace && !state.desktopType && info.viewable
      && info.parent !== desktopId && info.x === place.x && info.y === place.y;
  }, `window ${id} stuck to top at ${JSON.stringify(place)}`);
}

// Types into the field as a user does (WebDriver's keys), leaving it focused.
export async function typeInto(driver, selector, text) {
  await driver.elementSendKeys(await driver.findElement(selector), text);
  await waitFor(async () => (await driver.executeScript("return document.querySelector(arguments[0]).value", [selector])) === text, `"${text}" in ${selector}`);
}

// From now on, the page keeps every controller snapshot the back end announces.
export async function recordSnapshots(driver) {
  await driver.executeAsyncScript(
    `const done = arguments[0];
     window.__snapshots = [];
     window.__PALVO_SHELL__.listen("palvo/easy-mode/controller-snapshot", (event) => window.__snapshots.push(event.payload)).then(() => done());`,
  );
}

export const recordedSnapshots = (driver) => driver.executeScript("return window.__snapshots ?? []");

export async function toEasyModePage(driver) {
  await driver.switchToWindowWhere((url) => url === easyModePage, "showing the easy-mode page");
  await waitFor(async () => (await driver.executeScript("return document.readyState")) === "complete", "the page");
}


// The page shows the card with its header under the grip, 44 px into the window, where the
// tests press to drag it: the page has mounted and drawn the card, not the tab.
export const cardShown = (driver) =>
  waitFor(
    () => driver.executeScript("return document.elementFromPoint(44, 44)?.closest('[data-easy-mode-drag-region]') != null"),
    "the card's header under the grip",
  );
