// A display of a test's own, for tests that change the screen: an Xvfb with openbox,
// and on it the stand-in desktop (e2e/lib/stand_in_desktop.py) that reports what
// happens to its children. Everything started here is ended by stop().
import { execFile, spawn } from "node:child_process";
import { existsSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { setTimeout as sleep } from "node:timers/promises";
import { promisify } from "node:util";

import { waitFor } from "./palvo.mjs";

const run = promisify(execFile);
const standInScript = join(dirname(fileURLToPath(import.meta.url)), "stand_in_desktop.py");

function ended(child) {
  return new Promise((resolve) => {
    if (child.exitCode !== null || child.signalCode !== null) resolve();
    else child.on("exit", () => resolve());
  });
}

async function stopChild(child) {
  if (child.exitCode === null && child.signalCode === null) child.kill("SIGTERM");
  await ended(child);
}

// Xvfb (1280 x 800) and openbox on the first free display number from 300 on.
export async function startOwnDisplay() {
  let number = 300;
  while (existsSync(`/tmp/.X${number}-lock`) || existsSync(`/tmp/.X11-unix/X${number}`)) ++number;
  const display = `:${number}`;
  const xvfb = spawn("Xvfb", [display, "-screen", "0", "1280x800x24", "-nolisten", "tcp"], { stdio: "ignore" });
  const children = [xvfb];
  const env = { ...process.env, DISPLAY: display };
  const stop = async () => {
    for (const child of children.reverse()) await stopChild(child);
  };
  try {
    await waitFor(() => existsSync(`/tmp/.X11-unix/X${number}`) || xvfb.exitCode !== null, `Xvfb on ${display}`);
    if (xvfb.exitCode !== null) throw new Error(`Xvfb on ${display} ended with status ${xvfb.exitCode}`);
    children.push(spawn("openbox", ["--sm-disable"], { env, stdio: "ignore" }));
    await waitFor(async () => {
      const { stdout } = await run("xprop", ["-root", "_NET_SUPPORTING_WM_CHECK"], { env }).catch(() => ({ stdout: "" }));
      return stdout.includes("window id");
    }, `openbox on ${display}`);
  } catch (error) {
    await stop();
    throw error;
  }
  return {
    display,
    env,
    // A tool's output on this display.
    async tool(command, args) {
      const { stdout } = await run(command, args, { env });
      return stdout;
    },
    // Adds a process that stop() ends too.
    own: (child) => children.push(child),
    stop,
  };
}

// The stand-in desktop on the display, once it is up: its window id and the lines it printed.
export async function startStandInDesktop(screen) {
  const child = spawn("/usr/bin/python3", [standInScript], { env: screen.env, stdio: ["ignore", "pipe", "pipe"] });
  screen.own(child);
  const lines = [];
  let buffered = "";
  let errors = "";
  child.stdout.on("data", (chunk) => {
    buffered += chunk;
    const parts = buffered.split("\n");
    buffered = parts.pop();
    lines.push(...parts);
  });
  child.stderr.on("data", (chunk) => (errors += chunk));
  const desktop = {
    id: undefined,
    lines: () => [...lines],
    // The first line matching the pattern (from `from` on), waited for.
    line: (pattern, description, from = 0) =>
      waitFor(() => {
        if (child.exitCode !== null) throw new Error(`the stand-in desktop ended: ${errors}`);
        return lines.slice(from).find((line) => pattern.test(line));
      }, description),
  };
  desktop.id = (await desktop.line(/^ready /, "the stand-in desktop")).split(" ")[1];
  // openbox lists it among its clients once it manages it.
  await waitFor(
    async () => (await screen.tool("xprop", ["-root", "_NET_CLIENT_LIST"])).includes(desktop.id),
    "the desktop in the client list",
  );
  await sleep(100);
  return desktop;
}

// Whether the window's bounding shape holds each point: an array of booleans.
export async function shapeHolds(screen, id, points) {
  const { stdout } = await run("/usr/bin/python3", [standInScript, "shape", id, ...points.map(([x, y]) => `${x},${y}`)], {
    env: screen.env,
  });
  return stdout.trim().split("\n").map((line) => line === "1");
}
