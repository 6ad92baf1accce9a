// What dragging the easy-mode window feels like: the page's animation-frame intervals while the
// real pointer (xdotool, XTEST) drags the card by its header for 3 s, a step every 4 ms, away
// from the edges; against a baseline in the same run: the same pointer path over the same page
// without a button (the same events, no commands). Also the share of the drag's frames in which
// the window moved (its screenX/screenY, read in each frame) while the pointer moved. Rounds
// alternate, figures pool.
// Usage: node drag_frames_bench.mjs <palvo binary>
import { execFile, spawn } from "node:child_process";
import { mkdir, writeFile } from "node:fs/promises";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { promisify } from "node:util";

import { visibleWindow } from "../../e2e/lib/desktop.mjs";
import { easyModePage, makeSandbox, waitFor } from "../../e2e/lib/palvo.mjs";
import { WebDriver } from "../../e2e/lib/webdriver.mjs";
import { ratioText } from "../page/bench_runs.mjs";

const run = promisify(execFile);
const rounds = 3;
const stepMs = 4;
const steps = 750; // 3 s
const [palvoBinary] = process.argv.slice(2);
if (!palvoBinary) {
  console.error("usage: node drag_frames_bench.mjs <palvo binary>");
  process.exit(2);
}

function quantile(values, q) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (sorted.length - 1) * q;
  const low = Math.floor(at);
  return sorted[low] + (sorted[Math.min(low + 1, sorted.length - 1)] - sorted[low]) * (at - low);
}

// A slow loop around the start, 80 px wide and 30 px high, kept inside the header without a button.
function path(start) {
  const points = [];
  for (let step = 0; step < steps; step++) {
    const angle = (2 * Math.PI * step) / 250;
    points.push({ x: Math.round(start.x + 80 * Math.sin(angle)), y: Math.round(start.y + 30 * Math.sin(2 * angle)) });
  }
  return points;
}

// One xdotool process for the whole path, so that the steps keep their pace.
async function movePointer(points, { button }) {
  const args = ["mousemove", points[0].x, points[0].y, "sleep", "0.2"];
  if (button) args.push("mousedown", "1", "sleep", "0.1");
  for (const { x, y } of points.slice(1)) args.push("mousemove", x, y, "sleep", stepMs / 1000);
  if (button) args.push("sleep", "0.1", "mouseup", "1");
  await run("xdotool", args.map(String), { maxBuffer: 1 << 20 });
}

// In each frame: the window's place on the screen as the page knows it then, and how many
// pointer events came since the frame before. (The origin a pointer event reports, screen minus
// client position, is where the window was when the X server made that event; with one or two
// events a frame that samples an older place and misses about one frame in six in which the
// window did move.)
const startRecording = `
  const frames = [];
  let moves = 0;
  const onMove = () => moves++;
  window.addEventListener("pointermove", onMove, true);
  const tick = (time) => {
    frames.push([time, window.screenX, window.screenY, moves]);
    moves = 0;
    window.__benchFrame = requestAnimationFrame(tick);
  };
  window.__benchFrame = requestAnimationFrame(tick);
  window.__benchStop = () => {
    cancelAnimationFrame(window.__benchFrame);
    window.removeEventListener("pointermove", onMove, true);
    return frames;
  };`;

// Frame intervals, and of the frames that saw the pointer move, how many saw the window move.
function measure(frames) {
  const intervals = [];
  let pointerFrames = 0;
  let windowFrames = 0;
  for (let i = 1; i < frames.length; i++) {
    const [time, x, y, moves] = frames[i];
    const [before, beforeX, beforeY] = frames[i - 1];
    if (moves === 0) continue;
    intervals.push(time - before);
    pointerFrames++;
    if (x !== beforeX || y !== beforeY) windowFrames++;
  }
  return { intervals, pointerFrames, windowFrames };
}

