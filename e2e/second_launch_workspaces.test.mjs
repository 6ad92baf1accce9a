// A second launch while the main window is on another workspace than the user's, on the real
// window managers that only mark such a window as wanting attention when an application asks to
// activate it: openbox (alone, under pcmanfm's desktop and with lxpanel) and MATE's marco. The window comes to
// the workspace the user is on, shown and active, and the user stays where they were.
import assert from "node:assert/strict";

import { mainWindowId, windowInfo } from "./lib/easy_mode_window.mjs";
import { runPalvo, waitFor } from "./lib/palvo.mjs";
import { realDesktopTest } from "./lib/real_desktop.mjs";
import { onScreen } from "./lib/stand_in_desktop.mjs";

// A root property or a window's as one number ("= 3" or "# 0x1a00003").
async function cardinal(screen, args) {
  const text = await onScreen(screen, "xprop", args);
  const found = text.match(/[=#] (0x[0-9a-f]+|\d+)/);
  return found ? Number(found[1]) : undefined;
}

const currentWorkspace = (screen) => cardinal(screen, ["-root", "_NET_CURRENT_DESKTOP"]);
const activeWindow = (screen) => cardinal(screen, ["-root", "_NET_ACTIVE_WINDOW"]);
const workspaceOf = (screen, id) => cardinal(screen, ["-id", String(id), "_NET_WM_DESKTOP"]);

const variants = [
  { manager: "openbox" },
  { manager: "openbox", program: "pcmanfm" },
  { manager: "openbox", panel: "lxpanel", before: ({ session }) => session.startLxpanel() },
  { manager: "marco" },
];

for (const { manager, program, panel, before } of variants) {
  const where = program ? `${manager} with ${program}'s desktop` : panel ? `${manager} with ${panel}` : manager;
  realDesktopTest(`under ${where} a second launch brings the main window from another workspace to the user's, shown and active`, { manager, program, before }, async ({ sandbox, screen }) => {
    const main = await mainWindowId(screen);
    const hex = `0x${main.toString(16)}`;
    assert.equal(await currentWorkspace(screen), 0);
    await onScreen(screen, "wmctrl", ["-i", "-r", hex, "-t", "2"]);
    await waitFor(async () => (await workspaceOf(screen, main)) === 2 && !(await windowInfo(screen, hex)).viewable, "the main window on workspace 3");

    const second = await runPalvo(sandbox);
    assert.equal(second.code, 0, `second launch status (stderr: ${second.stderr})`);
    let seen;
    await waitFor(async () => {
      seen = {
        workspace: await workspaceOf(screen, main),
        viewable: (await windowInfo(screen, hex)).viewable,
        active: (await activeWindow(screen)) === main,
        current: await currentWorkspace(screen),
      };
      return seen.workspace === 0 && seen.viewable && seen.active && seen.current === 0;
    }, "the main window on the user's workspace, shown and active").catch((error) => {
      throw new Error(`${error.message}: ${JSON.stringify(seen)}`);
    });
  });
}
