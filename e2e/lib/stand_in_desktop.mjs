// The stand-in desktop (e2e/lib/stand_in_desktop.py) on a test's own screen
// (lib/screen.mjs): a window of the desktop type that reports what happens to its
// children, a stand-in compositing manager, and a query of a window's shape. Each
// ends with stop().
import { execFile, spawn } from "node:child_process";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { setTimeout as sleep } from "node:timers/promises";
import { promisify } from "node:util";

import { waitFor } from "./palvo.mjs";

const run = promisify(execFile);
const standInScript = join(dirname(fileURLToPath(import.meta.url)), "stand_in_desktop.py");

// A tool's output on the screen.
export async function onScreen(screen, command, args) {
  return (await run(command, args, { env: screen.env(process.env) })).stdout;
}

// The stand-in desktop on the screen, once it is up and listed by openbox: its window id and the lines it printed.
export async function startStandInDesktop(screen) {
  const desktop = await startStandIn(screen, []);
  try {
    // openbox lists it among its clients once it manages it.
    await waitFor(
      async () => (await onScreen(screen, "xprop", ["-root", "_NET_CLIENT_LIST"])).includes(desktop.id),
      "the desktop in the client list",
    );
  } catch (error) {
    await desktop.stop();
    throw error;
  }
  await sleep(100);
  return desktop;
}

// A stand-in compositing manager on the screen (it owns the selection and composites
// nothing), once it owns the selection.
export function startStandInCompositor(screen) {
  return startStandIn(screen, ["compositor"]);
}

async function startStandIn(screen, args) {
  const child = spawn("/usr/bin/python3", [standInScript, ...args], {
    env: screen.env(process.env),
    stdio: ["ignore", "pipe", "pipe"],
  });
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
    stop: async () => {
      if (child.exitCode === null && child.signalCode === null) {
        const ended = new Promise((resolve) => child.once("exit", resolve));
        child.kill("SIGTERM");
        await ended;
      }
    },
    // The first line matching the pattern (from `from` on), waited for.
    line: (pattern, description, from = 0) =>
      waitFor(() => {
        if (child.exitCode !== null) throw new Error(`the stand-in desktop ended: ${errors}`);
        return lines.slice(from).find((line) => pattern.test(line));
      }, description),
  };
  try {
    desktop.id = (await desktop.line(/^ready /, "the stand-in")).split(" ")[1];
  } catch (error) {
    await desktop.stop();
    throw error;
  }
  return desktop;
}

// Whether the window's bounding shape holds each point: an array of booleans.
export async function shapeHolds(screen, id, points) {
  const stdout = await onScreen(screen, "/usr/bin/python3", [standInScript, "shape", id, ...points.map(([x, y]) => `${x},${y}`)]);
  return stdout.trim().split("\n").map((line) => line === "1");
}
