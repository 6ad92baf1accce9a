// Easy mode on the real desktop programs, each on a display of its own: XFCE's window
// manager and desktop (xfwm4, xfdesktop) and openbox with pcmanfm's desktop. The desktop
// program quitting while the window is attached leaves Palvo running and the window
// stuck to top where it was, with the fallback announced and the quick-add text kept;
// once the desktop is back the pin attaches the window to it again. The attached card
// outlasts "show desktop", stays above the desktop and below the other windows, and takes
// the keys when clicked. Under either window manager the card and the tabs of the folded
// window, stuck to top or attached, sit where the controller puts them and settings.yaml
// keeps, at the right and bottom edges: stuck to top as the user's own pointer drags the
// card there and a click on another window folds it. Under MATE's marco, which raises caja's
// desktop when it is clicked, the attached card comes back over it.
// At scale 2 beside an odd-height panel the card and its tabs are flush at all four edges.
// GTK has nothing to complain about in any of it.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { join } from "node:path";
import { promisify } from "node:util";

import {
  cardShown,
  easyWindowId,
  mainWindowId,
  onDesktop,
  recordSnapshots,
  recordedSnapshots,
  stackedBelow,
  stuckToTop,
  toEasyModePage,
  typeInto,
  windowInfo,
} from "./lib/easy_mode_window.mjs";
import { invokeOk, mainPage, readText, waitFor } from "./lib/palvo.mjs";
import { onScreen } from "./lib/stand_in_desktop.mjs";
import { realDesktopTest } from "./lib/real_desktop.mjs";
import { pointerOn } from "./lib/pointer.mjs";

const run = promisify(execFile);

// Whether the manager shows the desktop ("show desktop", _NET_SHOWING_DESKTOP).
async function showingDesktop(screen) {
  return /= 1$/m.test(await onScreen(screen, "xprop", ["-root", "_NET_SHOWING_DESKTOP"]));
}

// Where the element's middle is on the screen, the window's inside at its place (scale 1).
async function onScreenMiddle(driver, place, selector) {
  const rect = await driver.executeScript(
    "const r = document.querySelector(arguments[0]).getBoundingClientRect(); return { x: r.x + r.width / 2, y: r.y + r.height / 2 }",
    [selector],
  );
  return { x: Math.round(place.x + rect.x), y: Math.round(place.y + rect.y) };
}

