// The real pointer, moved as a user's mouse moves it. WebDriver's pointer actions do not move the
// X pointer and the easy-mode page reads the cursor from the shell, so xdotool (XTEST) drives it:
// on the test run's display, or on a screen of a test's own (lib/screen.mjs).
import { execFile } from "node:child_process";
import { setTimeout as sleep } from "node:timers/promises";
import { promisify } from "node:util";

import { waitFor } from "./palvo.mjs";

const run = promisify(execFile);

// The pointer on the screen's display, or without one on the run's own.
export function pointerOn(screen) {
  const env = screen ? screen.env(process.env) : process.env;
  const xdotool = async (...args) => (await run("xdotool", args.map(String), { env })).stdout;

  // Moves the pointer from one point to another in steps, as a hand would, holding the button if asked.
  async function glide(from, to, { steps = 20, stepMs = 15 } = {}) {
    for (let step = 1; step <= steps; step++) {
      const x = Math.round(from.x + ((to.x - from.x) * step) / steps);
      const y = Math.round(from.y + ((to.y - from.y) * step) / steps);
      await xdotool("mousemove", x, y);
      await sleep(stepMs);
    }
  }

  async function drag(from, to) {
    await xdotool("mousemove", from.x, from.y);
    await sleep(100);
    await xdotool("mousedown", 1);
    await sleep(100);
    await glide(from, to);
    await sleep(100);
    await xdotool("mouseup", 1);
  }

  // Drags a window from `from` through `via` to `to` and releases there; `where` resolves with
  // the window's place ({ x, y }). The page takes the pointer's offset into the window when the
  // drag begins, which under load can come well after the press; so the pointer first creeps
  // toward `via`, 2 px at a time, until the window moves: from then on the window keeps that
  // offset, follows the pointer to `via` (at least two thirds of the way on each axis: an edge
  // it reaches past pins it), and lands where the pointer is released.
  async function dragThrough(where, from, via, to) {
    const start = await where();
    await xdotool("mousemove", from.x, from.y);
    await sleep(100);
    await xdotool("mousedown", 1);
    const at = { ...from };
    await waitFor(async () => {
      at.x += 2 * Math.sign(via.x - from.x);
      at.y += 2 * Math.sign(via.y - from.y);
      await xdotool("mousemove", at.x, at.y);
      const window = await where();
      return window.x !== start.x || window.y !== start.y;
    }, "the window starting to follow the pointer");
    await glide(at, via);
    const most = (shift, wanted) => Math.abs(shift) >= (Math.abs(wanted) * 2) / 3;
    await waitFor(async () => {
      const window = await where();
      return most(window.x - start.x, via.x - from.x) && most(window.y - start.y, via.y - from.y);
    }, "the window following the pointer");
    await glide(via, to, { steps: 10 });
    await sleep(100);
    await xdotool("mouseup", 1);
  }

  return { xdotool, drag, dragThrough };
}
