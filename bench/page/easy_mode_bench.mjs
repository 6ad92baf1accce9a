// The drag's cost as the easy-mode page pays it: move_easy_mode_window_for_drag
// (which reads settings.yaml, lists the monitors with their display devices and
// moves the window on every pointer move) against get_settings (which only reads
// the file), both through the page API of the easy-mode web view, in the same run,
// with a settings.yaml of three remembered settlements. Per call, median over blocks.
// Usage: node easy_mode_bench.mjs <palvo binary>
import { mkdir, writeFile } from "node:fs/promises";
import { join } from "node:path";

import { easyModePage, makeSandbox, waitFor } from "../../e2e/lib/palvo.mjs";
import { WebDriver } from "../../e2e/lib/webdriver.mjs";
import { ratioOrFailure } from "./bench_runs.mjs";

const blocks = 10;
const callsPerBlock = 100;
const [palvoBinary] = process.argv.slice(2);
if (!palvoBinary) {
  console.error("usage: node easy_mode_bench.mjs <palvo binary>");
  process.exit(2);
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

const settlement = (key, x, y, edge) =>
  `  ${key}:\n    clipped_edge: ${edge}\n    logical_position:\n      x: ${x}\n      y: ${y}\n` +
  `    monitor_key: ${key}\n    size_state: expanded\n`;
const keys = [
  "monitor-work-area-x0-y0-size-1280x800-scale-1000-primary-1",
  "monitor-work-area-x1280-y0-size-1920x1080-scale-1000-primary-0",
  "monitor-hardware-gsm-5b09-0001e240",
];
const settingsYaml =
  "locale: en\ntheme: system\nproject_order: []\neasy_mode_opacity: 100\n" +
  `easy_mode_monitor_recency:\n${keys.map((key) => `- ${key}\n`).join("")}` +
  `easy_mode_monitor_settlements:\n${settlement(keys[0], 0, 100, "left")}${settlement(keys[1], 40, 0, "top")}` +
  `${settlement(keys[2], 0, 0, "null")}easy_mode_visibility_mode: stuck-to-top\n`;

const script = `
  const [blocks, perBlock, done] = arguments;
  const shell = window.__PALVO_SHELL__;
  let step = 0;
  const calls = {
    get_settings: () => shell.invoke("get_settings"),
    move: () => shell.invoke("move_easy_mode_window_for_drag", {
      cursorPosition: { x: 400 + (step++ % 200), y: 300 }, pointerOffset: { x: 20, y: 20 } }),
  };
  const names = Object.keys(calls);
  (async () => {
    for (let i = 0; i < 20; ++i) for (const name of names) await calls[name]();
    const perCall = { get_settings: [], move: [] };
    for (let block = 0; block < blocks; ++block)
      for (const name of block % 2 ? [...names].reverse() : names) {
        const started = performance.now();
        for (let i = 0; i < perBlock; ++i) await calls[name]();
        perCall[name].push(((performance.now() - started) * 1000) / perBlock);
      }
    return perCall;
  })().then(done, (error) => done({ error: String(error) }));`;

const sandbox = await makeSandbox();
const driver = await WebDriver.start({ env: { ...sandbox.env, PALVO_AUTOMATION: "1" }, logFile: sandbox.driverLog });
try {
  await mkdir(sandbox.configFolder, { recursive: true });
  await writeFile(join(sandbox.configFolder, "settings.yaml"), settingsYaml);
  await driver.newSession({ binary: palvoBinary, args: ["--automation"] });
  await waitFor(async () => (await driver.windows()).some(({ url }) => url === easyModePage), "the easy-mode page", 60_000);
  await driver.switchToWindowWhere((url) => url === easyModePage, "showing the easy-mode page");
  await waitFor(async () => (await driver.executeScript("return document.readyState")) === "complete", "the page");
  const perCall = await driver.executeAsyncScript(script, [blocks, callsPerBlock]);
  if (perCall.error) throw new Error(perCall.error);
  const move = median(perCall.move);
  const settings = median(perCall.get_settings);
  const row = (label, text) => console.log(`  ${label.padEnd(34)} ${text}`);
  console.log(`easy-mode page -> back end -> page, per call (median over ${blocks} blocks of ${callsPerBlock}):`);
  row("get_settings", `${settings.toFixed(1)} us`);
  row("move_easy_mode_window_for_drag", `${move.toFixed(1)} us   ${ratioOrFailure(move, settings)} get_settings`);
} finally {
  await driver.stop();
  await sandbox.remove();
}