for (const [manager, program] of [["xfwm4", "xfdesktop"], ["openbox", "pcmanfm"]]) {
  realDesktopTest(`under ${manager} the card on ${program}'s desktop outlasts "show desktop" and a click on the desktop, and a click on it gives quick add the keys`, { manager, program }, async ({ screen, driver, desktopId }) => {
    const id = await easyWindowId(screen);
    const place = await onDesktop(screen, desktopId, id);
    const main = await mainWindowId(screen);
    await waitFor(async () => (await stackedBelow(screen, desktopId, id)) && (await stackedBelow(screen, id, main)), "the card above the desktop and below the main window");

    await onScreen(screen, "wmctrl", ["-k", "on"]);
    await waitFor(() => showingDesktop(screen), "the desktop shown");
    await onDesktop(screen, desktopId, id, place);
    // The desktop clicked away from the card: the manager raises the desktop, the card comes back over it.
    const area = await screen.workArea();
    const away = place.x > area.x + area.width / 2 ? area.x + 40 : area.x + area.width - 40;
    await onScreen(screen, "xdotool", ["mousemove", String(away), String(area.y + area.height - 40), "click", "1"]);
    await waitFor(async () => stackedBelow(screen, desktopId, id), "the card above the desktop again");
    await onDesktop(screen, desktopId, id, place);
    await onScreen(screen, "wmctrl", ["-k", "off"]);
    await waitFor(async () => !(await showingDesktop(screen)), "the desktop no longer shown");
    await waitFor(async () => stackedBelow(screen, id, main), "the card below the main window");

    // The user's own click and keys, on the card out from under the main window.
    await onScreen(screen, "xdotool", ["windowminimize", String(main)]);
    await waitFor(async () => !(await windowInfo(screen, `0x${main.toString(16)}`)).viewable, "the main window minimized");
    await toEasyModePage(driver);
    const field = "#quick-add-input";
    await waitFor(() => driver.executeScript("return document.querySelector(arguments[0]) !== null", [field]), "quick add");
    const middle = await onScreenMiddle(driver, place, field);
    await onScreen(screen, "xdotool", ["mousemove", String(middle.x), String(middle.y), "click", "1"]);
    await waitFor(
      () => driver.executeScript("return document.hasFocus() && document.activeElement === document.querySelector(arguments[0])", [field]),
      "quick add focused by the click",
    );
    await onScreen(screen, "xdotool", ["type", "--delay", "30", "Buy milk"]);
    await waitFor(async () => (await driver.executeScript("return document.querySelector(arguments[0]).value", [field])) === "Buy milk", "the keys in quick add");
    await onDesktop(screen, desktopId, id, place);
  });

  realDesktopTest(`${program} quitting under ${manager} leaves the window stuck to top; the pin attaches it again once it is back`, { manager, program }, async ({ screen, session, driver, desktopId }) => {
    const id = await easyWindowId(screen);
    const place = await onDesktop(screen, desktopId, id);
    await toEasyModePage(driver);
    const field = "#quick-add-input";
    await waitFor(() => driver.executeScript("return document.querySelector(arguments[0]) !== null", [field]), "quick add");
    await typeInto(driver, field, "Call the plumber");
    await recordSnapshots(driver);

    await session.quitDesktop(program);
    await stuckToTop(screen, desktopId, id, place);
    const fallback = await waitFor(
      async () => (await recordedSnapshots(driver)).find((snapshot) => snapshot.isDesktopAttachmentFallback),
      "a snapshot with the fallback",
    );
    const inForce = (snapshot) => [snapshot.configuredVisibilityMode, snapshot.effectiveVisibilityMode, snapshot.isDesktopAttachmentFallback, snapshot.lastError];
    const fellBack = ["desktop-attached", "stuck-to-top", true, "desktop Progman window not found"];
    assert.deepEqual(inForce(fallback), fellBack);
    // Asked afterwards, the controller still reports the fallback in force.
    assert.deepEqual(inForce(await invokeOk(driver, "get_easy_mode_snapshot")), fellBack);
    assert.equal(await driver.executeScript("return document.querySelector(arguments[0]).value", [field]), "Call the plumber");

    const next = await session.startDesktop(program);
    const pinned = await invokeOk(driver, "set_easy_mode_visibility_mode", { visibilityMode: "desktop-attached" });
    const attached = ["desktop-attached", "desktop-attached", false, null];
    assert.deepEqual(inForce(pinned), attached);
    await onDesktop(screen, next, id, place);
    await waitFor(async () => stackedBelow(screen, next, id), "the card above the new desktop window");
    assert.deepEqual(inForce(await invokeOk(driver, "get_easy_mode_snapshot")), attached);
    assert.equal(await driver.executeScript("return document.querySelector(arguments[0]).value", [field]), "Call the plumber");
  });
}

// The window's place and size on the screen as X has them.
async function geometry(screen, id) {
  const text = await onScreen(screen, "xdotool", ["getwindowgeometry", "--shell", String(Number(id))]);
  const value = (key) => Number(text.match(new RegExp(`^${key}=(-?\\d+)$`, "m"))[1]);
  return { x: value("X"), y: value("Y"), width: value("WIDTH"), height: value("HEIGHT") };
}

// The one settlement as settings.yaml stores it (scale 1: logical is physical).
async function storedSettlement(sandbox) {
  const file = (await readText(join(sandbox.configFolder, "settings.yaml"))) ?? "";
  const match = file.match(/clipped_edge: (\w+)\n\s+logical_position:\n\s+x: (-?\d+)\n\s+y: (-?\d+)\n\s+monitor_key: .*\n\s+size_state: (\w+)/);
  assert.ok(match, file);
  return { edge: match[1], x: Number(match[2]), y: Number(match[3]), sizeState: match[4] };
}

