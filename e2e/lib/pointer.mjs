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

  // Drags a window from `from` through `via` to `to` and releases there, so that it lands
  // where it would had the drag kept the pointer's offset into it at `from`; `where` resolves
  // with the window's place ({ x, y }). The page takes the offset when the drag begins, which
  // under load can come well after the press, and a window within snapping distance of an edge
  // stays there until the pointer has gone further: so the pointer first creeps toward `via`,
  // 2 px at a time, until the window moves. The window then follows it to `via`, keeping an
  // offset taken somewhere on the creep (at least two thirds of the way left on each axis: an
  // edge it reaches past pins it), and comes to rest; on an axis where it is not pinned, its
  // place there tells the offset, and the release point makes up the difference. The button is
  // let go whatever happens, so that a failed drag leaves no press behind.
  async function dragThrough(where, from, via, to) {
    const axes = ["x", "y"];
    const start = await where();
    await xdotool("mousemove", from.x, from.y);
    await sleep(100);
    await xdotool("mousedown", 1);
    try {
      const at = { ...from };
      await waitFor(async () => {
        for (const axis of axes) {
          const left = via[axis] - at[axis];
          at[axis] += Math.sign(left) * Math.min(2, Math.abs(left));
        }
        await xdotool("mousemove", at.x, at.y);
        const window = await where();
        return window.x !== start.x || window.y !== start.y;
      }, "the window starting to follow the pointer");
      await glide(at, via);
      const followed = (window, axis) => Math.abs(window[axis] - start[axis]) >= (Math.abs(via[axis] - at[axis]) * 2) / 3;
      let seen;
      const rest = await waitFor(async () => {
        const [before, window] = [seen, await where()];
        seen = window;
        const still = before !== undefined && before.x === window.x && before.y === window.y;
        return still && axes.every((axis) => followed(window, axis)) && window;
      }, "the window following the pointer").catch((error) => {
        throw new Error(`${error.message}: ${JSON.stringify({ start, from, at, via, seen })}`);
      });
      const within = (value, a, b) => value >= Math.min(a, b) - 1 && value <= Math.max(a, b) + 1;
      const release = { ...to };
      for (const axis of axes) {
        const [meant, taken] = [from[axis] - start[axis], via[axis] - rest[axis]];
        if (within(taken, meant, at[axis] - start[axis])) release[axis] += taken - meant;
      }
      await glide(via, release, { steps: 10 });
      await sleep(100);
    } finally {
      await xdotool("mouseup", 1);
    }
  }

  return { xdotool, drag, dragThrough };
}
