// The tray icon on the real panels from Debian, each on a display and session bus of its
// own: mate-panel, xfce4-panel, lxqt-panel (StatusNotifier hosts) and lxpanel (an XEmbed
// system tray, with no StatusNotifier watcher on the bus). On each the icon's own pixels
// show in the panel, closing the main window hides it with palvo still running, and a
// real right click on the icon opens its menu, whose first entry (chosen with the keys)
// shows the main window again. Nothing in palvo's output is a complaint of GTK's.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { mkdir } from "node:fs/promises";
import { join } from "node:path";
import { promisify } from "node:util";

import { launchPalvo } from "./lib/desktop.mjs";
import { artifactsFolder, palvoTest, waitFor } from "./lib/palvo.mjs";
import { panelNames, startPanel } from "./lib/real_panel.mjs";
import { RealSession } from "./lib/real_desktop.mjs";
import { PrivateScreen } from "./lib/screen.mjs";
import { onScreen } from "./lib/stand_in_desktop.mjs";

const run = promisify(execFile);

// The icon's body colour (its image: a rounded square of this colour with a white check).
const accent = [0x27, 0xa7, 0xa1];

// The points of the icon's colour outside the work area, where panels sit, in the right half
// of the screen, where their trays are (mate-panel's window list, which shows palvo's
// windows with the same icon, sits at the left).
async function accentPoints(screen) {
  const area = await screen.workArea();
  const size = (await onScreen(screen, "xdpyinfo", [])).match(/dimensions:\s+(\d+)x(\d+) pixels/);
  const [width, height] = [Number(size[1]), Number(size[2])];
  const strips = [
    { x: 0, y: 0, width, height: area.y },
    { x: 0, y: area.y + area.height, width, height: height - area.y - area.height },
    { x: 0, y: area.y, width: area.x, height: area.height },
    { x: area.x + area.width, y: area.y, width: width - area.x - area.width, height: area.height },
  ]
    .map((strip) => {
      const left = Math.max(strip.x, width / 2);
      return { ...strip, x: left, width: strip.x + strip.width - left };
    })
    .filter((strip) => strip.width > 0 && strip.height > 0);
  const points = [];
  for (const strip of strips) {
    const { stdout } = await run("import", ["-window", "root", "-crop", `${strip.width}x${strip.height}+${strip.x}+${strip.y}`,
      "+repage", "-depth", "8", "rgb:-"], { env: screen.env(process.env), encoding: "buffer", maxBuffer: 64 << 20 });
    for (let at = 0; at + 2 < stdout.length; at += 3) {
      if ([0, 1, 2].every((i) => Math.abs(stdout[at + i] - accent[i]) <= 16)) {
        const index = at / 3;
        points.push({ x: strip.x + (index % strip.width), y: strip.y + Math.floor(index / strip.width) });
      }
    }
  }
  return points;
}

// The viewable override-redirect windows at the top of the screen (menus and tooltips), as ids.
async function popups(screen) {
  const query = `from Xlib import display, X
d = display.Display()
for w in d.screen().root.query_tree().children:
    try:
        a = w.get_attributes()
        if a.override_redirect and a.map_state == X.IsViewable: print(w.id)
    except Exception: pass`;
  return (await onScreen(screen, "/usr/bin/python3", ["-c", query])).split("\n").filter(Boolean);
}

// Palvo's main window when it is mapped (the tray icon's own window is not it), or undefined.
async function shownMainWindow(screen) {
  const found = await onScreen(screen, "xdotool", ["search", "--onlyvisible", "--name", "^Palvo$"]).catch(() => "");
  for (const id of found.split("\n").filter(Boolean)) {
    const embedded = await onScreen(screen, "xprop", ["-id", id, "_XEMBED_INFO"]).catch(() => "");
    if (!/^_XEMBED_INFO\(/m.test(embedded)) return id;
  }
  return undefined;
}

// Lines GLib printed for palvo itself as criticals or warnings.
const gtkComplaints = (output) =>
  output.split("\n").filter((line) => /\(palvo:\d+\): (?:[\w-]+-)?(?:CRITICAL|WARNING) \*\*/.test(line));

for (const panel of panelNames) {
  palvoTest(`on ${panel} the tray icon is drawn, closing the main window hides it and the icon's menu shows it`,
    { launch: false, timeout: 240_000 },
    async ({ sandbox }) => {
      const screen = await PrivateScreen.start();
      let session;
      let stopPanel;
      let palvo;
      try {
        session = await RealSession.start(screen, sandbox);
        stopPanel = await startPanel(session.env, panel);
        assert.deepEqual(await accentPoints(screen), [], `no pixels of the icon's colour before palvo starts (${panel})`);
        sandbox.env = { ...session.env };
        palvo = launchPalvo(sandbox);

        // The page shows the main window once it has started; with the icon in the tray,
        // closing it only hides it.
        const icon = await waitFor(async () => {
          if (!palvo.running()) throw new Error(`palvo ended: ${palvo.output()}`);
          const points = await accentPoints(screen);
          return points.length >= 40 ? points : undefined;
        }, `the tray icon's pixels on ${panel}`, 60_000);
        await waitFor(() => shownMainWindow(screen), "the main window shown at start", 60_000);
        await onScreen(screen, "wmctrl", ["-F", "-c", "Palvo"]);
        await waitFor(async () => (await shownMainWindow(screen)) === undefined, "the main window to hide on close");
        assert.ok(palvo.running(), "palvo still runs after the close");

        // A user's right click on the icon opens its menu; the keys choose its first entry.
        const middle = {
          x: Math.round(icon.reduce((sum, point) => sum + point.x, 0) / icon.length),
          y: Math.round(icon.reduce((sum, point) => sum + point.y, 0) / icon.length),
        };
        const open = await popups(screen);
        await onScreen(screen, "xdotool", ["mousemove", String(middle.x), String(middle.y), "click", "3"]);
        await waitFor(async () => (await popups(screen)).some((id) => !open.includes(id)), `the tray menu open on ${panel}`);
        await onScreen(screen, "xdotool", ["key", "Down", "Return"]);
        await waitFor(() => shownMainWindow(screen), "Show / Hide Palvo to show the main window");
        assert.deepEqual(gtkComplaints(palvo.output()), []);
      } catch (error) {
        const folder = join(artifactsFolder, "tray-real-panels");
        await mkdir(folder, { recursive: true });
        await onScreen(screen, "import", ["-window", "root", join(folder, `${panel}.png`)]).catch(() => {});
        throw error;
      } finally {
        await palvo?.kill();
        await stopPanel?.();
        await session?.stop();
        await screen.stop();
      }
    },
  );
}
