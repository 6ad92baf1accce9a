// The easy-mode window as a user meets it: it appears at start in the work area's
// corner without the focus, docks, collapses to a tab and opens again, follows a
// drag, remembers its place per monitor, and stays on top when the desktop has no
// desktop window to attach to.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { promisify } from "node:util";

import { screenPicture, visibleWindow, windowWith, workArea } from "./lib/desktop.mjs";
import { savePicture } from "./lib/page.mjs";
import { artifactsFolder, easyModePage, invokeOk, mainPage, palvoTest, readText, waitFor } from "./lib/palvo.mjs";
import { webProcessesOf } from "./lib/processes.mjs";
import { childPids } from "./lib/webdriver.mjs";

const run = promisify(execFile);
const title = "Palvo Easy";

const windowAt = (expected, description) => windowWith(title, expected, description);

async function toEasyModePage(driver) {
  await driver.switchToWindowWhere((url) => url === easyModePage, "showing the easy-mode page");
  await waitFor(async () => (await driver.executeScript("return document.readyState")) === "complete", "the page");
}

const picture = (driver, name) => savePicture(driver, "easy-mode", name);

palvoTest("the easy-mode window appears at the work area's corner, on top and without the focus", async ({ driver }) => {
  const area = await workArea();
  const window = await windowAt({ x: area.x, y: area.y, width: 360, height: 640 }, "the easy-mode window");

  const windows = await driver.loadedWindows();
  assert.ok(windows.some(({ url }) => url === easyModePage), JSON.stringify(windows));
  const { stdout: state } = await run("xprop", ["-id", window.id, "_NET_WM_STATE"]);
  assert.match(state, /_NET_WM_STATE_ABOVE/);
  const { stdout: active } = await run("xdotool", ["getactivewindow"]).catch(() => ({ stdout: "" }));
  assert.notEqual(active.trim(), window.id);

  await toEasyModePage(driver);
  await picture(driver, "window");
});

// Stuck to the top, so that the page docks and keeps a collapse folded. The window keeps the
// focus and the pointer stays far from it, so that the page neither folds the docked window
// (the user is not away) nor unfolds the tab (the pointer never enters it) and leaves these
// steps to the commands.
palvoTest("settle, collapse, restore and drag move the window and remember it per monitor", async ({ driver, sandbox }) => {
  const area = await workArea();
  const start = await windowAt({ x: area.x, y: area.y }, "the window at start");
  await toEasyModePage(driver);
  await run("xdotool", ["mousemove", String(area.x + area.width - 5), String(area.y + area.height - 5)]);
  const stuck = await invokeOk(driver, "set_easy_mode_visibility_mode", { visibilityMode: "stuck-to-top" });
  assert.equal(stuck.effectiveVisibilityMode, "stuck-to-top");
  // Asked again until it holds: the main window may still be taking the focus at start.
  await waitFor(async () => {
    await run("xdotool", ["windowactivate", start.id]);
    return waitFor(() => invokeOk(driver, "plugin:window|is_focused"), "the focus", 2_000).catch(() => false);
  }, "the easy-mode window focused");

  const settled = await invokeOk(driver, "settle_easy_mode_window", { windowPosition: { x: area.x + 10, y: area.y + 100 } });
  assert.equal(settled.clippedEdge, "left");
  assert.equal(settled.sizeState, "expanded");
  await windowAt({ x: area.x, y: area.y + 100, width: 360, height: 640 }, "docked left");

  const collapsed = await invokeOk(driver, "collapse_easy_mode_window");
  assert.equal(collapsed.sizeState, "collapsed");
  await windowAt({ x: area.x, y: area.y + 100, width: 8, height: 72 }, "the left tab");
  // Nothing is to unfold the tab: no outcome to await, only a while to watch it stay.
  await sleep(1000);
  const tab = await windowAt({ x: area.x, y: area.y + 100, width: 8, height: 72 }, "the left tab, still folded");
  await screenPicture(join(artifactsFolder, "easy-mode", "tab.png"), tab);

  const restored = await invokeOk(driver, "restore_easy_mode_window");
  assert.equal(restored.sizeState, "expanded");
  await windowAt({ x: area.x, y: area.y + 100, width: 360, height: 640 }, "opened again");

  const offset = await invokeOk(driver, "begin_easy_mode_drag", { cursorPosition: { x: area.x + 50, y: area.y + 150 } });
  assert.deepEqual(offset, { x: 50, y: 50 });
  const moving = await invokeOk(driver, "move_easy_mode_window_for_drag", {
    cursorPosition: { x: area.x + 600, y: area.y + 150 },
    pointerOffset: offset,
  });
  assert.equal(moving.clippedEdge, null);
  await windowAt({ x: area.x + 550, y: area.y + 100 }, "following the drag");
  const dropped = await invokeOk(driver, "settle_easy_mode_window_for_drag", {
    cursorPosition: { x: area.x + 600, y: area.y + 60 },
    pointerOffset: offset,
  });
  assert.equal(dropped.clippedEdge, "top");
  await windowAt({ x: area.x + 550, y: area.y }, "docked top");

  const key = dropped.activeMonitorKey;
  assert.match(key, /^monitor-/);
  const file = await readText(join(sandbox.configFolder, "settings.yaml"));
  assert.ok(file.includes(`easy_mode_monitor_recency:\n- ${key}\n`), file);
  assert.ok(file.includes(`  ${key}:\n    clipped_edge: top\n    logical_position:\n      x: 550\n      y: 0\n`), file);
});

palvoTest("desktop-attached falls back to stuck-to-top with the reason", async ({ driver, sandbox }) => {
  await windowAt({}, "the easy-mode window");
  await toEasyModePage(driver);

  const snapshot = await invokeOk(driver, "set_easy_mode_visibility_mode", { visibilityMode: "desktop-attached" });

  assert.deepEqual(
    { ...snapshot, activeMonitorKey: undefined },
    {
      activeMonitorKey: undefined,
      clippedEdge: snapshot.clippedEdge,
      configuredVisibilityMode: "desktop-attached",
      effectiveVisibilityMode: "stuck-to-top",
      isDesktopAttachmentFallback: true,
      lastError: "desktop Progman window not found",
      sizeState: "expanded",
    },
  );
  const log = await readText(sandbox.logFile);
  assert.match(
    log,
    /\[palvo_lib::windows\]\[WARN\] Failed to attach Easy mode to desktop; falling back to stuck-to-top: desktop Progman window not found/,
  );
  const window = await visibleWindow(title);
  const { stdout: state } = await run("xprop", ["-id", window.id, "_NET_WM_STATE"]);
  assert.match(state, /_NET_WM_STATE_ABOVE/);
});

palvoTest("both windows share one web process and stay the driver's two windows", async ({ driver }) => {
  await windowAt({}, "the easy-mode window");
  await toEasyModePage(driver);
  const easy = await invokeOk(driver, "get_easy_mode_snapshot");
  assert.match(easy.activeMonitorKey, /^monitor-/);
  await driver.switchToWindowWhere((url) => url === mainPage, "showing the main page");
  assert.equal(await invokeOk(driver, "greet", { name: "Ada" }), "Hello, Ada! Welcome to Palvo.");

  const urls = (await driver.loadedWindows()).map(({ url }) => url).sort();
  assert.deepEqual(urls, [mainPage, easyModePage].sort());
  const [palvo] = await childPids(driver.pid);
  const web = await waitFor(async () => {
    const pids = await webProcessesOf(palvo);
    return pids.length > 0 ? pids : undefined;
  }, "palvo's web process");
  assert.equal(web.length, 1, `web processes: ${web.join(", ")}`);
});