const near = (a, b) => Math.abs(a - b) <= 1;

// Whether the place lies within the window's rectangle.
const inside = (point, at) => point.x >= at.x && point.x < at.x + at.width && point.y >= at.y && point.y < at.y + at.height;

// Waits until settings.yaml keeps the window at this edge in this size state and X has it
// there, within a pixel, at this size; resolves with the stored settlement. A timeout tells
// both places last seen.
async function settledAt(sandbox, screen, id, { edge, sizeState, width, height }) {
  let seen;
  await waitFor(async () => {
    const [stored, at] = [await storedSettlement(sandbox), await geometry(screen, id)];
    seen = { stored, at };
    return stored.edge === edge && stored.sizeState === sizeState && near(at.x, stored.x) && near(at.y, stored.y)
      && at.width === width && at.height === height;
  }, `the ${width} x ${height} window at the ${edge} edge where settings.yaml keeps it`).catch((error) => {
    throw new Error(`${error.message}: ${JSON.stringify(seen)}`);
  });
  return seen.stored;
}

// Flush at the edge of the work area: the window's side there on the area's.
function flush(area, edge, place, size) {
  const right = area.x + area.width;
  const bottom = area.y + area.height;
  assert.ok(edge === "right" ? place.x + size.width === right : place.y + size.height === bottom,
    `${JSON.stringify(place)} ${JSON.stringify(size)} at the ${edge} edge of ${JSON.stringify(area)}`);
}

const card = { width: 360, height: 640 };

// Stuck to top on the window manager alone, as a user meets it: the card dragged by its header
// with the real pointer and released near the edge snaps to it; a click on the main window
// beside it folds it into its tab, flush at that edge; pointed at, the tab brings the card back.
for (const manager of ["xfwm4", "openbox"]) {
  realDesktopTest(`under ${manager} the stuck-to-top card dragged with the real pointer to the right and bottom edges folds, once another window is clicked, into a tab flush at that edge`, { manager }, async ({ sandbox, screen, driver }) => {
    const id = await easyWindowId(screen);
    const main = await mainWindowId(screen);
    await toEasyModePage(driver);
    const area = await screen.workArea();
    const pinned = await invokeOk(driver, "set_easy_mode_visibility_mode", { visibilityMode: "stuck-to-top" });
    assert.deepEqual([pinned.effectiveVisibilityMode, pinned.isDesktopAttachmentFallback], ["stuck-to-top", false]);
    // From the upper middle of the screen, far from every edge.
    const start = { x: area.x + 400, y: area.y + 80 };
    await invokeOk(driver, "settle_easy_mode_window", { windowPosition: start });
    await waitFor(async () => {
      const at = await geometry(screen, id);
      return at.x === start.x && at.y === start.y && at.width === card.width;
    }, "the card in the middle");

    const { xdotool, dragThrough } = pointerOn(screen);
    const where = () => geometry(screen, id);
    // Released 10 px before the edge, within the snap distance; the bottom from the right edge's place.
    const edges = [
      ["right", { x: area.x + area.width - card.width - 10, y: start.y }, { width: 8, height: 72 }],
      ["bottom", { x: area.x + 300, y: area.y + area.height - card.height - 10 }, { width: 72, height: 8 }],
    ];
    for (const [edge, release, tab] of edges) {
      // The manager raises the card over the main window on its own time: a press before that
      // would land on the main window.
      await waitFor(() => stackedBelow(screen, main, id), "the card above the main window");
      await cardShown(driver);
      const from = await where();
      const grip = { x: from.x + 44, y: from.y + 44 };
      const to = { x: grip.x + release.x - from.x, y: grip.y + release.y - from.y };
      const via = { x: Math.round((grip.x + to.x) / 2), y: Math.round((grip.y + to.y) / 2) };
      await dragThrough(where, grip, via, to);
      const docked = await settledAt(sandbox, screen, id, { edge, sizeState: "expanded", ...card });
      flush(area, edge, docked, card);

      // Another window takes the focus: a click on the main window beside the card.
      const [other, now] = [await geometry(screen, main), await where()];
      const beside = [
        { x: other.x + 40, y: other.y + other.height - 40 },
        { x: other.x + 40, y: other.y + 40 },
        { x: other.x + other.width - 40, y: other.y + other.height - 40 },
      ].find((point) => !inside(point, now));
      assert.ok(beside, `no corner of the main window ${JSON.stringify(other)} beside the card ${JSON.stringify(now)}`);
      await xdotool("mousemove", beside.x, beside.y, "click", 1);
      const folded = await settledAt(sandbox, screen, id, { edge, sizeState: "collapsed", ...tab });
      flush(area, edge, folded, tab);

      // Pointed at, the tab unfolds into the card where it was.
      await xdotool("mousemove", folded.x + tab.width / 2, folded.y + tab.height / 2);
      const back = await settledAt(sandbox, screen, id, { edge, sizeState: "expanded", ...card });
      assert.deepEqual([back.x, back.y], [docked.x, docked.y]);
    }
  });
}