// A window manager, as on a desktop: without one the pointer's events do not reach the page.
const windowManager = spawn("openbox", ["--sm-disable"], { stdio: "ignore" });
await sleep(500);
const sandbox = await makeSandbox();
const driver = await WebDriver.start({ env: { ...sandbox.env, PALVO_AUTOMATION: "1" }, logFile: sandbox.driverLog });
try {
  await mkdir(sandbox.configFolder, { recursive: true });
  await writeFile(
    join(sandbox.configFolder, "settings.yaml"),
    "locale: en\ntheme: system\nproject_order: []\neasy_mode_opacity: 100\neasy_mode_monitor_recency: []\n" +
      "easy_mode_monitor_settlements: {}\neasy_mode_visibility_mode: stuck-to-top\n",
  );
  await driver.newSession({ binary: palvoBinary, args: ["--automation"] });
  await waitFor(async () => (await driver.windows()).some(({ url }) => url === easyModePage), "the easy-mode page", 60_000);
  await driver.switchToWindowWhere((url) => url === easyModePage, "showing the easy-mode page");
  await waitFor(
    () => driver.executeScript("return document.querySelector('[data-easy-mode-drag-region]') !== null"),
    "the card's header",
  );

  const pooled = { baseline: { intervals: [], pointerFrames: 0, windowFrames: 0 }, drag: { intervals: [], pointerFrames: 0, windowFrames: 0 } };
  for (let round = 0; round < rounds; round++)
    for (const kind of round % 2 ? ["drag", "baseline"] : ["baseline", "drag"]) {
      // Away from every edge before each run, so that nothing snaps or folds: on the 1280 x 800
      // screen the 360 x 640 window snaps within 32 px of an edge, so its top stays in 33 to 127
      // while the loop takes it 30 px up and down.
      await driver.executeAsyncScript(
        "const done = arguments[0]; window.__PALVO_SHELL__.invoke('settle_easy_mode_window', { windowPosition: { x: 400, y: 80 } }).then(done, done)",
      );
      await sleep(300);
      const origin = await visibleWindow("Palvo Easy");
      const grip = { x: origin.x + 200, y: origin.y + 44 };
      await driver.executeScript(startRecording);
      await movePointer(path(grip), { button: kind === "drag" });
      const frames = await driver.executeScript("return window.__benchStop()");
      const result = measure(frames);
      pooled[kind].intervals.push(...result.intervals);
      pooled[kind].pointerFrames += result.pointerFrames;
      pooled[kind].windowFrames += result.windowFrames;
      await sleep(300);
    }

  const row = (label, text) => console.log(`  ${label.padEnd(30)} ${text}`);
  const figures = (kind) => {
    const { intervals } = pooled[kind];
    return { median: quantile(intervals, 0.5), p95: quantile(intervals, 0.95), frames: intervals.length };
  };
  const baseline = figures("baseline");
  const dragged = figures("drag");
  const moving = pooled.drag.pointerFrames ? pooled.drag.windowFrames / pooled.drag.pointerFrames : 0;
  console.log(`frame intervals while the pointer moves (${rounds} rounds of ${(steps * stepMs) / 1000} s each):`);
  row("baseline (no button)", `median ${baseline.median.toFixed(2)} ms   p95 ${baseline.p95.toFixed(2)} ms   (${baseline.frames} frames)`);
  row("drag", `median ${dragged.median.toFixed(2)} ms   p95 ${dragged.p95.toFixed(2)} ms   (${dragged.frames} frames)`);
  row("drag p95 / baseline p95", `${ratioText(dragged.p95, baseline.p95).text}   (goal <= 1.25 x)`);
  row("drag frames with the window moving", pooled.drag.pointerFrames ? `${(moving * 100).toFixed(1)} %   (goal >= 90 %)` : "measured nothing");
  // A run in which no frame saw the pointer move (a loaded machine) measured nothing.
  if (baseline.frames === 0 || dragged.frames === 0) {
    console.log("drag frames: a run recorded no frame while the pointer moved; nothing was measured");
    process.exitCode = 1;
  }
} finally {
  await driver.stop();
  await sandbox.remove();
  windowManager.kill();
}