// Attached to the desktop program's desktop the page does not fold the card (docking is the
// stuck-to-top window's): the controller's commands settle, fold and unfold it.
for (const [manager, program] of [["xfwm4", "xfdesktop"], ["openbox", "pcmanfm"]]) {
  const mode = "desktop-attached";
  realDesktopTest(`under ${manager} the ${mode} card and its tabs sit at the right and bottom edges where the controller puts them`, { manager, program }, async ({ sandbox, screen, driver }) => {
    const id = await easyWindowId(screen);
    await toEasyModePage(driver);
    const area = await screen.workArea();
    const applied = await invokeOk(driver, "set_easy_mode_visibility_mode", { visibilityMode: mode });
    assert.deepEqual([applied.effectiveVisibilityMode, applied.isDesktopAttachmentFallback], [mode, false]);
    // The page unfolds an attached window's tab at once: it is taken away, and the commands go
    // through the main window's page.
    await driver.executeScript("location.replace('about:blank')");
    await driver.switchToWindowWhere((url) => url === mainPage, "the main page");
    const edges = [
      ["right", { x: area.x + area.width - 370, y: area.y + 100 }, { width: 8, height: 72 }],
      ["bottom", { x: area.x + 300, y: area.y + area.height - 650 }, { width: 72, height: 8 }],
    ];
    for (const [edge, near_edge, tab] of edges) {
      const settled = await invokeOk(driver, "settle_easy_mode_window", { windowPosition: near_edge });
      assert.equal(settled.clippedEdge, edge);
      const docked = await settledAt(sandbox, screen, id, { edge, sizeState: "expanded", ...card });
      flush(area, edge, docked, card);

      const collapsed = await invokeOk(driver, "collapse_easy_mode_window");
      assert.deepEqual([collapsed.sizeState, collapsed.clippedEdge], ["collapsed", edge]);
      const folded = await settledAt(sandbox, screen, id, { edge, sizeState: "collapsed", ...tab });
      flush(area, edge, folded, tab);

      const restored = await invokeOk(driver, "restore_easy_mode_window");
      assert.equal(restored.sizeState, "expanded");
      const back = await settledAt(sandbox, screen, id, { edge, sizeState: "expanded", ...card });
      assert.deepEqual([back.x, back.y], [docked.x, docked.y]);
    }
  });
}

// The colours of an area of the screen as the X server shows it: the share of each ("#rrggbb").
async function screenColours(screen, { x, y, width, height }) {
  const area = ["-window", "root", "-crop", `${width}x${height}+${x}+${y}`, "+repage", "-depth", "8", "txt:-"];
  const { stdout } = await run("import", area, { env: screen.env(process.env), maxBuffer: 64 << 20 });
  const colours = [...stdout.matchAll(/^\d+,\d+: \([^)]*\)\s+#([0-9A-F]{6})/gm)].map(([, colour]) => `#${colour.toLowerCase()}`);
  const shares = {};
  for (const colour of colours) shares[colour] = (shares[colour] ?? 0) + 1 / colours.length;
  return shares;
}

// The window the manager has active, as a number.
async function activeWindow(screen) {
  return Number((await onScreen(screen, "xprop", ["-root", "_NET_ACTIVE_WINDOW"])).match(/# (0x[0-9a-f]+)/)?.[1]);
}

// marco takes no _NET_RESTACK_WINDOW and raises caja's desktop over the card when the desktop is
// clicked; the card comes back over it, where the user sees it, each time: once attached at the
// start, once the pin attached it again and once caja started again after ending.
realDesktopTest(`under marco a click on caja's desktop leaves the attached card above it, also after the pin and after caja restarted`, { manager: "marco", program: "caja" }, async ({ screen, session, driver, desktopId }) => {
  const id = await easyWindowId(screen);
  const place = await onDesktop(screen, desktopId, id);
  const area = await screen.workArea();
  // The main window out of the way of the desktop.
  const main = await mainWindowId(screen);
  await onScreen(screen, "xdotool", ["windowminimize", String(main)]);
  await waitFor(async () => !(await windowInfo(screen, `0x${main.toString(16)}`)).viewable, "the main window minimized");
  await toEasyModePage(driver);
  const field = "#quick-add-input";
  await waitFor(() => driver.executeScript("return document.querySelector(arguments[0]) !== null", [field]), "quick add");
  const quickAdd = await onScreenMiddle(driver, place, field);
  // An empty spot of the desktop on the side away from the card, below caja's icons.
  const away = { x: place.x > area.x + area.width / 2 ? area.x + 40 : area.x + area.width - 40, y: area.y + area.height - 40 };
  // The card's inside, clear of its rounded corners.
  const inside = { x: place.x + 40, y: place.y + 120, width: 280, height: 400 };
  const { xdotool } = pointerOn(screen);

  async function clickTheDesktop(desktop) {
    await waitFor(async () => stackedBelow(screen, desktop, id), "the card above the desktop");
    // The card active first (a click on quick add): a click on the desktop that is active
    // already raises nothing.
    await xdotool("mousemove", quickAdd.x, quickAdd.y, "click", 1);
    await waitFor(async () => (await activeWindow(screen)) === Number(id), "the card active");
    await xdotool("mousemove", away.x, away.y, "click", 1);
    // marco raised the desktop as it made it the active window.
    await waitFor(async () => (await activeWindow(screen)) === Number(desktop), "the desktop active");
    const [colour] = Object.keys(await screenColours(screen, { ...away, width: 1, height: 1 }));
    await waitFor(async () => stackedBelow(screen, desktop, id), "the card above the clicked desktop");
    let shares;
    await waitFor(async () => {
      shares = await screenColours(screen, inside);
      return (shares[colour] ?? 0) < 0.5;
    }, "the card's pixels on the screen").catch((error) => {
      throw new Error(`${error.message}: ${colour} covers ${shares?.[colour]} of the card`);
    });
    await onDesktop(screen, desktop, id, place);
  }

  await clickTheDesktop(desktopId);

  const attached = ["desktop-attached", false];
  const inForce = (snapshot) => [snapshot.effectiveVisibilityMode, snapshot.isDesktopAttachmentFallback];
  await invokeOk(driver, "set_easy_mode_visibility_mode", { visibilityMode: "stuck-to-top" });
  await stuckToTop(screen, desktopId, id, place);
  assert.deepEqual(inForce(await invokeOk(driver, "set_easy_mode_visibility_mode", { visibilityMode: "desktop-attached" })), attached);
  await onDesktop(screen, desktopId, id, place);
  await clickTheDesktop(desktopId);

  await session.quitDesktop("caja");
  await stuckToTop(screen, desktopId, id, place);
  const next = await session.startDesktop("caja");
  assert.deepEqual(inForce(await invokeOk(driver, "set_easy_mode_visibility_mode", { visibilityMode: "desktop-attached" })), attached);
  await onDesktop(screen, next, id, place);
  await clickTheDesktop(next);
});

// xfce4-panel unscaled at the top leaves a work area of an odd height (27 px off the top of 1600);
// palvo at scale 2 puts the card and its tabs against each of its four edges: flush at the top and
// left, where a position is the work area's own, and within the one pixel that a logical size of
// half the area's height leaves at the right and bottom.
const scaled = { width: card.width * 2, height: card.height * 2 };
realDesktopTest("at GDK_SCALE=2 under xfwm4 with a 27 px xfce4-panel the card and its tabs sit flush at all four edges of the work area", {
  manager: "xfwm4",
  screenSize: { width: 1280, height: 1600 },
  before: ({ session }) => session.startXfcePanel(),
  env: { GDK_SCALE: "2" },
}, async ({ screen, driver }) => {
  const id = await easyWindowId(screen);
  const area = await screen.workArea();
  assert.deepEqual([area.y % 2, area.height % 2], [1, 1], `an odd work area: ${JSON.stringify(area)}`);
  await toEasyModePage(driver);
  const pinned = await invokeOk(driver, "set_easy_mode_visibility_mode", { visibilityMode: "stuck-to-top" });
  assert.deepEqual([pinned.effectiveVisibilityMode, pinned.isDesktopAttachmentFallback], ["stuck-to-top", false]);
  // The page folds and unfolds the window itself; the commands go through the main window's page.
  await driver.executeScript("location.replace('about:blank')");
  await driver.switchToWindowWhere((url) => url === mainPage, "the main page");

  // The window's place once it has this size and has stopped moving.
  async function restingAt(size) {
    let seen;
    return waitFor(async () => {
      const [before, at] = [seen, await geometry(screen, id)];
      seen = at;
      return at.width === size.width && at.height === size.height && before && before.x === at.x && before.y === at.y && at;
    }, `the window ${size.width} x ${size.height} at rest`);
  }
  // Against the edge: exactly on it at the left and top, within a pixel at the right and bottom.
  function against(edge, at) {
    const gap = {
      left: at.x - area.x,
      top: at.y - area.y,
      right: area.x + area.width - (at.x + at.width),
      bottom: area.y + area.height - (at.y + at.height),
    }[edge];
    assert.ok(edge === "left" || edge === "top" ? gap === 0 : Math.abs(gap) <= 1,
      `${JSON.stringify(at)} ${gap} px from the ${edge} edge of ${JSON.stringify(area)}`);
  }

  const tabs = { left: { width: 16, height: 144 }, top: { width: 144, height: 16 }, right: { width: 16, height: 144 }, bottom: { width: 144, height: 16 } };
  // Physical positions a little inside each edge, within the snapping distance.
  const nearEdges = {
    left: { x: area.x + 20, y: area.y + 100 },
    top: { x: area.x + 200, y: area.y + 20 },
    right: { x: area.x + area.width - scaled.width - 20, y: area.y + 100 },
    bottom: { x: area.x + 200, y: area.y + area.height - scaled.height - 20 },
  };
  for (const [edge, position] of Object.entries(nearEdges)) {
    const settled = await invokeOk(driver, "settle_easy_mode_window", { windowPosition: position });
    assert.equal(settled.clippedEdge, edge);
    const docked = await restingAt(scaled);
    against(edge, docked);
    const collapsed = await invokeOk(driver, "collapse_easy_mode_window");
    assert.deepEqual([collapsed.sizeState, collapsed.clippedEdge], ["collapsed", edge]);
    against(edge, await restingAt(tabs[edge]));
    await invokeOk(driver, "restore_easy_mode_window");
    assert.deepEqual(await restingAt(scaled), docked);
  }
});
